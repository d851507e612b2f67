/*
 * Writes the present time to a clock file, starts the server on that file, then starts a game
 * whose store lies in the server's folder. The game is declared after the server, so it is
 * destroyed first.
 */
#pragma once
// A game against a real elemora-server whose clock the test moves (its --clock-file), with the
// device clock reset around each test.
#include "GameSession.h"
#include "ServerProcess.h"

#include "engine/DeviceClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

class ServerClockSession : public testing::Test {
protected:
    void SetUp() override {
        if (!ServerProcess::HaveRealServer()) GTEST_SKIP() << "elemora-server is not part of this build";
        server = std::make_unique<ServerProcess>();
        clockFile = server->Folder() + "/clock";
        now = static_cast<long>(std::time(nullptr));
        SetServerClock(now);
        ASSERT_TRUE(server->StartRealServer(clockFile)) << "the server did not start";
        game = std::make_unique<GameSession>(
            GameSession::Setup{server->Folder() + "/store.db", server->Address()});
        game->Start();
        engine::DeviceClock::Reset();
    }
    // Runs after a skipped or failed SetUp too, when game is still null.
    void TearDown() override {
        if (game) game->Stop();
        engine::DeviceClock::Reset();
    }
    // The temporary stream closes at the end of the statement, so the number is on disk when this
    // returns.
    void SetServerClock(long seconds) { std::ofstream(clockFile) << seconds << "\n"; }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<GameSession> game;
    std::string clockFile;
    long now = 0;
};
