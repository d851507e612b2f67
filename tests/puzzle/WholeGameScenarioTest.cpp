#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/ReplayRecorder.h"
#include "engine/ScriptRunner.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/GameResults.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/ScoreText.h"
#include "rules/ReplayPlayer.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace puzzle::testing {
namespace {

struct Outcome {
    int score = 0;
    int speed = 0;
    bool gameOver = false;
    std::string scoreText;
    long frames = 0;
    int loggedPoints = 0;
    std::string firstLoggedType;
    std::vector<std::string> queuedRecords; // the records waiting to be sent, as the game wrote them
};

// Boots the real start-up scene, shows the game screen and plays the script's keys until the
// script ends; the whole game runs through the managers as in the windowed game.
Outcome PlayScript(const std::string& script, std::uint32_t seed, const std::string& recordTo = "",
                   int userId = 0) {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Store::OpenMemory();
    engine::Store::SetInt("high_score", 100);
    // An account's games are recorded (without a server they wait in the queue).
    engine::Store::SetInt("user_id", userId);
    engine::Device::SetScreenSize(1280, 720);
    engine::Device::SetPlatform("STANDALONE_LINUX");
    engine::Random::Seed(seed);
    shell::InitializerScript::CreateStartupScene();
    engine::Time::BeginFrame(1.0 / 60.0);
    engine::Input::BeginFrame({});
    engine::World::Step();
    shell::MenuManager::ShowMenu("GAME");

    engine::ScriptRunner runner;
    runner.LoadText(script);
    engine::ReplayRecorder recorder;
    if (!recordTo.empty()) {
        EXPECT_TRUE(recorder.Open(recordTo, engine::Options{}));
    }
    std::vector<engine::InputEvent> events;
    Outcome outcome;
    while (runner.NextFrame(events)) {
        recorder.Frame(events);
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::Input::BeginFrame(events);
        engine::World::Step();
        events.clear();
        ++outcome.frames;
        // The results as the game ends: later keys may lead on past them.
        if (!outcome.gameOver && GameOverManager::IsGameOver()) {
            outcome.gameOver = true;
            outcome.scoreText = GameManager::ScoreTextContent();
        }
    }
    EXPECT_FALSE(runner.failed()) << runner.failure();
    recorder.Close();
    outcome.queuedRecords =
        HighScoreManager::SplitRecords(engine::Store::GetString(std::string(HighScoreManager::queueKey)));
    outcome.score = GameManager::score();
    outcome.speed = GameManager::speed();
    for (const auto& [type, points] : HighScoreManager::pointsLog())
        outcome.loggedPoints += points;
    if (!HighScoreManager::pointsLog().empty())
        outcome.firstLoggedType = HighScoreManager::pointsLog().front().first;
    engine::World::Reset();
    return outcome;
}

// Each pair: a shift or two, a turn now and then, and a hard drop, until the well overflows.
std::string WholeGameByKeys() {
    std::string script = "wait 0.7\n";
    const char* moves[] = {"press LeftArrow\n",
                           "press RightArrow\nframes 1\npress RightArrow\n",
                           "press Space\n",
                           "",
                           "press LeftArrow\nframes 1\npress LeftArrow\n",
                           "press RightShift\n"};
    for (int pair = 0; pair < 120; ++pair) {
        script += moves[pair % 6];
        script += "frames 1\npress UpArrow\nframes 30\n";
    }
    return script;
}

TEST(WholeGameScenario, KeysPlayAGameToItsEndAndTheScoreTextShowsIt) {
    Outcome game = PlayScript(WholeGameByKeys(), 1);
    ASSERT_TRUE(game.gameOver) << "after " << game.frames << " frames";
    EXPECT_GT(game.score, 0);
    // The results replace the score display; the store held a best score of 100 and no best speed.
    EXPECT_EQ(game.scoreText,
              ResultsText(game.score, game.speed, std::max(100, game.score), game.speed, "#00C3EC"));
    EXPECT_EQ(game.scoreText.rfind("Score: ", 0), 0u);
    // Every award reached the game's points log.
    EXPECT_EQ(game.loggedPoints, game.score);
    EXPECT_EQ(game.firstLoggedType, "DROP");
    // Exactly repeatable with the same seed and keys.
    Outcome again = PlayScript(WholeGameByKeys(), 1);
    EXPECT_EQ(again.score, game.score);
    EXPECT_EQ(again.scoreText, game.scoreText);
}

TEST(WholeGameScenario, TheRecordOfAGamePlayedByKeysCarriesAReplayOfIt) {
    Outcome game = PlayScript(WholeGameByKeys(), 3, "", 7);
    ASSERT_TRUE(game.gameOver);
    // The record waiting to be sent carries the game's replay, and the replay plays to its numbers.
    ASSERT_EQ(game.queuedRecords.size(), 1u);
    const engine::Json record = engine::Json::Parse(game.queuedRecords[0])["block_game_record"];
    const rules::ReplayOutcome replayed = rules::PlayReplay(record["replay"].AsString());
    ASSERT_TRUE(replayed.Played()) << replayed.fault;
    EXPECT_EQ(replayed.game.score, game.score);
    EXPECT_EQ(replayed.game.score, record["score"].AsInt());
    EXPECT_EQ(replayed.game.speed, record["speed"].AsInt());
    EXPECT_EQ(static_cast<int>(replayed.game.seconds), record["time"].AsInt());
    EXPECT_EQ(replayed.game.earned[0], record["water"].AsInt());
    EXPECT_EQ(replayed.game.earned[3], record["fire"].AsInt());
}

TEST(WholeGameScenario, ARecordedGameReplaysToTheSameScore) {
    // Unique per process: the plain and the sanitizer builds may run their tests at once.
    std::string path = ::testing::TempDir() + "whole_game_recording." + std::to_string(getpid()) + ".script";
    Outcome played = PlayScript(WholeGameByKeys(), 5, path);
    ASSERT_TRUE(played.gameOver);
    std::ifstream file(path);
    std::stringstream recording;
    recording << file.rdbuf();
    EXPECT_NE(recording.str().find("option --seed 5"), std::string::npos);
    Outcome replayed = PlayScript(recording.str(), 5);
    EXPECT_TRUE(replayed.gameOver);
    EXPECT_EQ(replayed.score, played.score);
    EXPECT_EQ(replayed.scoreText, played.scoreText);
    std::remove(path.c_str());
}

} // namespace
} // namespace puzzle::testing
