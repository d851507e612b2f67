/*
 * Drives the store and audio menus in a running ThemeWorld and checks what they show, save and
 * leave behind. Store tests open the menu by name, browse with mouse swipes and call the button
 * handlers directly; audio tests move the sliders and go back. Both menus expose their widgets as
 * static members, so a test has to open a menu before it reads them. Saved values are read back
 * from engine::Store. The world is offline, so an attempt to send preferences to the server shows
 * up as a logged error, which the tests count.
 */
#include "ThemeWorld.h"

#include "engine/Device.h"
#include "engine/Sprite.h"
#include "engine/UiFactory.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "puzzle/GameManager.h"
#include "shell/MenuManager.h"
#include "themes/AssetManager.h"
#include "themes/AudioManager.h"
#include "themes/AudioMenu.h"
#include "themes/StoreManager.h"
#include "themes/StoreMenu.h"
#include "themes/Theme000.h"
#include "themes/Theme002.h"
#include "themes/Theme004.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"

#include <typeinfo>

using namespace themes;
using engine::InputEvent;
using shell::MenuManager;

namespace {

// A mouse swipe across the screen over a few frames, dx pixels to the right.
void Swipe(float dx, float x0 = 640, float y = 360) {
    // Press, move and release go in separate frames, so the menu sees the pointer travel. By
    // default the swipe starts at the centre of a 1280x720 screen.
    ThemeWorld::Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseDown, {x0, y})});
    ThemeWorld::Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseMove, {x0 + dx, y})});
    ThemeWorld::Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseUp, {x0 + dx, y})});
}

// A null pointer counts as hidden, because the menu clears pointers such as yesButton once the
// button is gone.
bool shown(const engine::UiButton* button) {
    return button && button->gameObject().activeInHierarchy();
}

} // namespace

class StoreMenuTest : public ThemeWorld {
protected:
    void SetUp() override {
        ThemeWorld::SetUp();
        // Puts themes 2 and 4 behind the default theme 0. An index in these tests is a place in
        // that list, not a theme id: index 2 is theme 4.
        StoreManager::AddBuiltInItems();
    }
    // Reads through the pointer unchecked, so the store must be open when this is called.
    static std::string description() { return StoreMenu::descriptionText->text(); }
};

TEST_F(StoreMenuTest, ASelectedThemeOutsideTheStoreOpensItOnTheFirstTheme) {
    // Theme 1 can be applied but is not among the store's items 0, 2 and 4, so the menu finds no
    // place for it and falls back to index 0.
    engine::Store::SetInt("current_skin", 1);
    MenuManager::ShowMenu("STORE");
    EXPECT_EQ(CountLogged("ERROR: Could not load store asset: 1"), 1);
    EXPECT_EQ(StoreMenu::storeItemIndex, 0);
    EXPECT_EQ(description(), "<size=46>Elemora Basic</size>\n\n");
    // What is shown is the theme named.
    EXPECT_EQ(typeid(*AssetManager::CurrentTheme()), typeid(Theme000));
    // Not the selected theme and not locked: it can be selected.
    EXPECT_TRUE(shown(StoreMenu::switchButton));
}

TEST_F(StoreMenuTest, WithOnlyTheDefaultThemeASwipeEitherWayShowsItAgain) {
    // Takes away the items SetUp added. With a single item left, the next and the previous one are
    // both index 0.
    StoreManager::ResetStore();
    MenuManager::ShowMenu("STORE");
    for (float dx : {-150.0f, 150.0f}) {
        Swipe(dx);
        Seconds(0.6);
        EXPECT_EQ(StoreMenu::storeItemIndex, 0);
        EXPECT_EQ(description(), "<size=46>Elemora Basic</size>\n\n");
    }
}

TEST_F(StoreMenuTest, TheNameAndSwitchKeepClearOfTheWellsWallsOnEveryScreen) {
    // Above both unlock scores, 5,000 and 10,000, so no theme is locked and SWITCH is offered for
    // the ones not selected.
    engine::Store::SetInt("high_score", 20000);
    for (auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}, {720, 1280}}) {
        engine::Device::SetScreenSize(width, height);
        MenuManager::ShowMenu("STORE");
        Frames(2);
        ASSERT_NE(StoreMenu::descriptionText, nullptr) << width << "x" << height;
        // One swipe for each item shows every theme once and ends back on the first.
        for (std::size_t i = 0; i < StoreMenu::storeItemIDs.size(); ++i) {
            ASSERT_NE(StoreMenu::descriptionText, nullptr) << width << "x" << height << " theme " << i;
            // the walls, from the canvas's centre, and the text, from its lower left corner
            const float middle =
                ui::CanvasSizeFor(static_cast<float>(width), static_cast<float>(height)).x / 2;
            // The side walls are one unit wide and centred on x = -1 and x = 6, so their inner
            // edges lie at -0.5 and 5.5. WorldToCanvasCoordinates measures from the canvas's
            // centre; adding half the width gives the same origin as the text's rectangle.
            const float left = middle + ui::CameraManager::WorldToCanvasCoordinates({-0.5f, 7, 0}).x;
            const float right = middle + ui::CameraManager::WorldToCanvasCoordinates({5.5f, 7, 0}).x;
            const engine::CanvasRect drawn = StoreMenu::descriptionText->textRect();
            const std::string where =
                description() + " at " + std::to_string(width) + "x" + std::to_string(height);
            EXPECT_GE(drawn.x, left) << where;
            EXPECT_LE(drawn.x + drawn.w, right) << where;
            // SWITCH stands beside the well, inside it or (upright) under it, never on a wall or off
            // the screen
            if (shown(StoreMenu::switchButton)) {
                const engine::CanvasRect button =
                    StoreMenu::switchButton->gameObject().GetComponent<engine::UiRect>()->placement().rect();
                // The outer edge of the right wall: its centre at 6 plus half a unit.
                const float outside = middle + ui::CameraManager::WorldToCanvasCoordinates({6.5f, 7, 0}).x;
                const bool beside = button.x >= outside;
                const bool inside = button.x >= left && button.x + button.w <= right;
                // The floor is one unit high and centred on y = 0, so its underside is at -0.5.
                // Half the canvas height moves the origin to the lower edge.
                const float wellBottom =
                    ui::CameraManager::WorldToCanvasCoordinates({2.5f, -0.5f, 0}).y +
                    ui::CanvasSizeFor(static_cast<float>(width), static_cast<float>(height)).y / 2;
                // A place under the well counts only on an upright screen; on a wide one the
                // button has to be beside the well or inside it.
                const bool under = height > width && button.y + button.h <= wellBottom && button.x >= 0;
                EXPECT_TRUE(beside || inside || under) << where;
                EXPECT_LE(button.x + button.w, 2 * middle) << where;
            }
            // Starts 75 pixels right of the centre and ends 75 left of it, so the whole swipe
            // stays on the narrowest screen: from 435 to 285 when the width is 720.
            Swipe(-150, static_cast<float>(width) / 2 + 75, static_cast<float>(height) / 2);
            Seconds(0.6);
        }
        // Leaves the store before the size changes, so that the next ShowMenu opens it for the new
        // screen.
        MenuManager::ShowMenu("START");
        Frames(2);
    }
}

// The limit is exclusive: 100 pixels do nothing in either direction, 101 turn the page. A swipe to
// the left goes on to the next theme, one to the right goes back.
TEST_F(StoreMenuTest, OneHundredPixelsIsNotYetASwipe) {
    MenuManager::ShowMenu("STORE");
    Swipe(-100);
    EXPECT_EQ(StoreMenu::storeItemIndex, 0);
    Swipe(100);
    EXPECT_EQ(StoreMenu::storeItemIndex, 0);
    Swipe(-101);
    EXPECT_EQ(StoreMenu::storeItemIndex, 1);
    EXPECT_EQ(typeid(*AssetManager::CurrentTheme()), typeid(Theme002));
    EXPECT_TRUE(AudioManager::isPreview);
    Swipe(101);
    EXPECT_EQ(StoreMenu::storeItemIndex, 0);
}

TEST_F(StoreMenuTest, TheUnlockScoreDecidesWhetherASecondThemeCanBeSelected) {
    struct Case {
        int highScore, position;
        bool switchable;
        std::string lockText;
    };
    // Each unlock score is tried one point below and exactly on it, so reaching the score is
    // enough. The position is also the number of swipes from theme 0, where the store opens.
    const Case cases[] = {
        {4999, 1, false, "Unlock by scoring\n5,000 points"},
        {5000, 1, true, ""},
        {9999, 2, false, "Unlock by scoring\n10,000 points"},
        {10000, 2, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.highScore));
        engine::Store::SetInt("high_score", c.highScore);
        MenuManager::ShowMenu("STORE");
        for (int i = 0; i < c.position; ++i)
            Swipe(-150);
        ASSERT_EQ(StoreMenu::storeItemIndex, c.position);
        EXPECT_EQ(shown(StoreMenu::switchButton), c.switchable);
        const std::string text = description();
        // The closing tag has seven characters and two line breaks follow, so nine characters
        // after the match the lock text begins.
        EXPECT_EQ(text.substr(text.find("</size>\n\n") + 9), c.lockText);
        // Called directly, past the hidden button: the handler itself has to refuse a locked theme
        // and stay in BROWSE.
        StoreMenu::trySwitch();
        EXPECT_EQ(StoreMenu::currentMenuChoice, c.switchable ? "SWITCH" : "BROWSE");
        StoreMenu::tryNo();
        MenuManager::ShowMenu("START");
    }
}

TEST_F(StoreMenuTest, ASwitchIsConfirmedSavedAndKeptWhenTheStoreCloses) {
    engine::Store::SetInt("high_score", 20000);
    engine::Store::SetInt("user_id", 7); // a player whose preferences go to the server
    MenuManager::ShowMenu("STORE");
    // From index 0 a swipe to the right wraps round to index 2, which holds theme 4.
    Swipe(150); // round to the last theme
    ASSERT_EQ(StoreMenu::CurrentItemID(), 4);
    // YES means nothing before SWITCH.
    StoreMenu::tryYes();
    EXPECT_EQ(engine::Store::GetInt("current_skin"), 0);
    StoreMenu::trySwitch();
    EXPECT_EQ(description(), "switch to\n<size=38>Cindervale?</size>") << "written to fit in the well";
    EXPECT_FALSE(shown(StoreMenu::switchButton));
    EXPECT_TRUE(shown(StoreMenu::yesButton));
    // A swipe while confirming keeps the question open.
    Swipe(-150);
    Swipe(150);
    EXPECT_EQ(StoreMenu::currentMenuChoice, "SWITCH");
    EXPECT_TRUE(shown(StoreMenu::yesButton));
    StoreMenu::tryYes();
    Frames(3);
    EXPECT_EQ(engine::Store::GetInt("current_skin"), 4);
    EXPECT_EQ(StoreMenu::currentMenuChoice, "BROWSE");
    EXPECT_EQ(StoreMenu::yesButton, nullptr);
    EXPECT_EQ(CountLogged("ERROR UPDATING PREFERENCES"), 1); // sent (and refused: this world is offline)
    // The selected theme is on show: no SWITCH for it.
    EXPECT_FALSE(shown(StoreMenu::switchButton));
    EXPECT_EQ(description(), "<size=42>Cindervale</size>\n\n");
    // Pointers are compared below, not types, because a newly built Theme004 would have the same
    // type as the one already on show.
    Theme* previewed = AssetManager::CurrentTheme();
    MenuManager::ShowMenu("START");
    // Closing on the selected theme keeps the preview in place.
    EXPECT_EQ(AssetManager::CurrentTheme(), previewed);
}

TEST_F(StoreMenuTest, ClosingOnAnotherThemeAppliesTheSelectedOneInFull) {
    engine::Store::SetInt("current_skin", 4);
    MenuManager::ShowMenu("STORE");
    ASSERT_EQ(StoreMenu::CurrentItemID(), 4);
    // From the last item a swipe to the left wraps round to theme 0, so the theme on show is no
    // longer the selected one.
    Swipe(-150);
    ASSERT_EQ(StoreMenu::CurrentItemID(), 0);
    Seconds(0.6);
    // The close button takes the new theme's text colour.
    const auto* image = StoreMenu::closeButton->gameObject().GetComponent<engine::UiImage>();
    EXPECT_EQ(image->color.r, 1);
    Seconds(0.3);
    StoreMenu::closeMenu();
    EXPECT_EQ(typeid(*AssetManager::CurrentTheme()), typeid(Theme004));
    EXPECT_FALSE(AudioManager::isPreview);
    EXPECT_TRUE(AudioManager::isMenuAudio);
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "OPTIONS");
    Seconds(0.3);
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("storeMenuClose"));
}

// Starts with a player whose preferences go to the server and with two different volumes, so a
// mix-up of music and sound would show.
class AudioMenuTest : public ThemeWorld {
protected:
    void SetUp() override {
        ThemeWorld::SetUp();
        engine::Store::SetInt("user_id", 7);
        engine::Store::SetInt("music_volume", 6);
        engine::Store::SetInt("sound_volume", 4);
    }
    // Each attempt to save fails offline and logs one line, so the count of lines is the count of
    // saves.
    int saves() const { return CountLogged("ERROR UPDATING PREFERENCES"); }
};

TEST_F(AudioMenuTest, LeavingUntouchedSavesNothingAnyChangeEvenUndoneSaves) {
    MenuManager::ShowMenu("AUDIO");
    EXPECT_EQ(AudioMenu::musicValueText->text(), "6");
    EXPECT_EQ(AudioMenu::soundValueText->text(), "4");
    MenuManager::ShowMenu("START");
    Frames(3);
    EXPECT_EQ(saves(), 0);

    MenuManager::ShowMenu("AUDIO");
    AudioMenu::musicVolumeSlider->SetValue(9);
    EXPECT_EQ(AudioMenu::musicValueText->text(), "9");
    EXPECT_EQ(engine::Store::GetInt("music_volume"), 9);
    // Back to the value the menu opened with. The save is still due, because the menu goes by
    // whether a slider moved and not by comparing values; both moves together cause one save.
    AudioMenu::musicVolumeSlider->SetValue(6);
    MenuManager::ShowMenu("START");
    Frames(3);
    EXPECT_EQ(saves(), 1);
}

TEST_F(AudioMenuTest, SoundChangesPlayASampleAndMuteKeepsTheVolumes) {
    MenuManager::ShowMenu("AUDIO");
    AudioMenu::soundVolumeSlider->SetValue(8);
    EXPECT_EQ(engine::Store::GetInt("sound_volume"), 8);
    // The slider runs in tenths of full volume: 8 becomes 0.8.
    EXPECT_FLOAT_EQ(AudioManager::reservedAudioSource->Volume(), 0.8f);
    AudioMenu::toggleMute();
    EXPECT_EQ(engine::Store::GetInt("mute"), 1);
    // The same pointer is used after the second toggle too, so muting must change the button's
    // picture and not replace the button.
    const engine::UiButton* box = ui::ButtonManager::GetButton("audioMenuMuteButton");
    EXPECT_EQ(box->gameObject().GetComponent<engine::UiImage>()->sprite->name, "Sprites/checkbox_checked");
    EXPECT_EQ(AudioMenu::soundVolumeSlider->value(), 8);
    EXPECT_EQ(AudioMenu::musicVolumeSlider->value(), 6);
    AudioMenu::toggleMute();
    EXPECT_EQ(box->gameObject().GetComponent<engine::UiImage>()->sprite->name, "Sprites/checkbox_unchecked");
}

TEST_F(AudioMenuTest, BackLeadsWhereTheScreenWasOpenedFrom) {
    engine::Store::SetInt("high_score", 1);
    puzzle::GameManager::StartNewGameFromMenu();
    Seconds(1);
    puzzle::GameManager::DoPause();
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "PAUSE");
    // The two menu names open the same screen but decide where back leads: AUDIO_PAUSE to the
    // pause menu of a game that stays paused, AUDIO to the options.
    MenuManager::ShowMenu("AUDIO_PAUSE");
    AudioMenu::clickBack();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "PAUSE");
    EXPECT_TRUE(puzzle::GameManager::IsPaused());
    puzzle::GameManager::QuitActiveGame();
    MenuManager::ShowMenu("AUDIO");
    AudioMenu::clickBack();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "OPTIONS");
}

TEST_F(AudioMenuTest, EveryLabelSliderAndValueIsOnScreenApartOnEveryScreen) {
    for (auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}, {720, 1280}}) {
        engine::Device::SetScreenSize(width, height);
        MenuManager::ShowMenu("AUDIO");
        Frames(20);
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        std::vector<engine::PixelRect> drawn;
        // The list type is spelled out because the widgets are pointers to different classes, from
        // which no common type would be deduced.
        for (engine::Component* widget : std::initializer_list<engine::Component*>{
                 AudioMenu::musicText, AudioMenu::musicVolumeSlider, AudioMenu::musicValueText,
                 AudioMenu::soundText, AudioMenu::soundVolumeSlider, AudioMenu::soundValueText,
                 AudioMenu::muteText, AudioMenu::muteButton}) {
            ASSERT_NE(widget, nullptr) << where;
            const std::optional<engine::PixelRect> rect =
                engine::UiFactory::VisibleScreenRect(widget->gameObject());
            ASSERT_TRUE(rect.has_value()) << where;
            EXPECT_GE(rect->x, 0) << where;
            EXPECT_LE(rect->x + rect->w, static_cast<float>(width)) << where;
            drawn.push_back(*rect);
        }
        // the texts' own extent: what a player reads must not run into a slider or another text
        for (engine::UiText* text : {AudioMenu::musicText, AudioMenu::soundText, AudioMenu::muteText,
                                     AudioMenu::musicValueText, AudioMenu::soundValueText}) {
            const engine::CanvasRect words = text->textRect();
            for (engine::UiSlider* slider : {AudioMenu::musicVolumeSlider, AudioMenu::soundVolumeSlider}) {
                const engine::CanvasRect track =
                    slider->gameObject().GetComponent<engine::UiRect>()->placement().rect();
                // Both sides must be positive for an overlap, so a text that merely touches the
                // edge of a slider passes.
                const engine::CanvasRect common = engine::CanvasRect::Intersect(words, track);
                EXPECT_FALSE(common.w > 0 && common.h > 0) << where << ": " << text->text();
            }
        }
        MenuManager::ShowMenu("START");
        Frames(20);
    }
}
