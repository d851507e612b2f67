#!/usr/bin/env bash
# Runs the HTTP suite against real servers on 127.0.0.1:
#   sqlite          one server on a fresh SQLite file
#   postgresql      one server on a throw-away PostgreSQL cluster
#   postgresql-two  two servers on one throw-away PostgreSQL cluster, the client alternating
#   balanced        two servers on one throw-away PostgreSQL cluster behind HAProxy, started by
#                   server/deploy/run-balanced.sh (the suite's Balanced tests kill one mid-load)
# usage: run_http_suite.sh MODE SERVER_BINARY SUITE_BINARY [gtest options]
set -euo pipefail
mode=$1 server=$2 suite=$3
shift 3

work=$(mktemp -d /tmp/elemora-server-test.XXXXXX)
chmod 755 "$work"
server_pids=()
pg_data=""

as_pg_user() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

cleanup() {
    for pid in "${server_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [[ -n "$pg_data" ]]; then
        as_pg_user "$pg_bin/pg_ctl" -D "$pg_data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    local port
    for _ in $(seq 200); do
        # below the system's ephemeral range (32768 and up), where outgoing connections of other
        # programs hold ports that a listening test server could not bind
        port=$((10000 + RANDOM % 22000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    echo "no free port found" >&2
    exit 1
}

start_server() { # database, index
    local db=$1 n=$2
    "$server" --bind 127.0.0.1 --port 0 --port-file "$work/port$n" --db "$db" --outbox "$work/outbox" \
        --clock-file "$work/clock" --hashes-per-minute 100000 \
        --guests-per-hour 0 --account-attempts-per-hour 0 --records-per-day 0 --accept-unreplayed-records >"$work/server$n.log" 2>&1 &
    server_pids+=($!)
    for _ in $(seq 100); do
        [[ -s "$work/port$n" ]] && return
        if ! kill -0 "${server_pids[-1]}" 2>/dev/null; then
            echo "FAIL: elemora-server did not start:" >&2
            cat "$work/server$n.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    echo "FAIL: elemora-server did not report its port" >&2
    exit 1
}

start_postgres() {
    pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
    if [[ -z "$pg_bin" || ! -x "$pg_bin/initdb" ]]; then
        echo "FAIL: PostgreSQL is not installed (Debian package 'postgresql'); run scripts/setup." >&2
        exit 1
    fi
    if [[ $(id -u) -eq 0 ]] && ! id postgres >/dev/null 2>&1; then
        echo "FAIL: running as root but there is no 'postgres' user to run the cluster." >&2
        exit 1
    fi
    pg_data="$work/pg"
    mkdir -p "$pg_data" "$work/sock"
    [[ $(id -u) -eq 0 ]] && chown postgres "$pg_data" "$work/sock"
    local port
    as_pg_user "$pg_bin/initdb" -D "$pg_data" -U elemora --auth=trust -E UTF8 --no-sync >"$work/initdb.log" 2>&1 || {
        echo "FAIL: initdb failed:" >&2
        cat "$work/initdb.log" >&2
        exit 1
    }
    # a port picked as free can be taken meanwhile: try a few
    local started=0
    for _ in 1 2 3 4 5 6 7 8; do
        port=$(free_port)
        if as_pg_user "$pg_bin/pg_ctl" -D "$pg_data" -l "$work/sock/postgres.log" -w -t 30 \
            -o "-p $port -k $work/sock -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c max_connections=200" \
            start >"$work/pg_ctl.log" 2>&1; then
            started=1
            break
        fi
    done
    if ((started == 0)); then
        echo "FAIL: PostgreSQL did not start:" >&2
        cat "$work/pg_ctl.log" "$work/sock/postgres.log" >&2 || true
        exit 1
    fi
    "$pg_bin/createdb" -h 127.0.0.1 -p "$port" -U elemora elemora
    pg_url="postgresql://elemora@127.0.0.1:$port/elemora"
}

date +%s >"$work/clock"
case "$mode" in
sqlite)
    start_server "sqlite:$work/server.db" 1
    ports=$(cat "$work/port1")
    ;;
postgresql)
    start_postgres
    start_server "$pg_url" 1
    ports=$(cat "$work/port1")
    ;;
balanced)
    start_postgres
    deploy=$(dirname "$0")/../../server/deploy/run-balanced.sh
    "$deploy" --db "$pg_url" --servers 2 --port 0 --server "$server" --work "$work/balanced" -- \
        --outbox "$work/outbox" --clock-file "$work/clock" --hashes-per-minute 100000 \
        --guests-per-hour 0 --account-attempts-per-hour 0 --records-per-day 0 --accept-unreplayed-records >"$work/balanced.log" 2>&1 &
    server_pids+=($!)
    for _ in $(seq 200); do
        [[ -s "$work/balanced/port" ]] && break
        kill -0 "${server_pids[-1]}" 2>/dev/null || { echo "FAIL: run-balanced.sh did not start:" >&2; cat "$work/balanced.log" >&2; exit 1; }
        sleep 0.1
    done
    ports=$(cat "$work/balanced/port")
    export ELEMORA_BALANCED_PIDS=$(paste -sd, "$work/balanced/server-pids")
    ;;
postgresql-two)
    start_postgres
    start_server "$pg_url" 1
    start_server "$pg_url" 2
    ports="$(cat "$work/port1"),$(cat "$work/port2")"
    ;;
*)
    echo "usage: $0 sqlite|postgresql|postgresql-two|balanced SERVER SUITE" >&2
    exit 2
    ;;
esac

tls_check() {
    # the same server with a certificate answers over HTTPS, and not in plain text
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 1 \
        -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1
    "$server" --bind 127.0.0.1 --port 0 --port-file "$work/tls_port" --db "sqlite:$work/tls.db" \
        --outbox "$work/outbox" --tls-cert "$work/cert.pem" --tls-key "$work/key.pem" >"$work/server_tls.log" 2>&1 &
    server_pids+=($!)
    for _ in $(seq 100); do [[ -s "$work/tls_port" ]] && break; sleep 0.1; done
    local port name code
    port=$(cat "$work/tls_port")
    name=guest_tlscheck00
    code=$(curl -s -o "$work/tls_answer" -w '%{http_code}' --cacert "$work/cert.pem" \
        "https://127.0.0.1:$port/api/v2/users" \
        -d "user%5Bname%5D=$name&method=CREATE_GUEST&validation_hash=1592" || true)
    if [[ "$code" != 200 ]] || ! grep -q '"token"' "$work/tls_answer"; then
        echo "FAIL: the TLS server did not answer a guest creation over HTTPS (status $code)" >&2
        return 1
    fi
    if curl -s -m 5 -o /dev/null "http://127.0.0.1:$port/api/v2/users" -d x=1; then
        echo "FAIL: the TLS server answered plain HTTP" >&2
        return 1
    fi
    # TLS 1.2 only with forward-secret key exchange
    if ! openssl s_client -connect "127.0.0.1:$port" -tls1_2 -cipher ECDHE-RSA-AES128-GCM-SHA256 </dev/null >/dev/null 2>&1; then
        echo "FAIL: the TLS server refused a forward-secret TLS 1.2 suite" >&2
        return 1
    fi
    for suite in AES128-GCM-SHA256 AES256-SHA256 DHE-RSA-AES128-SHA; do
        if openssl s_client -connect "127.0.0.1:$port" -tls1_2 -cipher "$suite" </dev/null >/dev/null 2>&1; then
            echo "FAIL: the TLS server accepted $suite (no forward secrecy or no AEAD)" >&2
            return 1
        fi
    done
    echo "tls: guest created over HTTPS; plain HTTP refused; TLS 1.2 forward-secret suites only"
}

echo "suite: $mode on port(s) $ports"
status=0
pg_url=${pg_url:-}
ELEMORA_SERVER_BINARY=$server ELEMORA_PG_URL=$pg_url \
    ELEMORA_SERVER_PORTS=$ports ELEMORA_CLOCK_FILE="$work/clock" ELEMORA_OUTBOX="$work/outbox" "$suite" "$@" || status=$?
if ((status == 0)) && [[ "$mode" == sqlite ]]; then
    tls_check || status=1
fi
if ((status != 0)); then
    for log in "$work"/server*.log "$work"/balanced/*.log; do
        [[ -f "$log" ]] || continue
        echo "---- $log" >&2
        tail -n 50 "$log" >&2
    done
fi
exit $status
