#!/usr/bin/env bash
# Load figures of elemora-server on loopback (not part of the tests), on SQLite and on a throw-away
# PostgreSQL cluster:
#   1. submissions, the leaderboard and session resumes with PLAYERS (default 10^6) ranked players
#      in the database beside the 50 that play;
#   2. a light GET's latency alone and under a flood of account creations / bogus reset links.
# usage: server/bench/run_scale_bench.sh [SECONDS] [PLAYERS] [sqlite|postgresql ...]   (build first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${ELEMORA_SERVER:-$root/build/server/elemora-server}
seconds=${1:-10}
players=${2:-1000000}
shift 2 || shift $# || true
backends=("${@:-sqlite postgresql}")
read -r -a backends <<<"${backends[*]}"
work=$(mktemp -d /tmp/elemora-scale.XXXXXX)
chmod 755 "$work"
server_pid=""
flood_pid=""
pg_data=""
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
as_pg_user() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() {
    [[ -n "$flood_pid" ]] && kill "$flood_pid" 2>/dev/null
    [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    [[ -n "$pg_data" ]] && as_pg_user "$pg_bin/pg_ctl" -D "$pg_data" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

start_server() {
    rm -f "$work/port"
    "$server" --bind 127.0.0.1 --port 0 --port-file "$work/port" --db "$db" --outbox "$work/outbox" \
        --threads 2 --guests-per-hour 0 --records-per-day 0 "$@" >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 300); do [[ -s "$work/port" ]] && break; sleep 0.1; done
    base="http://127.0.0.1:$(cat "$work/port")"
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""; }

start_postgres() {
    pg_data="$work/pg"
    mkdir -p "$pg_data"
    [[ $(id -u) -eq 0 ]] && chown postgres "$pg_data"
    pg_port=$((10000 + RANDOM % 22000))
    as_pg_user "$pg_bin/initdb" -D "$pg_data" -U elemora --auth=trust -E UTF8 --no-sync >/dev/null
    # durable commits, as in production (ELEMORA_BENCH_PG_SYNC=off measures without waiting for fsync)
    as_pg_user "$pg_bin/pg_ctl" -D "$pg_data" -l "$pg_data/log" -w \
        -o "-p $pg_port -k $pg_data -c listen_addresses=127.0.0.1 -c max_connections=100 \
            -c synchronous_commit=${ELEMORA_BENCH_PG_SYNC:-on}" start >/dev/null ||
        { tail -n 5 "$pg_data/log" >&2; exit 1; }
    "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U elemora elemora
    db="postgresql://elemora@127.0.0.1:$pg_port/elemora"
}
psql_run() { "$pg_bin/psql" -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U elemora elemora "$@"; }

fill() { # the ranked players, straight into the database of the stopped server
    case "$backend" in
    sqlite) python3 "$here/fill_players.py" "$work/bench.db" "$players" ;;
    postgresql)
        local first
        first=$(($(psql_run -At -c "SELECT COALESCE(MAX(id), 0) FROM users") + 1))
        python3 "$here/fill_players.py" --csv "$work" "$players" "$first"
        psql_run -c "\\copy users (id, name, name_key, guest, created_at) FROM '$work/users.csv' CSV" \
            -c "\\copy profiles (user_id, controls, preferences, coins, gems, earth, water, fire, air, void_amount, earth_t, water_t, fire_t, air_t, void_t, powerups, block_log, high_score, high_speed, best_scores, best_speeds, games_played, garden) FROM '$work/profiles.csv' CSV" \
            -c "CREATE TEMP TABLE tree_in (board INTEGER, level INTEGER, node BIGINT, players BIGINT)" \
            -c "\\copy tree_in FROM '$work/rank_tree.csv' CSV" \
            -c "INSERT INTO rank_tree SELECT * FROM tree_in ON CONFLICT (board, level, node) DO UPDATE SET players = rank_tree.players + excluded.players" \
            -c "SELECT setval(pg_get_serial_sequence('users', 'id'), (SELECT MAX(id) FROM users))" \
            -c "VACUUM ANALYZE" > /dev/null
        rm -f "$work"/*.csv
        ;;
    esac
}

run() { # label, lua script, path, connections
    local out
    out=$(ELEMORA_BENCH_PLAYERS="$work/players.lua" wrk -t"$((${4} < 2 ? 1 : 2))" -c"$4" -d"${seconds}s" --latency -s "$here/$2" "$base$3")
    printf "%-11s %-34s %10s req/s   p50 %8s   p99 %8s   non-2xx %s\n" "$backend" "$1" "$(awk '/Requests\/sec/ {print $2}' <<<"$out")" \
        "$(awk '$1 == "50%" {print $2}' <<<"$out")" "$(awk '$1 == "99%" {print $2}' <<<"$out")" \
        "$(awk '/Non-2xx/ {print $5}' <<<"$out")"
}

for backend in "${backends[@]}"; do
    case "$backend" in
    sqlite) db="sqlite:$work/bench.db" ;;
    postgresql) start_postgres ;;
    *) echo "unknown backend $backend" >&2; exit 2 ;;
    esac
    start_server
    stop_server
    fill
    start_server
    python3 "$here/make_players.py" "$base" 50 "$work/players.lua"
    run "submission, $players ranked" submit.lua /api/v2/block_game_records 50
    run "leaderboard, $players ranked" leaderboard.lua /api/v2/block_game_high_scores 50
    run "leaderboard, one connection" leaderboard.lua /api/v2/block_game_high_scores 1
    run "session resume, $players ranked" signin.lua /api/v2/sessions 50
    if [[ "$backend" == sqlite ]]; then
        echo "sqlite      WAL after the runs: $(stat -c %s "$work/bench.db-wal" 2>/dev/null || echo 0) bytes"
    fi

    # the flood: 16 connections of hashing requests, and one light GET connection beside them
    wrk -t2 -c16 -d"$((seconds + 2))s" -s "$here/account_flood.lua" "$base/api/v2/users" >"$work/flood.txt" 2>&1 &
    flood_pid=$!
    sleep 1
    run "light GET during the flood" leaderboard.lua /api/v2/block_game_high_scores 1
    wait "$flood_pid" || true
    flood_pid=""
    echo "$backend  flood: $(awk '/Requests\/sec/ {print $2}' "$work/flood.txt") req/s, $(awk '/Non-2xx/ {print $5}' "$work/flood.txt") refused"
    echo "$backend  server memory (max RSS): $(awk '/VmHWM/ {print $2, $3}' /proc/"$server_pid"/status)"
    stop_server
    if [[ -n "$pg_data" ]]; then
        as_pg_user "$pg_bin/pg_ctl" -D "$pg_data" -m fast -w stop >/dev/null
        pg_data=""
    fi
done
