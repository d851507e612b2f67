-- wrk script: each request submits one new game record ("mass" with one record) for one of the
-- benchmark's players, with a check value computed exactly as the game computes it.
local players = dofile(os.getenv("ELEMORA_BENCH_PLAYERS"))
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
-- at most twelve games of a player in one minute (here one every 12 s, the threads 6 s apart; each
-- run of wrk starts its hours elsewhere, so that runs do not fill each other's minutes)
local start = os.time() - 85 * 86400 + (os.time() % 100) * 3 * 3600
local counter = 0
function request()
    counter = counter + 1
    local player = players[(counter % #players) + 1]
    local n = math.floor(counter / #players)
    local score, speed = 1000 + (counter * 37) % 90000, 1 + counter % 20
    local at = os.date("!*t", start + 12 * n + 6 * thread_id)
    local year, month, day, hour, minute, second = at.year, at.month, at.day, at.hour, at.min, at.sec
    local values = {score, speed, 1, 10, 10, 10, 10, 1, 2, 120, year, month, day, hour, minute, second}
    local hash = score_hash(player.token_sum, values)
    local by_speed = {}
    for s = 1, math.min(speed, 99) do by_speed[s] = "0" end
    by_speed[math.min(speed, 99)] = tostring(score) -- the points log holds the score
    local record = string.format(
        '{"block_game_record":{"user_id":%d,"score":%d,"speed":%d,"clears":1,"difficulty":2,"time":120,' ..
        '"water":10,"earth":10,"air":10,"fire":10,"void":1,"version":"v0.1","points_log":{"point_types":' ..
        '{"DROP":%d},"points_by_speed":[%s]},"combos":{"water":30,"earth":30,"air":30,"fire":30,"void":1,"2":1},' ..
        '"controls":"BALANCED","platform":"STANDALONE_LINUX","block_game_item_id":0},"time":{"year":%d,' ..
        '"month":%d,"day":%d,"hour":%d,"minute":%d,"second":%d},"score_hash":%d}',
        player.id, score, speed, score, table.concat(by_speed, ","), year, month, day, hour, minute, second, hash)
    local body = "method=mass&block_game_records=" .. urlencode("[" .. record .. "]") .. "&version=v0.1"
    return wrk.format("POST", "/api/v2/block_game_records", {
        ["Content-Type"] = "application/x-www-form-urlencoded",
        ["Authorization"] = "Token " .. player.token,
    }, body)
end
