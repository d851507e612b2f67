#!/usr/bin/env bash
# Two load figures of elemora-server on loopback (not part of the tests), SQLite:
#   1. submissions and the leaderboard with PLAYERS (default 10^6) ranked players in the database;
#   2. a light GET's latency alone and under a flood of account creations / bogus reset links.
# usage: server/bench/run_scale_bench.sh [SECONDS] [PLAYERS]   (build first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server="$root/build/server/elemora-server"
seconds=${1:-10}
players=${2:-1000000}
work=$(mktemp -d /tmp/elemora-scale.XXXXXX)
server_pid=""
flood_pid=""
cleanup() {
    [[ -n "$flood_pid" ]] && kill "$flood_pid" 2>/dev/null
    [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_server() {
    rm -f "$work/port"
    "$server" --bind 127.0.0.1 --port 0 --port-file "$work/port" --db "sqlite:$work/bench.db" --outbox "$work/outbox" \
        --threads 2 "$@" >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 300); do [[ -s "$work/port" ]] && break; sleep 0.1; done
    base="http://127.0.0.1:$(cat "$work/port")"
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""; }

run() { # label, lua script, path, connections
    local out
    out=$(ELEMORA_BENCH_PLAYERS="$work/players.lua" wrk -t"$((${4} < 2 ? 1 : 2))" -c"$4" -d"${seconds}s" --latency -s "$here/$2" "$base$3")
    printf "%-34s %10s req/s   p50 %8s   p99 %8s   non-2xx %s\n" "$1" "$(awk '/Requests\/sec/ {print $2}' <<<"$out")" \
        "$(awk '$1 == "50%" {print $2}' <<<"$out")" "$(awk '$1 == "99%" {print $2}' <<<"$out")" \
        "$(awk '/Non-2xx/ {print $5}' <<<"$out")"
}

start_server
stop_server
python3 "$here/fill_players.py" "$work/bench.db" "$players"
start_server
python3 "$here/make_players.py" "$base" 50 "$work/players.lua"
run "submission, $players ranked" submit.lua /api/v2/block_game_records 50
run "leaderboard, $players ranked" leaderboard.lua /api/v2/block_game_high_scores 50
run "leaderboard, one connection" leaderboard.lua /api/v2/block_game_high_scores 1
echo "WAL after the runs: $(stat -c %s "$work/bench.db-wal" 2>/dev/null || echo 0) bytes"

# the flood: 16 connections of hashing requests, and one light GET connection beside them
wrk -t2 -c16 -d"$((seconds + 2))s" -s "$here/account_flood.lua" "$base/api/v2/users" >"$work/flood.txt" 2>&1 &
flood_pid=$!
sleep 1
run "light GET during the flood" leaderboard.lua /api/v2/block_game_high_scores 1
wait "$flood_pid" || true
flood_pid=""
echo "flood: $(awk '/Requests\/sec/ {print $2}' "$work/flood.txt") req/s, $(awk '/Non-2xx/ {print $5}' "$work/flood.txt") refused"
echo "server memory (max RSS): $(awk '/VmHWM/ {print $2, $3}' /proc/"$server_pid"/status)"
stop_server
