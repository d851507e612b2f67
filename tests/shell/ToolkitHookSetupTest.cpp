/*
 * Boots the startup scene in a GameWorld and checks that the toolkit's buttons, flash texts and
 * camera are joined to the game's own sound, text pool and panel size. The checks compare counts
 * before and after an action, so they do not depend on what the boot itself has used.
 */
#include "GameWorld.h"

#include "economy/FloatingTextManager.h"
#include "shell/InitializerScript.h"
#include "shell/MainManager.h"
#include "themes/AudioManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/TextManager.h"

namespace {
class ToolkitHookSetup : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
    }
    // Compares clip references, not names, and skips null players, so it counts the general sound
    // players now playing this very clip.
    static int playersOf(const engine::AudioClipRef& clip) {
        int playing = 0;
        for (engine::AudioSource* source : themes::AudioManager::sfxSources)
            if (source && source->IsPlaying() && source->Clip() == clip) ++playing;
        return playing;
    }
};
} // namespace

TEST_F(ToolkitHookSetup, TheBootedGameGivesTheToolkitItsSoundTextsAndPanel) {
    const engine::AudioClipRef buttonClip = themes::AudioManager::blockClips.at("BUTTON");
    ASSERT_NE(buttonClip, nullptr);
    const int before = playersOf(buttonClip);
    ui::ButtonManager::CreateButton("soundButton", "PLAY", 0, 0, 200, 80, "DEFAULT", 30, "LL", true, nullptr)
        ->Click();
    EXPECT_EQ(playersOf(buttonClip), before + 1);

    const std::size_t idle = economy::FloatingTextManager::IdleTextCount();
    ui::TextManager::FlashText("Speed Up!", 1);
    // A flash takes its text from the idle pool, so the count falls by one for as long as the text
    // shows.
    EXPECT_EQ(economy::FloatingTextManager::IdleTextCount(), idle - 1);
    // Well above the speed-up, so both show (a flash ends only one it would cover).
    ui::TextManager::FlashTextAt("Saved", 1, {2.5f, 12});
    EXPECT_EQ(economy::FloatingTextManager::IdleTextCount(), idle - 2);

    // The screen cover's local scale is its size in units and has to equal the panel exactly,
    // hence no tolerance.
    const engine::Vec3 cover = ui::CameraManager::Screen()->transform().localScale();
    EXPECT_EQ(cover.x, shell::MainManager::PanelSize.x);
    EXPECT_EQ(cover.y, shell::MainManager::PanelSize.y);
}
