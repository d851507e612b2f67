/*
 * Turns lifetime totals and records into achievement levels: a key picks a ladder of ascending
 * targets, and the level is how many of them the value has reached.
 */
#include "server/profile/Achievements.h"

#include "server/profile/Profile.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace server {

namespace {

// The ladders differ in length: "AO" and "EO" have seven powers of ten from 100, "FO" and "WO"
// sixteen doublings from 200 to 6553600. An unknown key gives an empty ladder, hence level 0.
std::vector<std::int64_t> Targets(std::string_view key) {
    std::vector<std::int64_t> targets;
    if (key == "SC")
        targets = {1000, 5000};
    else if (key == "SP")
        targets = {10, 20, 30, 40};
    else if (key == "AO" || key == "EO")
        for (std::int64_t t = 100; t <= 100000000; t *= 10)
            targets.push_back(t);
    else if (key == "FO" || key == "WO")
        for (int level = 0; level < 16; ++level)
            targets.push_back(200LL << level);
    else if (key == "VO")
        targets = {100, 200, 400, 800};
    return targets;
}

} // namespace

int LadderLevel(std::string_view key, std::int64_t value) {
    int level = 0;
    // A value equal to a target has reached it: on "SC", 999 gives 0 and 1000 gives 1.
    for (auto target : Targets(key))
        if (value >= target) ++level;
    return level;
}

std::string AchievementsJson(const Profile& p) {
    return nlohmann::json{{"SC", LadderLevel("SC", p.highScore)}, {"SP", LadderLevel("SP", p.highSpeed)},
                          {"AO", LadderLevel("AO", p.airTotal)},  {"EO", LadderLevel("EO", p.earthTotal)},
                          {"FO", LadderLevel("FO", p.fireTotal)}, {"WO", LadderLevel("WO", p.waterTotal)},
                          {"VO", LadderLevel("VO", p.voidTotal)}}
        .dump();
}

} // namespace server
