-- wrk script: each request fetches the leaderboard as one of the benchmark's players.
local players = dofile(os.getenv("ELEMORA_BENCH_PLAYERS"))
local counter = 0
function request()
    counter = counter + 1
    local player = players[(counter % #players) + 1]
    return wrk.format("GET", "/api/v2/block_game_high_scores", {["Authorization"] = "Token " .. player.token})
end
