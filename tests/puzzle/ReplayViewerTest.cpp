// The viewer plays a recorded game in a session of its own at any speed, and reaches the game the
// record claims: the same ending at ×1 as at ×4, paused frames included.
#include "puzzle/ReplayViewer.h"
#include "../rules/PairBot.h"

#include <gtest/gtest.h>

namespace puzzle::testing {
namespace {

struct Watched {
    FinishedGame game;
    long long shownFrames = 0;
};

// Watches the replay at `speed`, pausing for a while a third of the way in.
Watched Watch(const std::string& replay, int speed) {
    ReplayViewer viewer;
    EXPECT_TRUE(viewer.Load(replay)) << viewer.Fault();
    while (viewer.Speed() != speed)
        viewer.NextSpeed();
    SeededRandom unused(12345); // the viewer draws from the replay's own seed
    GameOverCatcher events;
    GameSession session(unused, events);
    viewer.Begin(session);
    Watched watched;
    for (; !viewer.Ended() && watched.shownFrames < 60L * 60 * 60; ++watched.shownFrames) {
        if (watched.shownFrames == viewer.FrameCount() / speed / 3) viewer.SetPaused(true);
        if (watched.shownFrames == viewer.FrameCount() / speed / 3 + 30) viewer.SetPaused(false);
        viewer.Advance(session);
    }
    EXPECT_EQ(viewer.FramesPlayed(), viewer.FrameCount()) << "every recorded frame is shown";
    watched.game = session.IsGameOver() ? events.finished : session.Finished();
    return watched;
}

TEST(ReplayViewer, ReachesTheRecordedGameAtEachSpeed) {
    const FinishedGame played = PlayRecordedGame(4242, 9, 3);
    ASSERT_FALSE(played.replay.empty());
    long long framesAtOne = 0;
    for (int speed : ReplayViewer::kSpeeds) {
        const Watched watched = Watch(played.replay, speed);
        EXPECT_EQ(watched.game.score, played.score) << "x" << speed;
        EXPECT_EQ(watched.game.speed, played.speed) << "x" << speed;
        EXPECT_EQ(watched.game.clears, played.clears) << "x" << speed;
        EXPECT_EQ(watched.game.seconds, played.seconds) << "x" << speed;
        EXPECT_EQ(watched.game.earned, played.earned) << "x" << speed;
        if (speed == 1) framesAtOne = watched.shownFrames;
        // paused frames are shown but play nothing
        EXPECT_LE(watched.shownFrames, framesAtOne / speed + 31 + 1) << "x" << speed;
    }
}

TEST(ReplayViewer, ATextThatIsNoReplaySaysSoAndEnds) {
    ReplayViewer viewer;
    EXPECT_FALSE(viewer.Load("not a replay at all"));
    EXPECT_EQ(viewer.Fault(), "This replay cannot be read.");
    EXPECT_TRUE(viewer.Ended());
}

} // namespace
} // namespace puzzle::testing
