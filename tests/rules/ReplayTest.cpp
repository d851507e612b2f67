// Replays: a recorded game plays back to the same game from its seed and moves alone, compactly,
// and any change to its moves or its seed plays to another game.
#include "rules/Replay.h"
#include "PairBot.h"
#include "rules/ReplayPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace puzzle::testing {
namespace {

// `seed` drives the game's own draws and `botSeed` the bot's choices, so the two random sequences
// are separate.
struct GameCase {
    std::uint32_t seed, botSeed;
    int difficulty;
};

class RecordedGames : public ::testing::TestWithParam<GameCase> {};

// Compares exactly, the double `seconds` included: a replay must repeat the same arithmetic, not
// come close to it.
void ExpectSameGame(const FinishedGame& played, const FinishedGame& replayed) {
    EXPECT_EQ(replayed.score, played.score);
    EXPECT_EQ(replayed.speed, played.speed);
    EXPECT_EQ(replayed.clears, played.clears);
    EXPECT_EQ(replayed.difficulty, played.difficulty);
    EXPECT_EQ(replayed.seconds, played.seconds);
    EXPECT_EQ(replayed.earned, played.earned);
    EXPECT_EQ(replayed.destroyed, played.destroyed);
}

TEST_P(RecordedGames, PlayBackToTheSameGameFromTheirReplay) {
    const FinishedGame played = PlayRecordedGame(GetParam().seed, GetParam().botSeed, GetParam().difficulty);
    // When the bot reaches its frame limit first, GameOver is not called and the result keeps its
    // empty replay.
    ASSERT_FALSE(played.replay.empty()) << "the game did not end";
    EXPECT_GT(played.score, 0);
    const rules::ReplayOutcome outcome = rules::PlayReplay(played.replay);
    ASSERT_TRUE(outcome.Played()) << outcome.fault;
    ExpectSameGame(played, outcome.game);
    // A few kilobytes a game: under 3 KB of text per minute of play, a bot that never rests included.
    EXPECT_LT(static_cast<double>(played.replay.size()), 3072 * std::max(1.0, played.seconds / 60))
        << played.replay.size() << " bytes for " << played.seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecordedGames,
                         ::testing::Values(GameCase{1, 1, 2}, GameCase{77, 3, 1}, GameCase{4242, 9, 3},
                                           GameCase{0xDEADBEEF, 5, 2}));

TEST(Replays, AChangedMoveOrSeedPlaysToAnotherGame) {
    const FinishedGame played = PlayRecordedGame(1, 1);
    const std::optional<rules::Replay> replay = rules::ReadReplay(played.replay);
    ASSERT_TRUE(replay);
    EXPECT_EQ(rules::WriteReplay(*replay), played.replay) << "written back byte for byte";

    rules::Replay otherSeed = *replay;
    otherSeed.settings.seed += 1;
    // The first frame with a move: a hard drop there lands another pair than the one played.
    rules::Replay otherMove = *replay;
    // Only the first hard drop is changed, in place through the reference. Without a hard drop in
    // the game, otherMove would equal the original and the checks below would fail.
    for (rules::PairMove& move : otherMove.moves)
        if (move == rules::PairMove::HardDrop) {
            move = rules::PairMove::Left;
            break;
        }
    for (const rules::Replay* forged : {&otherSeed, &otherMove}) {
        const rules::ReplayOutcome outcome = rules::PlayReplay(rules::WriteReplay(*forged));
        // A changed replay may break off with a fault or end in another result; one differing
        // figure is enough.
        EXPECT_TRUE(!outcome.Played() || outcome.game.score != played.score ||
                    outcome.game.seconds != played.seconds || outcome.game.earned != played.earned);
        EXPECT_NE(rules::ReplayDigest(*forged), rules::ReplayDigest(*replay));
    }
}

TEST(Replays, FramesAfterTheEndOrAGameNotEndedAreNotAPlayedReplay) {
    const std::optional<rules::Replay> replay = rules::ReadReplay(PlayRecordedGame(77, 3).replay);
    ASSERT_TRUE(replay);
    rules::Replay longer = *replay;
    longer.frames.push_back({});
    EXPECT_EQ(rules::PlayReplay(longer).fault, "frames after the game ended");
    rules::Replay shorter = *replay;
    // The moves stay whole and only the frames are cut, so play stops before the game is over.
    shorter.frames.resize(shorter.frames.size() / 2);
    EXPECT_EQ(rules::PlayReplay(shorter).fault, "the game did not end");
}

TEST(Replays, TextThatIsNotAReplayIsRefused) {
    const std::string good = PlayRecordedGame(1, 1).replay;
    // "AAAA" is valid Base64 for three zero bytes, so it must be refused for its content; the last
    // text keeps its length and alphabet and differs only in its tail.
    for (std::string text : {std::string(), std::string("not base64!"), std::string("AAAA"),
                             good.substr(0, 8), good.substr(0, good.size() - 4) + "////"}) {
        const rules::ReplayOutcome outcome = rules::PlayReplay(text);
        EXPECT_FALSE(outcome.Played()) << text;
    }
}

TEST(Replays, Base64RoundTrips) {
    // Lengths 0 to 3 cover each kind of padding. The explicit length of 4 keeps the string's
    // leading zero byte, which would otherwise end it at once.
    for (std::string bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                              std::string("\0\xff\x10\x80", 4)}) {
        const std::string text = rules::Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(rules::Base64Decode(text), bytes);
    }
    EXPECT_EQ(rules::Base64Encode("Man"), "TWFu");
    EXPECT_EQ(rules::Base64Encode("Ma"), "TWE=");
    // Refused for padding in the middle, and the next for a length that is not a multiple of four.
    EXPECT_FALSE(rules::Base64Decode("TW=u"));
    EXPECT_FALSE(rules::Base64Decode("TWE"));
}

TEST(Replays, SeededDrawGivesTheSameValuesOnEveryBuild) {
    // The first values of seed 5489: std::mt19937's own, 3499211612 and 581869302, top 24 bits.
    SeededRandom random(5489);
    // Dropping 8 of 32 bits leaves 24, which a float holds exactly, and dividing by 2^24 keeps the
    // value below 1. Hence the exact comparison: 3499211612 >> 8 is 13668795, giving about 0.8147.
    EXPECT_EQ(random.Value(), static_cast<float>(3499211612u >> 8) / 16777216.0f);
    EXPECT_EQ(random.Value(), static_cast<float>(581869302u >> 8) / 16777216.0f);
}

} // namespace
} // namespace puzzle::testing
