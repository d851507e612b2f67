#!/usr/bin/env bash
# Load benchmark of elemora-server on loopback (not part of the tests):
#   record submissions, session resumes and the bare yardstick request, with wrk -t2 -c50,
#   against a server with 2 I/O threads, on SQLite and on a throw-away PostgreSQL cluster.
# usage: server/bench/run_bench.sh [SECONDS] [sqlite|postgresql ...]   (build first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server="$root/build/server/elemora-server"
games_tool="$root/build/server/elemora-bench-games"
seconds=${1:-10}
shift || true
backends=("${@:-sqlite postgresql}")
read -r -a backends <<<"${backends[*]}"

work=$(mktemp -d /tmp/elemora-bench.XXXXXX)
chmod 755 "$work"
server_pid=""
pg_data=""
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
as_pg_user() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() {
    [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    [[ -n "$pg_data" ]] && as_pg_user "$pg_bin/pg_ctl" -D "$pg_data" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
# a hundred bot games (a few seconds to five minutes each) with their replays
[[ -x "$games_tool" ]] && "$games_tool" 100 >"$work/games.lua"

start_server() {
    rm -f "$work/port"
    "$server" --bind 127.0.0.1 --port 0 --port-file "$work/port" --db "$1" --outbox "$work/outbox" \
        --threads 2 --bench-bare --accept-unreplayed-records \
        --guests-per-hour 0 --account-attempts-per-hour 0 --records-per-day 0 >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
    base="http://127.0.0.1:$(cat "$work/port")"
    head -n 1 "$work/server.log"
}

stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""; }

start_postgres() {
    pg_data="$work/pg"
    mkdir -p "$pg_data"
    [[ $(id -u) -eq 0 ]] && chown postgres "$pg_data"
    local port=$((10000 + RANDOM % 22000))
    as_pg_user "$pg_bin/initdb" -D "$pg_data" -U elemora --auth=trust -E UTF8 --no-sync >/dev/null
    # durable commits, as in production (ELEMORA_BENCH_PG_SYNC=off measures without waiting for fsync)
    as_pg_user "$pg_bin/pg_ctl" -D "$pg_data" -l "$pg_data/log" -w \
        -o "-p $port -k $pg_data -c listen_addresses=127.0.0.1 -c max_connections=100 \
            -c synchronous_commit=${ELEMORA_BENCH_PG_SYNC:-on}" start >/dev/null
    "$pg_bin/createdb" -h 127.0.0.1 -p "$port" -U elemora elemora
    pg_url="postgresql://elemora@127.0.0.1:$port/elemora"
}

run() { # label, lua script, path [connections threads]
    local out
    out=$(ELEMORA_BENCH_PLAYERS="$work/players.lua" wrk -t"${5:-2}" -c"${4:-50}" -d"${seconds}s" --latency \
        -s "$here/$2" "$base$3")
    local rps p50 p99 errors
    rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
    p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
    p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
    errors=$(awk '/Non-2xx/ {print $5}' <<<"$out")
    printf "%-12s %-20s %10s req/s   p50 %8s   p99 %8s   non-2xx %s\n" "$backend" "$1" "$rps" "$p50" "$p99" "${errors:-0}"
    echo "$rps" >"$work/rps_$1"
}

for backend in "${backends[@]}"; do
    case "$backend" in
    sqlite) start_server "sqlite:$work/bench.db" ;;
    postgresql)
        start_postgres
        start_server "$pg_url"
        ;;
    esac
    python3 "$here/make_players.py" "$base" 50 "$work/players.lua"
    run bare bare.lua /bench/bare
    run record_submit submit.lua /api/v2/block_game_records
    # the same submissions with a replay each, played by the server before it counts the game
    if [[ -x "$games_tool" ]]; then
        ELEMORA_BENCH_GAMES="$work/games.lua" run record_submit_verified submit_verified.lua /api/v2/block_game_records
    fi
    run session_resume signin.lua /api/v2/sessions
    # one connection: the cost of one request without any queueing
    run bare_1conn bare.lua /bench/bare 1 1
    run submit_1conn submit.lua /api/v2/block_game_records 1 1
    if [[ -x "$games_tool" ]]; then
        ELEMORA_BENCH_GAMES="$work/games.lua" run submit_verified_1conn submit_verified.lua /api/v2/block_game_records 1 1
        awk -v a="$(cat "$work/rps_record_submit_verified")" -v b="$(cat "$work/rps_record_submit")" \
            'BEGIN {printf "%-12s verified submission / unverified submission = %.2f\n", "'"$backend"'", a / b}'
    fi
    awk -v a="$(cat "$work/rps_record_submit")" -v b="$(cat "$work/rps_bare")" \
        'BEGIN {printf "%-12s record submission / bare request = %.2f\n", "'"$backend"'", a / b}'
    if [[ "$backend" == sqlite ]]; then
        echo "sqlite       WAL after the runs: $(stat -c %s "$work/bench.db-wal" 2>/dev/null || echo 0) bytes"
    fi
    stop_server
done
