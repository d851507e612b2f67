-- wrk script: each request resumes a session ("sessions" with the stored name and token), the
-- sign-in every start of the game makes; the answer is the whole login answer.
local players = dofile(os.getenv("ELEMORA_BENCH_PLAYERS"))
local counter = 0
function request()
    counter = counter + 1
    local player = players[(counter % #players) + 1]
    return wrk.format("POST", "/api/v2/sessions", {
        ["Content-Type"] = "application/x-www-form-urlencoded",
        ["Authorization"] = "Token " .. player.token,
    }, "user%5Bname%5D=" .. player.name .. "&version=v0.1&platform=STANDALONE_LINUX")
end
