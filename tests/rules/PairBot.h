#pragma once
// A player for tests and benchmarks of the rules: it plays whole games by the pair control's
// inputs, as a person at the keyboard would, and records them as the game does.
#include "rules/GameSession.h"

#include <algorithm>
#include <cstdint>

namespace puzzle::testing {

// Places each pair where its elements touch the most blocks of their own kind, low stacks
// first: a turn of two puts the second block on the left. Half the pairs go down by hard drop,
// the others by holding soft drop.
class PairBot {
public:
    explicit PairBot(std::uint32_t seed) : random_(seed) {}

    ControlInput Decide(const GameSession& session) {
        ControlInput input;
        const PairFlow& pairs = session.Pairs();
        if (pairs.LeftBlock == kNoBlock || pairs.RightBlock == kNoBlock) {
            if (pairs.LeftBlock != kNoBlock || pairs.RightBlock != kNoBlock) input.hardDrop.pressed = true;
            return input;
        }
        if (pairs.LeftBlock != lastPair_) plan(session);
        const WellBlock& first = session.Pool()[pairs.LeftBlock];
        if (turnsLeft_ > 0 && (frame_++ & 1) == 0) {
            input.rotateCCW.pressed = true;
            --turnsLeft_;
        } else if (turnsLeft_ > 0) {
        } else if (first.column > target_) {
            input.left.pressed = input.left.held = true;
        } else if (first.column < target_) {
            input.right.pressed = input.right.held = true;
        } else if (hardDrop_) {
            input.hardDrop.pressed = true;
        } else {
            input.softDrop.held = true;
        }
        return input;
    }

private:
    static int touching(const BlockWell& well, Element type, int column) {
        int row = well.Height(column);
        return (well.TypeAt(column - 1, row) == type) + (well.TypeAt(column + 1, row) == type) +
               (well.TypeAt(column, row - 1) == type);
    }

    void plan(const GameSession& session) {
        const PairFlow& pairs = session.Pairs();
        lastPair_ = pairs.LeftBlock;
        const BlockWell& well = session.Well();
        Element a = session.Pool()[pairs.LeftBlock].type;
        Element b = session.Pool()[pairs.RightBlock].type;
        int bestScore = -(1 << 20);
        for (int c = 0; c + 1 < kTowerWidth; ++c)
            for (bool swapped : {false, true}) {
                int firstColumn = swapped ? c + 1 : c;
                int secondColumn = swapped ? c : c + 1;
                int score = 10 * (touching(well, a, firstColumn) + touching(well, b, secondColumn)) -
                            3 * std::max(well.Height(c), well.Height(c + 1)) +
                            static_cast<int>(random_.Value() * 4);
                if (score > bestScore) bestScore = score, target_ = firstColumn, turnsLeft_ = swapped ? 2 : 0;
            }
        hardDrop_ = random_.Value() < 0.5f;
    }

    SeededRandom random_;
    BlockId lastPair_ = kNoBlock;
    int target_ = 2;
    int turnsLeft_ = 0;
    bool hardDrop_ = true;
    int frame_ = 0;
};

// What a recording game hands on: the game as it ended, with its replay.
class GameOverCatcher final : public GameEvents {
public:
    void GameOver(const FinishedGame& game) override { finished = game; }
    FinishedGame finished;
};

// A whole game from `seed`, played by the bot of `botSeed` and recorded as the game records it:
// the well's start, the settings, the recording, then the pairs. At most `maxFrames` frames.
inline FinishedGame PlayRecordedGame(std::uint32_t seed, std::uint32_t botSeed, int difficulty = 2,
                                     long maxFrames = 60L * 60 * 30) {
    SeededRandom random(seed);
    GameOverCatcher events;
    GameSession session(random, events);
    session.BeginGame();
    session.Progress().SetDifficulty(difficulty);
    rules::ReplaySettings settings;
    settings.seed = seed;
    settings.difficulty = session.Progress().difficulty;
    session.RecordReplay(settings);
    session.Pairs().StartNewGame();
    PairBot bot(botSeed);
    for (long frame = 0; frame < maxFrames && !session.IsGameOver(); ++frame)
        session.Step(settings.frameSeconds, bot.Decide(session));
    return events.finished;
}

} // namespace puzzle::testing
