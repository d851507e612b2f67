-- wrk script: each request submits one game record with its replay ("mass" with one record) for one
-- of the benchmark's players: a bot's game from ELEMORA_BENCH_GAMES (made by elemora-bench-games),
-- its numbers as its replay gives them, the check value computed exactly as the game computes it.
-- The server plays every replay; a replay sent again is verified, then counted as a duplicate.
local players = dofile(os.getenv("ELEMORA_BENCH_PLAYERS"))
local games = dofile(os.getenv("ELEMORA_BENCH_GAMES"))
local bit = require("bit")

local thread_counter = 0
function setup(thread)
    thread:set("thread_id", thread_counter)
    thread_counter = thread_counter + 1
end

local two32 = 4294967296
local function u32(x) return x % two32 end
local function mul32(a, b)
    local low = a % 65536
    local high = (a - low) / 65536
    return ((high * b) % 65536 * 65536 + low * b) % two32
end
local function xor32(a, b) return u32(bit.bxor(a, b)) end

local function score_hash(token_sum, values)
    local h = xor32(0x2545F491, token_sum)
    local function mix(v)
        h = xor32(h, u32(v))
        h = mul32(h, 16777619)
        h = u32(h + 0x9E3779B9)
        h = xor32(h, bit.rshift(h, 15) % two32)
    end
    for _, v in ipairs(values) do mix(v) end
    mix(token_sum)
    if h >= 2147483648 then h = h - two32 end
    return h
end

local function urlencode(s)
    return (s:gsub("[^%w%-_%.~]", function(c) return string.format("%%%02X", string.byte(c)) end))
end

-- the server refuses records that could not have been played: local times within the last 90 days,
-- at most twelve games of a player in one minute (one every 12 s, the threads 6 s apart)
-- the replays are encoded for the form once: encoding kilobytes per request would measure wrk
for _, g in ipairs(games) do g.encoded = urlencode(g.replay) end

local start = os.time() - 85 * 86400 + (os.time() % 100) * 3 * 3600
local counter = 0
function request()
    counter = counter + 1
    local player = players[(counter % #players) + 1]
    local n = math.floor(counter / #players)
    local g = games[((counter * 7 + thread_id) % #games) + 1]
    local at = os.date("!*t", start + 12 * n + 6 * thread_id)
    local year, month, day, hour, minute, second = at.year, at.month, at.day, at.hour, at.min, at.sec
    local values = {g.score, g.speed, g.clears, g.water, g.earth, g.air, g.fire, g.void, g.difficulty, g.time,
                    year, month, day, hour, minute, second}
    local hash = score_hash(player.token_sum, values)
    local by_speed = {}
    for s = 1, math.min(g.speed, 99) do by_speed[s] = "0" end
    by_speed[math.min(g.speed, 99)] = tostring(g.score) -- the points log holds the score
    local record = string.format(
        '{"block_game_record":{"user_id":%d,"score":%d,"speed":%d,"clears":%d,"difficulty":%d,"time":%d,' ..
        '"water":%d,"earth":%d,"air":%d,"fire":%d,"void":%d,"version":"v0.2","points_log":{"point_types":' ..
        '{"DROP":%d},"points_by_speed":[%s]},"combos":{"water":%d,"earth":%d,"air":%d,"fire":%d,"void":%d},' ..
        '"controls":"BALANCED","platform":"STANDALONE_LINUX","block_game_item_id":0,"replay":"@REPLAY@"},"time":{"year":%d,' ..
        '"month":%d,"day":%d,"hour":%d,"minute":%d,"second":%d},"score_hash":%d}',
        player.id, g.score, g.speed, g.clears, g.difficulty, g.time, g.water, g.earth, g.air, g.fire, g.void,
        g.score, table.concat(by_speed, ","), g.dwater, g.dearth, g.dair, g.dfire, g.dvoid,
        year, month, day, hour, minute, second, hash)
    local before, after = record:match('^(.*"replay":")@REPLAY@(".*)$')
    local body = "method=mass&block_game_records=" .. urlencode("[" .. before) .. g.encoded ..
        urlencode(after .. "]") .. "&version=v0.2"
    return wrk.format("POST", "/api/v2/block_game_records", {
        ["Content-Type"] = "application/x-www-form-urlencoded",
        ["Authorization"] = "Token " .. player.token,
    }, body)
end
