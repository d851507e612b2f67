/*
 * Follows text widgets through their life in TextManager: created under a key, found again by it,
 * pooled, and handed out anew under another key. Further tests cover the theme colour, which
 * treats game and menu texts differently, and the anchor codes that place a widget on the canvas.
 * Most use the booted fixture; the gutter test builds its own world for each screen size.
 */
#include "WidgetFixture.h"

using engine::TextAlignment;
using ui::TextManager;

namespace {
class Texts : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        Boot();
    }
    // Fixes what the tests don't vary: y is 0, the box 200 by 40, the size 30. The code is the
    // two-letter anchor.
    static engine::UiText* Make(const char* key, float x = 0, bool isMenu = false, const char* code = "LL") {
        return TextManager::CreateText(key, {x, 0}, {200, 40}, TextAlignment::MiddleLeft, code, 30, isMenu);
    }
};
} // namespace

TEST_F(Texts, RegisteredKeyComesBackUnchangedUntilPooled) {
    engine::UiText* first = Make("sampleText", 10);
    first->SetText("120");
    // The key is still registered, so the new x of 300 is ignored and the box stays at 10 with its
    // old string.
    engine::UiText* again = Make("sampleText", 300);
    EXPECT_EQ(again, first);
    EXPECT_FLOAT_EQ(Box(again).x, 10);
    EXPECT_EQ(again->text(), "120");

    EXPECT_EQ(TextManager::DestroyAndPool(first), nullptr);
    EXPECT_EQ(TextManager::GetText("sampleText"), nullptr);
    EXPECT_EQ(first->gameObject().name(), "PooledText");
    EXPECT_FALSE(first->gameObject().activeSelf());
    // Pooling also wipes the string, so the next owner of the object doesn't start with "120".
    EXPECT_EQ(first->text(), "");

    engine::UiText* reused = Make("sampleText", 300);
    EXPECT_EQ(reused, first); // the pooled object comes back
    EXPECT_TRUE(reused->gameObject().activeSelf());
    EXPECT_EQ(reused->gameObject().name(), "sampleText");
    EXPECT_FLOAT_EQ(Box(reused).x, 300);
    EXPECT_EQ(reused->verticalOverflow, engine::VerticalOverflow::Overflow);
}

TEST_F(Texts, PoolIsReusedOldestFirst) {
    engine::UiText* a = Make("a");
    engine::UiText* b = Make("b");
    engine::UiText* c = Make("c");
    // The pool now holds c, then a, although a was created first: the time of pooling decides the
    // order. So "d" gets c, "e" gets a, and "f" needs a new object because b is still registered.
    TextManager::DestroyAndPool(c);
    TextManager::DestroyAndPool(a);
    TextManager::DestroyAndPool(a); // pooling twice changes nothing
    EXPECT_EQ(TextManager::PooledTextCount(), 2u);
    EXPECT_EQ(Make("d"), c);
    EXPECT_EQ(Make("e"), a);
    engine::UiText* f = Make("f");
    EXPECT_NE(f, a);
    EXPECT_NE(f, b);
    EXPECT_NE(f, c);
    EXPECT_EQ(TextManager::DestroyAndPool(static_cast<engine::UiText*>(nullptr)), nullptr);
}

TEST_F(Texts, ThemeColourReachesGameTextsButNotMenuTexts) {
    engine::UiText* game = Make("gameText", 0, false);
    engine::UiText* menu = Make("menuText", 0, true);
    // A change recolours the existing game texts and also sets the colour that later game texts
    // start with; menu texts keep white in both cases.
    TextManager::ChangeFontColor(engine::Color::Black());
    EXPECT_EQ(game->color, engine::Color::Black());
    EXPECT_EQ(menu->color, engine::Color::White());
    EXPECT_EQ(Make("laterMenu", 0, true)->color, engine::Color::White());
    EXPECT_EQ(Make("laterGame", 0, false)->color, engine::Color::Black());
    EXPECT_EQ(TextManager::GetFontColorString(), "#000");
    // This colours the text once but leaves its menu flag, which is why the change to white below
    // passes it by.
    TextManager::SetTextToGameColor("menuText");
    EXPECT_EQ(menu->color, engine::Color::Black());
    TextManager::ChangeFontColor(engine::Color::White());
    EXPECT_EQ(menu->color, engine::Color::Black()); // still flagged as a menu text
    EXPECT_EQ(TextManager::GetFontColorString(), "#fff");
}

TEST_F(Texts, UnknownAnchorCodesCentreTheWidget) {
    engine::UiText* lower = Make("lower", 0, false, "ll");
    const engine::CanvasRect box = Box(lower);
    // Codes are case-sensitive, so "ll" is unknown. The canvas is 600 units high and 600 * 1280 /
    // 720 = 1066.667 wide, which puts the centre at 533.33, 300.
    EXPECT_NEAR(box.center().x, 1066.667f / 2, 0.01f);
    EXPECT_NEAR(box.center().y, 300, 0.01f);
}

TEST(TextGutter, WideScreenKeepsSideWidgetsInsideTheFrame) {
    struct Case {
        int w, h;
        // Up to 16:9 the edge is 0. Beyond that it is half of what exceeds a 16:9 canvas of
        // 1066.667 units: 1200x600 gives a canvas 1200 wide, and (1200 - 1066.667) / 2 = 66.667.
        float leftEdge;
    } cases[] = {
        {1280, 720, 0}, {1024, 768, 0}, {720, 1280, 0}, {1200, 600, 66.6667f}, {2560, 1080, 177.778f}};
    for (const Case& c : cases) {
        // The same three keys return in each case, and a key still registered would hand back the
        // previous case's widget in its old place.
        engine::World::Reset();
        engine::Store::OpenMemory();
        engine::Device::SetScreenSize(c.w, c.h);
        TextManager::Initialize();
        engine::UiText* left =
            TextManager::CreateText("left", {0, 0}, {100, 30}, TextAlignment::MiddleLeft, "LL", 20, true);
        engine::UiText* right =
            TextManager::CreateText("right", {0, 0}, {100, 30}, TextAlignment::MiddleLeft, "UR", 20, true);
        engine::UiText* centre =
            TextManager::CreateText("centre", {0, 0}, {100, 30}, TextAlignment::MiddleLeft, "LC", 20, true);
        const float canvasWidth = 600.0f * c.w / c.h;
        const auto rect = [](engine::UiText* t) { return t->rect()->canvasRect(); };
        EXPECT_NEAR(rect(left).x, c.leftEdge, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(rect(right).x + 100, canvasWidth - c.leftEdge, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(rect(centre).center().x, canvasWidth / 2, 0.01f) << c.w << "x" << c.h;
    }
    // No fixture cleans up after this test, so it empties the world itself.
    engine::World::Reset();
}

TEST_F(Texts, AKeyWhoseObjectWasDestroyedGetsANewWidget) {
    engine::UiText* doomed = Make("doomedText", 10);
    engine::GameObject::Destroy(&doomed->gameObject());
    // The test lets a frame pass after Destroy before it looks the key up again.
    Frames(1);
    EXPECT_EQ(TextManager::GetText("doomedText"), nullptr);
    engine::UiText* fresh = Make("doomedText", 40);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FLOAT_EQ(Box(fresh).x, 40);
}
