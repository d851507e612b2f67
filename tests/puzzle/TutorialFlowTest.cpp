/*
 * Plays the tutorial script without a game, with a recording stage in place of the text, the pair,
 * the well and the clock. The flow asks the stage about heights, positions and taps and sends it
 * commands, which are kept as strings; a test acts as the player by changing the stage's fields
 * and then steps frames until the script reaches a line. Cleared blocks are reported to the flow
 * directly through RecordBlockDestroy. The fixture calls Initialize and then Start, and a test may
 * call Start again to play from the first line.
 */
#include "puzzle/TutorialFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace puzzle;

namespace {
constexpr float kFrame = 1.0f / 60;

// A stage that records what the tutorial asks of the game and lets a test move the pair.
class RecordingStage : public TutorialStage {
public:
    // Commands in the order they came. Text and alpha are not listed here but overwritten in their
    // own fields.
    std::vector<std::string> calls;
    std::string text;
    float alpha = 0;
    bool tapped = false;
    // 14 is above the first awaited height of 11, so the script waits until a test lowers the
    // pair.
    float pairHeight = 14, pairX = 2;
    int orientation = 0, maxHeight = 0, landed = 0;
    std::string scheme = "BALANCED";
    double now = 0;
    // Starts at -1, a value the tests use to tell that no pulse was ever asked for.
    float pulseAlpha = -1;

    void SetText(const std::string& t) override { text = t; }
    void SetTextAlpha(float a) override { alpha = a; }
    void MoveTextTo(float y) override { calls.push_back("move text " + std::to_string(static_cast<int>(y))); }
    void FadeCoverIn() override { calls.push_back("cover in"); }
    void FadeCoverOut() override { calls.push_back("cover out"); }
    void SpawnVoidPattern() override { calls.push_back("void pattern"); }
    void SpawnStartPair() override { calls.push_back("start pair"); }
    void ShowControls(const std::string& g) override { calls.push_back("show " + g); }
    void HideControls(const std::string& g) override { calls.push_back("hide " + g); }
    // The alpha changes from frame to frame during a pulse, so just the switch to 0 is listed as a
    // command.
    void SetPulseAlpha(const std::string& area, float a) override {
        pulseAlpha = a;
        if (a == 0) calls.push_back("pulse off " + area);
    }
    void ClearAll() override { calls.push_back("clear all"); }
    void PushDiamond() override { calls.push_back("push diamond"); }
    void SetGamePaused(bool p) override { calls.push_back(p ? "pause" : "unpause"); }
    void SpawnCoins() override { calls.push_back("coins"); }
    void SpawnGem() override { calls.push_back("gem"); }
    // The pair falls, so a height is reached once the pair is at or below it: 11 counts for an
    // awaited 11, and so does 3.
    bool PairReachedHeight(float y) override { return pairHeight <= y; }
    void HoldPair() override { calls.push_back("hold pair"); }
    void ReleasePair() override { calls.push_back("release pair"); }
    int PairsLanded() override { return landed; }
    float FirstPairBlockX() override { return pairX; }
    int PairOrientation() override { return orientation; }
    int MaxBlockHeight() override { return maxHeight; }
    void ClearForTutorial() override { calls.push_back("clear for tutorial"); }
    void QueueDiamond() override { calls.push_back("queue diamond"); }
    bool Tapped() override { return tapped; }
    std::string ControlScheme() override { return scheme; }
    double Now() override { return now; }
    void Log(const std::string& line) override { calls.push_back("log " + line); }
    void Finish() override { calls.push_back("finish"); }

    // Tells that a command came at least once, not when or how often; tests that care about
    // repeats count the list themselves.
    bool called(const std::string& call) const { return std::count(calls.begin(), calls.end(), call) > 0; }
};

class TutorialFlowTest : public ::testing::Test {
protected:
    RecordingStage stage;
    // The flow works on this same stage object, so the stage is declared first: members are built
    // in order and destroyed in reverse.
    TutorialFlow flow{stage};

    void SetUp() override {
        flow.Initialize();
        flow.Start();
    }
    void frame() {
        // The stage's clock moves on before the step and by the same amount, so both measures of
        // time agree within a frame.
        stage.now += kFrame;
        flow.Step(kFrame);
    }
    // Plays frames, tapping whenever a tap is awaited, until the script reaches `index`. A
    // player moves and spins the pair when asked to unless the test does it itself.
    bool player = true;
    // Steps until the script reaches the line, the flow ends or the limit runs out; 20000 frames
    // are about 333 seconds of play. A script that stops early or goes past the line fails the
    // check at the end.
    void playTo(int index, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && flow.Active() && flow.tutorialIndex < index; ++i) {
            stage.tapped = flow.isWaitingForInput;
            // One more than the value the wait compares with is a different column, so it counts
            // as a move.
            if (player && flow.isWaitingForEvent && flow.waitEvent == "BLOCK_PAIR_MOVE")
                stage.pairX = flow.waitEventValue + 1;
            if (player && flow.isWaitingForEvent && flow.waitEvent == "BLOCK_PAIR_ROTATE")
                stage.orientation = static_cast<int>(flow.waitEventValue) + 1;
            frame();
            // A tap lasts one frame. Left on, it would also answer the next wait when the test
            // steps frames itself.
            stage.tapped = false;
        }
        ASSERT_EQ(flow.tutorialIndex, index) << "stuck on line " << flow.tutorialIndex;
    }
};
} // namespace

TEST(TutorialScript, HasSixtyFiveLinesWithTheirPausingSpaces) {
    auto script = BuildTutorialScript();
    ASSERT_EQ(script.size(), 65u);
    // The runs of spaces are part of the text: they are typed like letters and so make pauses,
    // which is why the strings are compared in full.
    EXPECT_EQ(script[3].argument, "Elemora     \nis a game about the five elements.");
    EXPECT_EQ(script[5].argument,
              "Void\n  \nAir..\n   \nFire...\n          \nWater....\n            \nEarth........");
    EXPECT_EQ(script[53].argument, "Those elements are\nlost...\n     \nForever...");
    EXPECT_EQ(script[36].type, "WAIT_FOR_BREAK_CLEAR_AT_HEIGHT");
    EXPECT_EQ(script[64].type, "FADE_IN_SCREEN");
    EXPECT_FALSE(script[64].hasArgument);
}

TEST_F(TutorialFlowTest, TypesOneLetterAtATimeAndWaitsForATapAfterATypeLine) {
    playTo(1);
    EXPECT_TRUE(flow.isTyping);
    EXPECT_EQ(stage.alpha, 1) << "a typed text starts opaque";
    frame();
    EXPECT_EQ(stage.text, "W") << "the first letter comes at once";
    frame();
    EXPECT_EQ(stage.text, "W") << "0.01 s between letters: a 60 Hz frame waits once";
    // The text has eight letters and takes about two frames for each, so 40 frames are more than
    // enough.
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_EQ(stage.text, "Welcome.");
    EXPECT_TRUE(flow.isWaitingForInput);
    EXPECT_EQ(flow.tutorialIndex, 1) << "no tap yet";
    stage.tapped = true;
    frame();
    EXPECT_EQ(flow.tutorialIndex, 2);
    EXPECT_TRUE(flow.isFading);
}

TEST_F(TutorialFlowTest, AFadeTakesAFifthOfASecondAndEndsTransparent) {
    ASSERT_TRUE(flow.isFading);
    // 11 frames are 0.183 s, just short of the 0.2 s a fade lasts.
    for (int i = 0; i < 11; ++i)
        frame();
    EXPECT_EQ(flow.tutorialIndex, 0);
    EXPECT_GT(stage.alpha, 0);
    frame();
    frame();
    EXPECT_EQ(flow.tutorialIndex, 1) << "12 frames of 1/60 s make 0.2 s (one more for rounding)";
    EXPECT_EQ(stage.text, "") << "the next line started typing";
}

TEST_F(TutorialFlowTest, ThePairHangsAtEachAwaitedHeightAndWaitsForMovesAndSpins) {
    // The automatic player is switched off, so the waits for a move and a spin last until the test
    // changes the stage.
    player = false;
    playTo(9);
    EXPECT_TRUE(stage.called("start pair"));
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(flow.tutorialIndex, 9) << "the pair is still above 11";
    stage.pairHeight = 11;
    frame();
    EXPECT_TRUE(stage.called("hold pair"));
    playTo(14);
    EXPECT_TRUE(stage.called("show MOVE"));
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(flow.tutorialIndex, 14);
    // The pair started at x = 2, so 3 is a move of one column.
    stage.pairX = 3;
    playTo(18);
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(flow.tutorialIndex, 18);
    stage.orientation = 1;
    playTo(23);
    EXPECT_TRUE(flow.isPulsing);
    frame();
    EXPECT_GE(stage.pulseAlpha, 0);
    EXPECT_LE(stage.pulseAlpha, 0.125f);
    stage.pairHeight = 3; // a hard drop lands the pair below both awaited heights
    playTo(31);
    EXPECT_TRUE(stage.called("hide SOFT_DROP"));
    EXPECT_TRUE(stage.called("pulse off SOFT_DROP"));
}

TEST_F(TutorialFlowTest, WhatThePlayerDoesWhileAnInstructionTypesCounts) {
    player = false;
    stage.pairHeight = 11;
    playTo(13); // "Move them." starts to type
    // The pair moves while the text is still being typed. The wait on the next line must notice
    // it, so it cannot start comparing from the position found after typing.
    stage.pairX = 1;
    playTo(15);
    playTo(17); // "Spin them."
    // Three steps instead of one: a turn in the other direction counts as well.
    stage.orientation = 3;
    playTo(19);
    // Back above the awaited heights, so the push below is what reaches them.
    stage.pairHeight = 14;
    playTo(21); // "Push them."
    stage.pairHeight = 7;
    playTo(26);
    EXPECT_EQ(std::count(stage.calls.begin(), stage.calls.end(), "hold pair"), 2)
        << "a pair pushed down while the text types is held where it is, as the lesson says";
}

TEST_F(TutorialFlowTest, APairDroppedWhileTheInstructionTypesCountsAndTheNextPairFallsFreely) {
    stage.pairHeight = 8;
    playTo(29); // "Drop them." starts to type
    // Earlier heights may have held the pair already, so the later check compares with this count
    // instead of expecting zero.
    const auto holds = std::count(stage.calls.begin(), stage.calls.end(), "hold pair");
    frame();
    // The hard drop lands the pair; the next one spawns at the top.
    stage.landed += 1;
    // The new pair is high again, so its height cannot end the wait; the raised landed count has
    // to.
    stage.pairHeight = 14;
    // The limit of 200 frames, about 3.3 s, makes the test fail if the script goes on waiting for
    // the new pair to come down.
    playTo(31, 200);
    EXPECT_EQ(std::count(stage.calls.begin(), stage.calls.end(), "hold pair"), holds)
        << "the next pair is never frozen";
}

TEST_F(TutorialFlowTest, APairHeldAtTheLastHeightFallsAgainWhenTheGameRunsFreely) {
    stage.pairHeight = 8;
    playTo(30);
    stage.pairHeight = 3; // pushed down to height 3 rather than dropped
    playTo(31);
    // Moving on to the next line does not free the pair by itself; it hangs while the texts in
    // between are shown.
    EXPECT_FALSE(stage.called("release pair"));
    playTo(36); // "Form 2x2 squares to clear them.": the game runs freely until a clear
    EXPECT_TRUE(stage.called("release pair"));
}

TEST_F(TutorialFlowTest, PulsesAndHidingDoNothingOutsideTheBalancedScheme) {
    stage.scheme = "MODERN";
    // At height 0 the pair is below the heights the script waits for, so those waits end at once.
    stage.pairHeight = 0;
    // SetUp has already started the flow under the balanced scheme, so it is started again with
    // the new one.
    flow.Start();
    playTo(36);
    EXPECT_FALSE(stage.called("hide SOFT_DROP"));
    EXPECT_FALSE(flow.isPulsing);
    EXPECT_EQ(stage.pulseAlpha, -1);
    EXPECT_TRUE(stage.called("show HARD_DROP"));
}

TEST_F(TutorialFlowTest, ATallStackBeforeTheFirstClearResetsTheWellAndTheFirstClearPausesForAVoid) {
    stage.pairHeight = 0;
    playTo(36);
    stage.maxHeight = 6;
    frame();
    EXPECT_TRUE(stage.called("clear for tutorial"));
    // Searching backwards from position 0 can match just at the beginning, so this checks that the
    // text starts with the warning.
    EXPECT_EQ(stage.text.rfind("Keep the level low!\n", 0), 0u);
    // The stack is low again, so the warning is given once and its text can be typed to the end.
    stage.maxHeight = 0;
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_EQ(flow.tutorialIndex, 36) << "still waiting for a clear";
    EXPECT_FALSE(flow.isWaitingForInput) << "the warning needs no tap";
    EXPECT_TRUE(stage.text.ends_with("Form 2x2 squares to clear them."));
    // The report moves the script on at once, without a frame in between.
    flow.RecordBlockDestroy();
    EXPECT_EQ(flow.tutorialIndex, 37);
    EXPECT_TRUE(stage.called("pause"));
    EXPECT_TRUE(stage.called("queue diamond"));
}

TEST_F(TutorialFlowTest, RunsToTheEndAndHandsOverToANormalGame) {
    stage.pairHeight = 0;
    playTo(36);
    flow.RecordBlockDestroy();
    playTo(50);
    EXPECT_TRUE(stage.called("void pattern"));
    EXPECT_TRUE(stage.called("push diamond"));
    EXPECT_TRUE(stage.called("unpause"));
    // The script waits here for a second clear, which the test has to report because no blocks
    // exist.
    flow.RecordBlockDestroy(); // the void block cleared its element
    playTo(64);
    EXPECT_TRUE(stage.called("coins"));
    EXPECT_TRUE(stage.called("gem"));
    // The last line is a fade of about 12 frames, so 30 leave room to spare.
    for (int i = 0; i < 30 && flow.Active(); ++i)
        frame();
    EXPECT_FALSE(flow.Active());
    EXPECT_TRUE(stage.called("cover in"));
    EXPECT_EQ(std::count(stage.calls.begin(), stage.calls.end(), "finish"), 1);
}

TEST_F(TutorialFlowTest, SkippingEndsItAtAnyLineOnce) {
    // The lines stand for different states: a running fade, a wait for a height and a wait for a
    // clear.
    for (int line : {0, 9, 36}) {
        // Emptied for each round so that the count of finish covers this round alone.
        stage.calls.clear();
        stage.pairHeight = 0;
        stage.pairX = 9;
        stage.orientation = 1;
        flow.Start();
        playTo(line);
        flow.Finish();
        EXPECT_FALSE(flow.Active());
        // Once ended, a second Finish, a further frame and a late clear must all leave the flow
        // quiet, or the hand-over to the game would happen twice.
        flow.Finish();
        frame();
        EXPECT_EQ(std::count(stage.calls.begin(), stage.calls.end(), "finish"), 1) << "at line " << line;
        flow.RecordBlockDestroy();
        EXPECT_EQ(std::count(stage.calls.begin(), stage.calls.end(), "finish"), 1);
    }
}

TEST_F(TutorialFlowTest, AnUnknownLineIsLoggedAndSkipped) {
    // Replaces the first typed line, which the running fade leads into. The log names the line by
    // its index, and the script goes on without waiting for a tap.
    flow.tutorialStrings[1] = {"DANCE", "", false};
    playTo(2);
    EXPECT_TRUE(stage.called("log Warning in tutorial line 1: DANCE"));
}
