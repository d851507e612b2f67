/*
 * Checks the trails that fly from cleared blocks to the element counters, from their spawn to
 * their return to the pool. A trail's units count as in the stream during its flight and for 0.15
 * s of rest at the target. The counter on the game screen catches up when they leave the stream,
 * not when the blocks are credited. The frame counts in the tests stand for flight plus rest at 60
 * frames a second. Trails are reused from the pool, so a spawn has to set up everything anew.
 */
#include "../ui/WidgetFixture.h"

#include "economy/ElementTrailManager.h"
#include "economy/VortexStream.h"
#include "engine/Audio.h"
#include "engine/Store.h"
#include "engine/Trail.h"
#include "engine/UiText.h"
#include "puzzle/Block.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "shell/MenuManager.h"
#include "themes/AudioManager.h"
#include "ui/CameraManager.h"

#include <algorithm>

namespace {

using economy::ElementTrailManager;
using economy::VortexStream;
using engine::Vec3;
using puzzle::GameManager;

// Only x carries the marker. SpawnElementTrail swaps the whole vector for the world position of
// the element's counter, so y and z play no part.
constexpr Vec3 kToCounter{ElementTrailManager::CounterTarget, 0, 0};

// The booted game with a normal game running on the game screen and its counters shown.
class ElementTrailTest : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        // Stored before Boot, so that the booted game finds a high score already there.
        engine::Store::SetInt("high_score", 1);
        Boot();
        shell::MenuManager::ShowMenu("GAME");
        Frames(12);
        ASSERT_FALSE(GameManager::IsGameOver());
    }
    static std::string counterText(const char* key) { return ui::TextManager::GetText(key)->text(); }
    // Compares whole lines, so the text has to match to its last character, trailing space
    // included.
    bool logged(std::string_view text) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line == text; });
    }
    // Lands a 2x2 square of the element in columns 0 and 1.
    static void landSquare(puzzle::Element element) {
        // k % 2 alternates between the two columns, so each gets two blocks and the fourth closes
        // the square.
        for (int k = 0; k < 4; ++k)
            GameManager::AddBlockToColumn(*puzzle::BlockPairManager::SpawnBlock(element, k % 2));
    }
};

TEST_F(ElementTrailTest, AClearAtMultiplierThreeSendsThreeTrailsPerBlockThatLandAndPool) {
    const std::size_t pooledBefore = ElementTrailManager::PooledCount();
    landSquare(puzzle::Element::Earth);
    GameManager::CheckForDestroyBlocks(3);
    EXPECT_EQ(ElementTrailManager::InStreams("earth"), 12) << "4 blocks x 3 trails of one unit";
    EXPECT_EQ(ui::CameraManager::EffectsCount(), 12);
    // The blocks shrink and are credited while the trails are still flying: the counter waits.
    Frames(24);
    // 24 frames are 0.4 s: the progress has its 4 x 3 = 12, but no trail has landed.
    EXPECT_EQ(GameManager::Progress().Earned(puzzle::Element::Earth), 12);
    EXPECT_EQ(counterText("earthCountGame"), "0");
    // 0.5 s in, every trail rests at the earth counter; 0.15 s later they are back in the pool.
    Frames(7);
    // 31 frames are just past the 0.5 s of flight. Resting trails still count as in the stream;
    // ten frames later, past 0.65 s, they no longer do.
    EXPECT_EQ(ElementTrailManager::InStreams("earth"), 12);
    Frames(10);
    EXPECT_EQ(ElementTrailManager::InStreams("earth"), 0);
    EXPECT_EQ(ElementTrailManager::PooledCount(), pooledBefore + 12);
    EXPECT_EQ(counterText("earthCountGame"), "12");
    EXPECT_EQ(ui::CameraManager::EffectsCount(), 0);
}

TEST_F(ElementTrailTest, ATrailRestsAtItsTargetAfterItsTimeAndReturnsToThePoolAfterItsTrail) {
    const Vec3 start{1, 2, 0};
    VortexStream* stream = ElementTrailManager::SpawnElementTrail("fire", 1, start, kToCounter, 0.5f, true);
    const Vec3 counter = puzzle::GameMenu::GetElementCounterWorldPosition("fire");
    EXPECT_EQ(stream->moveTarget, counter) << "x = -123456 stands for the element's counter";
    // The speed is distance over time, so a trail takes its 0.5 s however far it has to go.
    EXPECT_FLOAT_EQ(stream->moveSpeed, Vec3::Distance(start, counter) / 0.5f);
    EXPECT_FLOAT_EQ(Vec3::Distance(stream->lerpPoint, counter), 4);
    EXPECT_EQ(stream->gameObject().layer(), ui::CameraManager::EffectsLayer);
    EXPECT_FLOAT_EQ(stream->trailRenderer->startWidth(), 0.15f);
    // 15 frames are half the flight and 32 are past its end at 30. The 40 reached below are past
    // the 39 at which the trail has shrunk away.
    Frames(15);
    EXPECT_GT(Vec3::Distance(stream->transform().position(), counter), 0.01f) << "still on its way";
    Frames(17);
    EXPECT_EQ(stream->transform().position(), counter);
    EXPECT_TRUE(stream->gameObject().activeSelf()) << "its trail is still shrinking";
    Frames(8);
    EXPECT_FALSE(stream->gameObject().activeSelf());

    // The next trail reuses the pooled object and goes where it is told.
    const Vec3 spout{4, 5, 0};
    // The pool hands back the same object, so target, time and material must all be replaced. A
    // flight of 0.25 s and 0.15 s of rest take 24 frames, within the 30 run below.
    VortexStream* again = ElementTrailManager::SpawnElementTrail("water", 1, {10, 5, 0}, spout, 0.25f, false);
    EXPECT_EQ(again, stream);
    EXPECT_EQ(again->moveTarget, spout);
    EXPECT_EQ(again->trailRenderer->material.color, ElementTrailManager::instance->waterMaterial.color);
    Frames(30);
    EXPECT_FALSE(again->gameObject().activeSelf());
}

TEST_F(ElementTrailTest, AnUnknownElementFliesInVoidCountsNowhereAndHasNoSound) {
    // Void lends its material and nothing more: the 3 units must not appear in void's stream
    // either.
    VortexStream* stream = ElementTrailManager::SpawnElementTrail("mud", 3, {0, 1, 0}, {2, 2, 0}, 0.5f, true);
    EXPECT_EQ(stream->trailRenderer->material.color, ElementTrailManager::instance->voidMaterial.color);
    for (const char* element : {"air", "fire", "water", "earth", "void"})
        EXPECT_EQ(ElementTrailManager::InStreams(element), 0) << element;
    Frames(45);
    EXPECT_FALSE(stream->gameObject().activeSelf());
    EXPECT_TRUE(logged("ELEMENT SOUND ERROR: ")) << "the empty sound key plays nothing";
}

TEST_F(ElementTrailTest, LandingSoundsFollowTheElementAndAMutedTrailStillCounts) {
    struct Case {
        const char* element;
        engine::AudioSource* source;
    };
    using themes::AudioManager;
    // The table copies the source pointers, so it is built here, after SetUp has booted the game.
    for (Case c :
         {Case{"air", AudioManager::airAudioSource}, Case{"fire", AudioManager::fireAudioSource},
          Case{"water", AudioManager::waterAudioSource}, Case{"earth", AudioManager::earthAudioSource},
          Case{"void", AudioManager::voidAudioSource}}) {
        ASSERT_NE(c.source, nullptr);
        // Silences whatever was playing, so that the muted trail is judged alone. That trail has
        // to go first, since the second one leaves the source playing.
        c.source->Stop();
        ElementTrailManager::SpawnElementTrail(c.element, 1, {0, 1, 0}, {1, 1, 0}, 0.5f, false);
        Frames(45);
        EXPECT_FALSE(c.source->IsPlaying()) << c.element << " muted";
        ElementTrailManager::SpawnElementTrail(c.element, 1, {0, 1, 0}, {1, 1, 0}, 0.5f, true);
        Frames(45);
        EXPECT_TRUE(c.source->IsPlaying()) << c.element;
    }
    EXPECT_FALSE(logged("ELEMENT SOUND ERROR: "));

    // A muted trail still refreshes the counter when it lands.
    GameManager::Progress().AddBlocksDestroyed(2, puzzle::Element::Air, 2);
    // Four units, matching the 2 x 2 just credited. Refreshing the text by hand while they fly
    // still shows 0; the landing brings the 4.
    ElementTrailManager::SpawnElementTrail("air", 4, {0, 1, 0}, kToCounter, 0.5f, false);
    puzzle::GameMenu::UpdateElementCountText();
    EXPECT_EQ(counterText("airCountGame"), "0");
    Frames(45);
    EXPECT_EQ(counterText("airCountGame"), "4");
}

TEST_F(ElementTrailTest, AfterTheGameIsOverLandingTrailsLeaveTheCountersAlone) {
    GameManager::Progress().AddBlocksDestroyed(3, puzzle::Element::Water, 1);
    ElementTrailManager::SpawnElementTrail("water", 3, {0, 1, 0}, kToCounter, 0.5f, true);
    puzzle::GameMenu::UpdateElementCountText();
    EXPECT_EQ(counterText("waterCountGame"), "0");
    // Ends the game with the trail in the air. The trail must still finish and give up its 3
    // units, while the counter keeps its old text.
    GameManager::Session().Abandon();
    ASSERT_TRUE(GameManager::IsGameOver());
    Frames(45);
    EXPECT_EQ(ElementTrailManager::InStreams("water"), 0);
    EXPECT_EQ(counterText("waterCountGame"), "0");
}

TEST_F(ElementTrailTest, ThemesRecolourEveryElementsTrail) {
    const engine::Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    // The order is earth, water, fire, air, void, and the names below follow it index by index.
    // With five different colours, a swapped pair would show.
    ElementTrailManager::SetColors(colors[0], colors[1], colors[2], colors[3], colors[4]);
    const char* elements[] = {"earth", "water", "fire", "air", "void"};
    for (int k = 0; k < 5; ++k) {
        VortexStream* stream =
            ElementTrailManager::SpawnElementTrail(elements[k], 1, {0, 1, 0}, {1, 1, 0}, 0.5f, false);
        EXPECT_EQ(stream->trailRenderer->material.color, colors[k]) << elements[k];
    }
}

} // namespace
