/*
 * Applies themes by id in a running world and checks what they change: the well, blocks, previews,
 * panels, texts, trails, music and the store's items. AssetManager::UpdateTheme makes the switch,
 * and the results are then read from the managers and scene objects the game itself uses. Many
 * tests run several themes through one world, so something left over from the theme before shows
 * up as a wrong count, colour or name. The order of themes matters for music, because theme 1
 * brings none and keeps what is already installed.
 */
#include "ThemeWorld.h"

#include "economy/ElementTrailManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/Sprite.h"
#include "engine/UiOutline.h"
#include "engine/World.h"
#include "online/LoginManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameTextColors.h"
#include "shell/MainManager.h"
#include "themes/AssetManager.h"
#include "themes/AudioManager.h"
#include "themes/StoreManager.h"
#include "themes/TempoTable.h"
#include "themes/Theme000.h"
#include "themes/Theme001.h"
#include "themes/Theme002.h"
#include "themes/Theme004.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

using namespace themes;
using engine::Color;
using engine::GameObject;

namespace {

// One expected piece of a well, given by its centre. The flag decides which size of the real
// object is compared with it.
struct Piece {
    engine::Vec3 position;
    engine::Vec2 size; // tiled size, or the scale of a stretched line
    bool tiled;
};

// Gives the well's pieces in the order the world lists them. The theme test pairs them with the
// expected pieces by index, so that order is part of what it checks. Pieces already being
// destroyed are passed over, since they belong to the theme before.
std::vector<const GameObject*> wellTiles() {
    std::vector<const GameObject*> tiles;
    for (const GameObject* object : engine::World::Objects())
        if (object && !object->IsDestroying() && object->name() == "WellTile") tiles.push_back(object);
    return tiles;
}

// A missing renderer and a renderer without a sprite both give an empty name, so a comparison
// fails cleanly instead of following a null pointer.
std::string spriteOf(const GameObject& object) {
    const auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    return renderer && renderer->sprite ? renderer->sprite->name : "";
}

// Compares channel by channel with a small tolerance, so rounding in a colour that was parsed or
// computed does not count. The text says which colour was wrong.
void expectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4) << what;
}

// How many theme components the root object holds (those being destroyed do not count).
int themeComponents() {
    int count = 0;
    for (const auto& component : AssetManager::instance->gameObject().components())
        if (dynamic_cast<const Theme*>(component.get()) && !component->gameObject().IsDestroying() &&
            AssetManager::instance->gameObject().GetComponent<Theme>() == component.get())
            ++count;
    return count;
}

// Walls one unit wide and 13 high, centred on y = 7, reach from 0.5 to 13.5. The floor is 8 wide
// around 2.5, from -1.5 to 6.5, and so ends flush with the outer edges of both walls.
const std::vector<Piece> plainWell{
    {{-1, 7, 0}, {1, 13}, true}, {{6, 7, 0}, {1, 13}, true}, {{2.5f, 0, 0}, {8, 1}, true}};
const std::vector<Piece> lineWell{{{-0.525f, 7, 0}, {0.05f, 13}, false},
                                  {{5.525f, 7, 0}, {0.05f, 13}, false},
                                  {{2.5f, 0.475f, 0}, {6.1f, 0.05f}, false},
                                  {{2.5f, 13.475f, 0}, {6.1f, 0.05f}, false}};

} // namespace

class ThemeTest : public ThemeWorld {};

TEST_F(ThemeTest, EachIdAppliesItsThemeWithItsWellBlocksDiamondPreviewPlacesAndTexts) {
    struct Case {
        int id;
        // A reference, because type_info cannot be copied; the objects typeid refers to last as
        // long as the program.
        const std::type_info& type;
        std::vector<Piece> well;
        std::string wellSprite;
        Color wellColor;
        std::string tileType, earthSprite, diamondType, diamondSprite;
        engine::Vec3 previewLeft, previewRight;
        Color textColor;
        std::string highlight, invalid;
        // Used for the trails of every theme, but for the blocks only where the tile type is not
        // SPRITE.
        Color earth, air;
    };
    const Color base{1, 1, 1, 1};
    const Case cases[] = {
        {0,
         typeid(Theme000),
         plainWell,
         "Sprites/blank_tile",
         {0, 0, 0, 1},
         "DEFAULT",
         "",
         "DEFAULT",
         "",
         {-1, 14, 0.1f},
         {6, 14, 0.1f},
         base,
         "#00C3EC",
         "#ffffff88",
         {0.5f, 0.25f, 0, 1},
         {0.5f, 1, 0.7f, 1}},
        {1,
         typeid(Theme001),
         lineWell,
         "Sprites/blank_tile",
         {0, 0, 0, 1},
         "SPRITE",
         "Bundles/1/earth_tile",
         "BW_VORTEX",
         "",
         {-0.05f, 14, 0.1f},
         {5.05f, 14, 0.1f},
         {0, 0, 0, 1},
         "#911",
         "#888",
         {0, 0, 0, 1},
         {1, 0.949f, 0, 1}},
        {2,
         typeid(Theme002),
         plainWell,
         "Bundles/2/WellTile",
         {1, 1, 1, 1},
         "SPRITE",
         "Bundles/2/earth_tile",
         "SPRITE",
         "Bundles/2/void_tile",
         {-1, 14, 0.1f},
         {6, 14, 0.1f},
         base,
         "#00C3EC",
         "#ffffff88",
         {0.5f, 0.25f, 0, 1},
         {0.5f, 1, 0.7f, 1}},
        {4,
         typeid(Theme004),
         plainWell,
         "Bundles/4/WellTile",
         {1, 1, 1, 1},
         "SPRITE",
         "Bundles/4/Earth01",
         "SPRITE",
         "Bundles/4/Void01",
         {-1, 14, 0.1f},
         {6, 14, 0.1f},
         base,
         "#00C3EC",
         "#ffffff88",
         {0.58f, 0.349f, 0.286f, 1},
         {0, 0.725f, 0.663f, 1}},
        // Ids without a theme of their own play the default.
        {3,
         typeid(Theme000),
         plainWell,
         "Sprites/blank_tile",
         {0, 0, 0, 1},
         "DEFAULT",
         "",
         "DEFAULT",
         "",
         {-1, 14, 0.1f},
         {6, 14, 0.1f},
         base,
         "#00C3EC",
         "#ffffff88",
         {0.5f, 0.25f, 0, 1},
         {0.5f, 1, 0.7f, 1}},
        {5,
         typeid(Theme000),
         plainWell,
         "Sprites/blank_tile",
         {0, 0, 0, 1},
         "DEFAULT",
         "",
         "DEFAULT",
         "",
         {-1, 14, 0.1f},
         {6, 14, 0.1f},
         base,
         "#00C3EC",
         "#ffffff88",
         {0.5f, 0.25f, 0, 1},
         {0.5f, 1, 0.7f, 1}},
    };
    // The themes follow one another in the same world without a reset, so each case also checks
    // that the one before it was fully replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.id));
        AssetManager::UpdateTheme(c.id);
        Frames(1);
        Theme* theme = AssetManager::CurrentTheme();
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(typeid(*theme), c.type);
        EXPECT_EQ(theme->GameType(), "STANDARD");
        EXPECT_EQ(themeComponents(), 1);

        const auto tiles = wellTiles();
        ASSERT_EQ(tiles.size(), c.well.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const GameObject& tile = *tiles[i];
            const auto* renderer = tile.GetComponent<engine::SpriteRenderer>();
            EXPECT_EQ(spriteOf(tile), c.wellSprite);
            expectColor(renderer->color, c.wellColor, "well colour");
            EXPECT_EQ(tile.layer(), puzzle::BlockPairManager::kBlockLayer);
            const engine::Vec3 at = tile.transform().position();
            EXPECT_NEAR(at.x, c.well[i].position.x, 1e-4);
            EXPECT_NEAR(at.y, c.well[i].position.y, 1e-4);
            EXPECT_EQ(renderer->drawMode == engine::SpriteDrawMode::Tiled, c.well[i].tiled);
            // A tiled piece repeats its sprite over the renderer's own size, while a line is a
            // sprite stretched by its transform, so its size is found in the scale.
            const engine::Vec2 size = c.well[i].tiled ? renderer->size
                                                      : engine::Vec2{tile.transform().lossyScale().x,
                                                                     tile.transform().lossyScale().y};
            EXPECT_NEAR(size.x, c.well[i].size.x, 1e-4);
            EXPECT_NEAR(size.y, c.well[i].size.y, 1e-4);
        }

        const puzzle::BlockPairManager& pairs = *puzzle::BlockPairManager::instance;
        EXPECT_EQ(pairs.tileType, c.tileType);
        if (c.tileType == "SPRITE") {
            // Exactly one sprite: theme 2 comes after theme 1, so a list that was added to instead
            // of replaced would hold two.
            ASSERT_EQ(pairs.earthSprites.size(), 1u);
            EXPECT_EQ(pairs.earthSprites[0]->name, c.earthSprite);
        } else {
            expectColor(pairs.earthColor, c.earth, "earth block");
            expectColor(pairs.airColor, c.air, "air block");
        }
        EXPECT_EQ(pairs.diamondType, c.diamondType);
        if (c.diamondSprite.empty()) {
            EXPECT_TRUE(pairs.diamondSprites.empty());
        } else {
            ASSERT_EQ(pairs.diamondSprites.size(), 1u);
            EXPECT_EQ(pairs.diamondSprites[0]->name, c.diamondSprite);
        }
        // Over a plain well the previews stand above the walls, at x = -1 and 6. Theme 1 has no
        // thick walls and moves them inwards, to -0.05 and 5.05.
        EXPECT_NEAR(pairs.PreviewLeftBlockPosition.x, c.previewLeft.x, 1e-4);
        EXPECT_NEAR(pairs.PreviewRightBlockPosition.x, c.previewRight.x, 1e-4);
        EXPECT_NEAR(pairs.PreviewLeftBlockPosition.z, 0.1f, 1e-4);

        // Trails take the theme's element colours even when its blocks are drawn with sprites.
        expectColor(economy::ElementTrailManager::MaterialFor("earth").color, c.earth, "earth trail");
        expectColor(economy::ElementTrailManager::MaterialFor("air").color, c.air, "air trail");
        expectColor(ui::TextManager::fontColor(), c.textColor, "game text");
        EXPECT_EQ(ui::TextManager::HighlightColorString, c.highlight);
        EXPECT_EQ(ui::TextManager::InvalidColorString, c.invalid);
        const engine::UiText* score = ui::TextManager::GetText(puzzle::GameManager::kScoreTextKey);
        ASSERT_NE(score, nullptr);
        // Only theme 1 brings a font. Theme 2 follows it in the list, so this also shows that the
        // usual font is put back.
        EXPECT_EQ(score->font,
                  c.id == 1 ? "Bundles/1/Hyperspace_Bold" : std::string(ui::TextManager::FontPath));
    }
}

// Points and the chain banner are read over the well's backdrop (the front panel over either end
// of the back panel's gradient) and over blocks of every element: in every theme the fill stands
// out from its rim, and the fill or the rim stands out from each backdrop, by 4.5:1 at least.
TEST_F(ThemeTest, PointsAndTheChainBannerReadOverEveryTheme) {
    // Lays a translucent colour over an opaque one. In theme 0 the front panel is black at 0.2 and
    // the top of the gradient is 0.6 grey, which gives 0 * 0.2 + 0.6 * 0.8 = 0.48.
    auto over = [](Color top, Color under) {
        return Color(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                     top.b * top.a + under.b * (1 - top.a), 1);
    };
    puzzle::GameManager::StartNewGameFromMenu();
    Seconds(1);
    // Ids 3 and 5 are left out, as they play the default theme.
    for (int id : {0, 1, 2, 4}) {
        AssetManager::UpdateTheme(id);
        Frames(1);
        const auto* panel = shell::MainManager::backgroundPanel->GetComponent<engine::SpriteRenderer>();
        const Color front =
            shell::MainManager::foregroundPanel->GetComponent<engine::SpriteRenderer>()->color;
        const Theme* theme = AssetManager::instance->gameObject().GetComponent<Theme>();
        ASSERT_NE(theme, nullptr);
        // The gradient is checked at its two ends, since the colours between them are mixed from
        // these. The elements come straight from the theme, as the blocks may be drawn with
        // sprites.
        const std::pair<const char*, Color> backdrops[] = {
            {"well top", over(front, panel->material.GetColor("_ColorTip"))},
            {"well bottom", over(front, panel->material.GetColor("_ColorBase"))},
            {"air", theme->airColor},
            {"fire", theme->fireColor},
            {"water", theme->waterColor},
            {"earth", theme->earthColor},
            {"void", theme->voidColor},
        };
        economy::FloatingTextManager::SpawnFloatingPointsText(96, {2, 3});
        economy::FloatingTextManager::ShowChainBanner(3);
        const std::vector<engine::UiText*> points = economy::FloatingTextManager::ShowingPointsTexts();
        ASSERT_FALSE(points.empty());
        // Texts spawned under an earlier theme may still be showing after a single frame, so the
        // last of the list is taken as the new one.
        for (engine::UiText* text : {points.back(), economy::FloatingTextManager::ChainBanner()}) {
            const auto* rim = text->gameObject().GetComponent<engine::UiOutline>();
            ASSERT_TRUE(rim && rim->enabled()) << text->text();
            Color fill = text->color, edge = rim->effectColor;
            // Both colours are compared at full opacity, so how far a text has faded at this
            // moment plays no part.
            fill.a = edge.a = 1;
            const std::string what = "theme " + std::to_string(id) + ", " + text->text();
            EXPECT_GE(puzzle::ContrastRatio(fill, edge), 4.5f) << what;
            for (const auto& [name, backdrop] : backdrops)
                EXPECT_GE(
                    std::max(puzzle::ContrastRatio(fill, backdrop), puzzle::ContrastRatio(edge, backdrop)),
                    4.5f)
                    << what << " over " << name;
        }
    }
}

// The counters beside the well and the element totals take the theme's colours: a magenta fire
// block is counted in magenta.
TEST_F(ThemeTest, TheGamesCountersAndElementTotalsFollowTheTheme) {
    puzzle::GameManager::StartNewGameFromMenu();
    Seconds(1);
    // Begins with theme 1 and ends with the default, so the default colours have to be restored
    // and not just left alone.
    for (int id : {1, 4, 2, 0}) {
        AssetManager::UpdateTheme(id);
        Frames(1);
        // A new game starts after each switch, so the counters examined belong to a game begun
        // under this theme.
        puzzle::GameManager::StartNewGameFromMenu();
        Seconds(1);
        const Theme* theme = AssetManager::instance->gameObject().GetComponent<Theme>();
        ASSERT_NE(theme, nullptr);
        const std::pair<const char*, Color> elements[] = {{"air", theme->airColor},
                                                          {"fire", theme->fireColor},
                                                          {"water", theme->waterColor},
                                                          {"earth", theme->earthColor}};
        for (const auto& [name, color] : elements) {
            const std::string what = "theme " + std::to_string(id) + ", " + name;
            // Counters and icons are found by keys built from the element's name, such as
            // fireCountGame and fireIconGame. Void is not in the list above.
            engine::UiText* count = ui::TextManager::GetText(std::string(name) + "CountGame");
            engine::UiImage* icon = ui::ImageManager::GetImage(std::string(name) + "IconGame");
            ASSERT_TRUE(count && icon) << what;
            expectColor(count->color, color, what + " count");
            expectColor(icon->color, color, what + " icon");
        }
        economy::FloatingTextManager::SpawnFloatingElementText(3, 1, "fire", {2, 3});
        expectColor(economy::FloatingTextManager::ElementText(economy::FloatingElement::Fire)->color,
                    theme->fireColor, "theme " + std::to_string(id) + ", fire total");
    }
}

TEST_F(ThemeTest, PanelsTakeEachThemesColours) {
    // The three lambdas look the colours up on each call, so one set serves before and after every
    // switch.
    auto tip = [] {
        return shell::MainManager::backgroundPanel->GetComponent<engine::SpriteRenderer>()->material.GetColor(
            "_ColorTip");
    };
    auto base = [] {
        return shell::MainManager::backgroundPanel->GetComponent<engine::SpriteRenderer>()->material.GetColor(
            "_ColorBase");
    };
    auto front = [] {
        return shell::MainManager::foregroundPanel->GetComponent<engine::SpriteRenderer>()->color;
    };
    AssetManager::UpdateTheme(0);
    // No frame runs between the switch and these checks: UpdateTheme has to colour the panels
    // before it returns.
    expectColor(front(), {0, 0, 0, 0.2f}, "front");
    expectColor(tip(), {0.6f, 0.6f, 0.6f, 1}, "tip");
    expectColor(base(), {0.4f, 0.4f, 0.4f, 1}, "base");
    AssetManager::UpdateTheme(1);
    // Half-transparent white over a gradient that is white at both ends leaves the backdrop plain
    // white.
    expectColor(front(), {1, 1, 1, 0.5f}, "front");
    expectColor(tip(), {1, 1, 1, 1}, "tip");
    expectColor(base(), {1, 1, 1, 1}, "base");
    // These two share their panel colours. Theme 2 comes right after the white theme 1, so front,
    // tip and base all have to change.
    for (int id : {2, 4}) {
        AssetManager::UpdateTheme(id);
        expectColor(front(), {0, 0, 0, 0.2f}, "front");
        expectColor(tip(), {0.2f, 0.2f, 0.2f, 1}, "tip");
        expectColor(base(), {0, 0, 0, 1}, "base");
    }
}

TEST_F(ThemeTest, SwitchingLeavesNoPieceOrPictureOfTheOldThemeInTheScene) {
    // A game in play, so blocks and the preview show the theme.
    engine::Store::SetInt("high_score", 1);
    puzzle::GameManager::StartNewGameFromMenu();
    Seconds(1);
    // The order goes from tiles to thin lines and back, and meets themes 2 and 4 twice, so a theme
    // is also applied after it has been removed once.
    for (int id : {2, 4, 1, 0, 4, 2}) {
        AssetManager::UpdateTheme(id);
        Frames(1);
        const std::string folder = id == 1 || id == 2 || id == 4 ? "Bundles/" + std::to_string(id) + "/" : "";
        EXPECT_EQ(themeComponents(), 1);
        EXPECT_EQ(wellTiles().size(), id == 1 ? 4u : 3u);
        int drawnPictures = 0;
        for (const engine::Renderer* renderer : engine::World::Renderers()) {
            const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(renderer);
            if (!sprite || !sprite->sprite || !sprite->gameObject().activeInHierarchy()) continue;
            const std::string& name = sprite->sprite->name;
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the name begins with the prefix. Title screen objects are not part of this
            // check.
            if (name.rfind("Bundles/", 0) != 0 || sprite->gameObject().name().rfind("TitleScreen", 0) == 0)
                continue;
            EXPECT_EQ(name.rfind(folder, 0), 0u) << name << " drawn under theme " << id;
            ++drawnPictures;
        }
        // Without this the loop would also pass if none of the theme's pictures were drawn.
        if (!folder.empty()) {
            EXPECT_GT(drawnPictures, 0);
        }
    }
}

TEST_F(ThemeTest, FullThemesInstallTheirTrackAndTablePreviewsOnlyTheirRecording) {
    // Reduces a tempo table to its speeds, the form in which AudioManager keeps them.
    auto milestones = [](std::span<const TempoSegment> table) {
        std::vector<int> speeds;
        for (const TempoSegment& segment : table)
            speeds.push_back(segment.speed);
        return speeds;
    };
    AssetManager::UpdateTheme(2);
    EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/Lanternfall");
    EXPECT_EQ(AudioManager::speedMilestones, milestones(lanternfallTempoTable));
    // Theme 1 brings no music: theme 2's track and table stay.
    AssetManager::UpdateTheme(1);
    EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/Lanternfall");
    // The index of the last segment, not their number: theme 2's table has eleven, numbered 0 to
    // 10.
    EXPECT_EQ(AudioManager::maxAudioSegment, 10);
    AssetManager::UpdateTheme(4);
    EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/Hollowmere");
    EXPECT_EQ(AudioManager::speedMilestones, milestones(hollowmereTempoTable));
    AssetManager::UpdateTheme(0);
    EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/BlockGameTrack");
    EXPECT_EQ(AudioManager::speedMilestones, milestones(defaultTempoTable));

    struct Preview {
        int id;
        std::string recording;
    };
    for (const Preview& p :
         {Preview{0, "AudioTracks/BlockGameTrack_Preview"}, Preview{2, "AudioTracks/Lanternfall_Preview"},
          Preview{4, "AudioTracks/Hollowmere_Preview"}}) {
        // The second argument asks for a preview, which installs a recording of its own in place
        // of the full track.
        AssetManager::UpdateTheme(p.id, true);
        EXPECT_TRUE(AudioManager::isPreview) << p.id;
        EXPECT_EQ(AudioManager::trackClip->Name(), p.recording);
    }
    // The print theme's preview keeps whatever plays.
    AssetManager::UpdateTheme(1, true);
    EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/Hollowmere_Preview");
    // The next game installs the selected theme's track again.
    engine::Store::SetInt("current_skin", 4);
    engine::Store::SetInt("high_score", 1);
    puzzle::GameManager::StartNewGameFromMenu();
    EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/Hollowmere");
    EXPECT_FALSE(AudioManager::isPreview);
    Seconds(1);
    EXPECT_EQ(puzzle::GameManager::Progress().gameType, "STANDARD");
}

TEST_F(ThemeTest, ThePrintThemeMakesGameTextsBlackAlsoThoseMadeLater) {
    AssetManager::UpdateTheme(1);
    // The last argument tells game texts from menu texts. This one is made after the switch, so
    // the black must come from a colour kept for later texts and not only from recolouring those
    // already there.
    const engine::UiText* later = ui::TextManager::CreateText(
        "laterGameText", {0, 0}, {100, 50}, engine::TextAlignment::MiddleCenter, "CENTER", 30, false);
    expectColor(later->color, {0, 0, 0, 1}, "a game text made later");
    const engine::UiText* menu = ui::TextManager::CreateText(
        "laterMenuText", {0, 0}, {100, 50}, engine::TextAlignment::MiddleCenter, "CENTER", 30, true);
    expectColor(menu->color, ui::TextManager::menuFontColor(), "a menu text keeps the menu colour");
}

TEST_F(ThemeTest, StoreItemsComeWithLoginAndGoWithLogOut) {
    // A fresh world offers only the default theme; logging in adds the others.
    EXPECT_EQ(StoreManager::GetStoreItemIDs(), (std::vector<int>{0}));
    EXPECT_EQ(StoreManager::GetThemeData(0)["name"].AsString(), "Elemora Basic");
    online::LoginManager::HandleSuccessfulLogin(
        R"({"token":"t0k3n","name":"ann","name_formatted":"Ann","id":7,"guest":false})");
    EXPECT_EQ(StoreManager::GetStoreItemIDs(), (std::vector<int>{0, 2, 4}));
    // Every login adds them; none twice.
    StoreManager::AddBuiltInItems();
    // Item 2 is already in the store, so the call neither adds it again nor changes its name, as
    // the check of its data below shows.
    StoreManager::AddPurchasedItemToStore(2, "Another name", "", "");
    EXPECT_EQ(StoreManager::GetStoreItemIDs(), (std::vector<int>{0, 2, 4}));
    const engine::Json data = StoreManager::GetThemeData(2);
    EXPECT_EQ(data["name"].AsString(), "Dozuzuvuzad Iruduzurav");
    EXPECT_EQ(data["skin_credit"].AsString(), "Tamwick");
    EXPECT_FALSE(data["song_credit"].AsString().empty());
    EXPECT_EQ(StoreManager::GetThemeData(4)["song_credit"].AsString(), "Tamwick");
    // An unknown id gives data with an empty name instead of failing.
    EXPECT_EQ(StoreManager::GetThemeData(9)["name"].AsString(), "");
    shell::MainManager::LogOut();
    EXPECT_EQ(StoreManager::GetStoreItemIDs(), (std::vector<int>{0}));
}

TEST_F(ThemeTest, EachThemesTrackIsCutWhereItsTempoTableSaysAndItsRecordingHoldsThatMuch) {
    // Start and length are in seconds from the beginning of the track. A negative length marks a
    // last segment that has no end.
    struct Segment {
        int speed;
        double bpm, start, length;
    };
    struct Case {
        int id;
        std::vector<Segment> segments;
    };
    // Lengths follow from whole beats: in theme 2, 32 beats at 90 a minute last 32 * 60 / 90 =
    // 21.333 seconds, and the final 64 beats at 120 last 32. In theme 4, 64 beats at 94 last
    // 40.851. Each start is the sum of the lengths before it, so 21.333 + 21.333 puts the third
    // segment of theme 2 at 42.667, rounded from the exact values.
    const Case cases[] = {
        {2,
         {{0, 90, 0, 21.333},
          {5, 90, 21.333, 21.333},
          {5, 96, 42.667, 20},
          {10, 96, 62.667, 20},
          {10, 102, 82.667, 18.824},
          {15, 102, 101.490, 18.824},
          {15, 108, 120.314, 17.778},
          {20, 108, 138.092, 17.778},
          {20, 114, 155.869, 16.842},
          {25, 114, 172.711, 16.842},
          {25, 120, 189.553, 32}}},
        {4,
         {{0, 94, 0, 40.851},
          {8, 94, 40.851, 10.213},
          {10, 94, 51.064, 51.064},
          {15, 94, 102.128, 20.426},
          {15, 94, 122.553, 20.426},
          {20, 94, 142.979, 20.426},
          {25, 94, 163.404, 15.319},
          {25, 94, 178.723, 20.426},
          {30, 94, 199.149, 10.213},
          {30, 94, 209.362, 10.213},
          {32, 94, 219.574, 10.213},
          {34, 94, 229.787, 10.213},
          {36, 94, 240, -1}}}, // endless
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.id));
        AssetManager::UpdateTheme(c.id);
        // Stops the test on a different count, since the loop below uses one index for the
        // expected segments and for AudioManager's separate lists.
        ASSERT_EQ(AudioManager::clipSpans.size(), c.segments.size());
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            const Segment& want = c.segments[i];
            EXPECT_EQ(AudioManager::speedMilestones[i], want.speed) << i;
            EXPECT_NEAR(AudioManager::bpms[i], want.bpm, 1e-9) << i;
            // Times are written here to three decimals, hence the tolerance of a millisecond; the
            // tempo is a given number and has to match almost exactly.
            EXPECT_NEAR(AudioManager::clipSpans[i].start, want.start, 1e-3) << i;
            // An endless segment has no length to compare, so only its speed, tempo and start are
            // checked.
            if (want.length > 0) {
                EXPECT_NEAR(AudioManager::clipSpans[i].length, want.length, 1e-3) << i;
            }
        }
        // The recording holds every finite segment back to back (and, for an endless last one, a
        // stretch of it beyond).
        const Segment& last = c.segments.back();
        // For theme 2 this is 189.553 + 32 = 221.553 seconds; for theme 4 it is 240, where the
        // endless segment starts.
        const double finiteEnd = last.length > 0 ? last.start + last.length : last.start;
        // Together the two checks hold theme 2's recording to 221.553 seconds within a
        // millisecond, while theme 4's may run from 240 to 300. The second one keeps the wide
        // tolerance of 60 from letting a recording through that is too short.
        EXPECT_NEAR(AudioManager::trackClip->Length(), finiteEnd, last.length > 0 ? 1e-3 : 60);
        EXPECT_GE(AudioManager::trackClip->Length() + 1e-3, finiteEnd);
    }
}
