#!/usr/bin/env bash
# Runs several elemora-server processes on one PostgreSQL database behind HAProxy, in the
# foreground until stopped (Ctrl-C or SIGTERM stops them all, each answering what it was sent).
#
# usage: run-balanced.sh --db postgresql://USER@HOST:PORT/DB [--servers N] [--port P] [--bind ADDR]
#                        [--server PATH] [--work DIR] [-- more elemora-server options]
#   --servers N   processes to start (default 2), each on a free port of 127.0.0.1
#   --port P      the port players connect to (HAProxy; default 3000, 0 picks a free one)
#   --work DIR    where the configuration, logs and port files go (default: a new folder in /tmp)
# When ready it writes DIR/port (the balancer's port) and DIR/server-pids (one process id a line).
set -euo pipefail

db="" servers=2 port=3000 bind=127.0.0.1 work="" extra=()
server=$(dirname "$0")/../../build/server/elemora-server
while (($#)); do
    case "$1" in
    --db) db=$2; shift 2 ;;
    --servers) servers=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --bind) bind=$2; shift 2 ;;
    --server) server=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "run-balanced.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ "$db" == postgresql://* || "$db" == postgres://* ]] || {
    echo "run-balanced.sh: --db must name a PostgreSQL database: the processes share it" >&2
    exit 2
}
command -v haproxy >/dev/null || { echo "run-balanced.sh: haproxy is not installed (Debian package 'haproxy')" >&2; exit 1; }
[[ -x "$server" ]] || { echo "run-balanced.sh: no server binary at $server (build it, or give --server)" >&2; exit 1; }
[[ -n "$work" ]] || work=$(mktemp -d /tmp/elemora-balanced.XXXXXX)
mkdir -p "$work"
rm -f "$work/port" "$work/server-pids"

pids=()
stop() {
    trap - EXIT INT TERM
    # the balancer first, so no new request reaches a stopping process
    [[ -n "${balancer:-}" ]] && kill "$balancer" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    [[ -n "${balancer:-}" ]] && wait "$balancer" 2>/dev/null || true
}
trap stop EXIT INT TERM

free_port() {
    local candidate
    for _ in $(seq 200); do
        candidate=$((10000 + RANDOM % 22000)) # below the ephemeral range outgoing connections use
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then echo "$candidate"; return; fi
    done
    echo "run-balanced.sh: no free port" >&2
    exit 1
}

backends=""
for n in $(seq "$servers"); do
    # the balancer's address is trusted to name the player's address in X-Forwarded-For
    "$server" --bind 127.0.0.1 --port 0 --port-file "$work/server-$n.port" --db "$db" \
        --trusted-proxy 127.0.0.1 "${extra[@]}" >>"$work/server-$n.log" 2>&1 &
    pids+=($!)
done
for n in $(seq "$servers"); do
    for _ in $(seq 300); do
        [[ -s "$work/server-$n.port" ]] && break
        kill -0 "${pids[$((n - 1))]}" 2>/dev/null || { echo "run-balanced.sh: server $n did not start:" >&2; tail -n 20 "$work/server-$n.log" >&2; exit 1; }
        sleep 0.05
    done
    backends+="    server game$n 127.0.0.1:$(cat "$work/server-$n.port") check inter 1s fall 2 rise 2"$'\n'
done
pick_port=0
[[ "$port" == 0 ]] && pick_port=1
# every connection through the balancer takes two descriptors (player side, server side)
limit=$(ulimit -Hn)
[[ "$limit" == unlimited ]] && limit=1048576
maxconn=$(((limit - 200) / 2))
((maxconn > 20000)) && maxconn=20000

write_config() {
cat >"$work/haproxy.cfg" <<CONFIG
global
    maxconn $maxconn
defaults
    mode http
    timeout connect 2s
    timeout client 60s
    timeout server 60s
    timeout http-request 10s
    # a request whose connection to a process failed goes to another; one already sent is never sent again
    retries 2
    option redispatch
    option http-server-close
frontend players
    bind $bind:$port
    option forwardfor
    default_backend game
backend game
    balance roundrobin
    option httpchk GET /health
$backends
CONFIG
}

# a port picked as free can be taken before the balancer binds it: then another is tried
for attempt in 1 2 3 4 5; do
    ((pick_port)) && port=$(free_port)
    write_config
    haproxy -f "$work/haproxy.cfg" -db >>"$work/haproxy.log" 2>&1 &
    balancer=$!
    started=0
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && { started=1; break; }
        kill -0 "$balancer" 2>/dev/null || break
        sleep 0.05
    done
    # another program on that port would have answered the probe: the balancer must still be running
    sleep 0.2
    kill -0 "$balancer" 2>/dev/null || started=0
    ((started)) && break
    balancer=""
    ((pick_port)) || break
done
((started)) || { echo "run-balanced.sh: haproxy did not start:" >&2; cat "$work/haproxy.log" >&2; exit 1; }
printf '%s\n' "${pids[@]}" >"$work/server-pids"
echo "$port" >"$work/port"
echo "run-balanced.sh: $servers servers behind http://$bind:$port (HAProxy); logs in $work"
wait "$balancer"
