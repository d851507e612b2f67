#pragma once

#include "ServerClient.h"
#include "common/GameRecord.h"

#include <string>
#include <vector>

struct TestPlayer {
    std::string name;
    std::string token;
    std::int64_t id = 0;
    nlohmann::json login;
};

// A name no other test uses ("prefix" + a few random letters and digits).
std::string UniqueName(const std::string& prefix);
std::string GuestName();
int NameHash(const std::string& name);

TestPlayer NewGuest(ServerClient& client);
TestPlayer NewAccount(ServerClient& client, const std::string& password = "correct horse 7");

// A finished game of `player`, with a local time no other record of this run uses.
common::GameRecord Game(const TestPlayer& player, int score, int speed = 2);
std::string Signed(const TestPlayer& player, const common::GameRecord& game);
Answer Submit(ServerClient& client, const TestPlayer& player, const std::vector<std::string>& records);

// Plays games until the lifetime totals give every element at least `level` (1 or 2).
void EarnElementLevels(ServerClient& client, const TestPlayer& player, int level);
