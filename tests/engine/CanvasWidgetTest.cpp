/*
 * Drives the canvas widgets as a player would: pointer, key, text and wheel events go in through
 * frames, and the tests read back the widget's value and the rectangles of its parts. Widgets are
 * placed at round canvas coordinates, so expected positions can be worked out by hand. Setters are
 * often followed by an empty frame before the drawn parts are read. The scroll tests build on the
 * same fixture and add a view with content three times its height. Timing counts on each frame
 * lasting a sixtieth of a second.
 */
#include "CanvasFixture.h"
#include "engine/RunnerHooks.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiInputField.h"
#include "engine/UiScrollView.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"

#include <cmath>
#include <map>

using namespace engine;
using Type = InputEvent::Type;

namespace {

// Puts the rectangle's lower-left corner at position and makes size its full extent, both in
// canvas units. Tests take their tap points from these numbers: a field at (100, 100) sized 300 by
// 50 is hit at (150, 120).
void placeAt(UiRect* rect, Vec2 position, Vec2 size) {
    rect->SetAnchor({0, 0});
    rect->pivot = {0, 0};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
}

class CanvasWidgetTest : public CanvasFixture {
protected:
    // Fields made here share one spot, so a test with several of them alive moves the focus by
    // code or by key, not by tapping.
    UiInputField* field(InputContentType kind = InputContentType::Standard) {
        UiInputField* f = UiFactory::CreateInputField("nameField", *root, "Name");
        f->contentType = kind;
        placeAt(f->gameObject().GetComponent<UiRect>(), {100, 100}, {300, 50});
        return f;
    }
    void type(const std::string& text) { frame({InputEvent::OfText(text)}); }
    // Press and release take a frame each, so the key is held too briefly to start repeating and
    // one call makes one edit.
    void key(Key k) {
        frame({InputEvent::OfKey(Type::KeyDown, k)});
        frame({InputEvent::OfKey(Type::KeyUp, k)});
    }
};

TEST_F(CanvasWidgetTest, RunnerHooksFindVisibleWidgetsByKey) {
    UiInputField* f = field();
    UiButton* play = UiFactory::CreateButton("playButton", *root, "PLAY");
    placeAt(play->gameObject().GetComponent<UiRect>(), {500, 100}, {100, 50});
    std::map<std::string, GameObject*> keyed = {{"nameField", &f->gameObject()},
                                                {"playButton", &play->gameObject()}};
    // The lookup captures the local map by reference, so the hooks must be cleared before the test
    // returns.
    UiFactory::ConnectRunnerHooks([&](const std::string& key) -> GameObject* {
        auto it = keyed.find(key);
        return it == keyed.end() ? nullptr : it->second;
    });
    RunnerHooks& hooks = RunnerHooks::Get();
    auto centre = hooks.widgetCenter("playButton");
    ASSERT_TRUE(centre);
    // The centre is in screen pixels, not canvas units: x is 500 plus half of 100, times 1.2,
    // which gives 660.
    EXPECT_FLOAT_EQ(centre->x, 550 * 1.2f);
    EXPECT_FLOAT_EQ(centre->y, 125 * 1.2f);
    EXPECT_TRUE(hooks.typeText("nameField", "Ann"));
    // A button has no input field to type into, so the hook reports failure and the label stays as
    // it was.
    EXPECT_FALSE(hooks.typeText("playButton", "x"));
    EXPECT_EQ(hooks.text("nameField"), "Ann");
    EXPECT_EQ(hooks.text("playButton"), "PLAY");
    EXPECT_FALSE(hooks.text("missing"));
    // An inactive widget counts as not visible, even though the lookup still finds its object.
    play->gameObject().SetActive(false);
    EXPECT_FALSE(hooks.widgetCenter("playButton"));
    hooks = RunnerHooks{};
}

TEST_F(CanvasWidgetTest, InputFieldTakesTypingOnlyWhileFocused) {
    UiInputField* f = field();
    std::string ended;
    f->onEndEdit.push_back([&](const std::string& text) { ended = text; });
    // Nothing has focus yet, so this text is dropped and does not wait for the field to gain it.
    type("ignored");
    EXPECT_EQ(f->text(), "");
    tap({150, 120});
    ASSERT_TRUE(f->isFocused());
    EXPECT_EQ(UiInputField::Focused(), f);
    type("Ann");
    type("é!");
    EXPECT_EQ(f->text(), "Anné!");
    key(Key::Backspace);
    key(Key::Backspace); // removes the two-byte "é" whole
    EXPECT_EQ(f->text(), "Ann");
    EXPECT_TRUE(f->textComponent->showCaret);
    EXPECT_FALSE(f->placeholder->enabled());
    // Return ends the edit and hands the final text to the listeners; the typing after it has no
    // field to go to.
    key(Key::Return);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "Ann");
    type("more");
    EXPECT_EQ(f->text(), "Ann");
}

TEST_F(CanvasWidgetTest, AVeryLongEntryShowsTheCaretsNeighbourhood) {
    UiInputField* f = field();
    f->characterLimit = 0; // a field that takes any length still draws what is near the caret
    std::string name(9999, 'a');
    name += 'Z';
    f->SetText(name);
    f->ActivateInputField();
    frame();
    UiText* shown = f->textComponent.Get();
    ASSERT_EQ(f->text().size(), 10000u);
    // What is shown is short enough to draw, ends with the entry's end and has the caret at it.
    EXPECT_LE(shown->text().size(), 64u);
    EXPECT_EQ(shown->text().back(), 'Z');
    EXPECT_EQ(shown->caretIndex, static_cast<int>(shown->text().size()));
    CanvasRect drawn = shown->textRect(), box = shown->rect()->canvasRect();
    EXPECT_NEAR(drawn.x + drawn.w, box.x + box.w, 1); // the end stands at the box's right edge
    // The caret starts at 10000, behind the last character, so 5000 steps left put the typed bar
    // at index 5000.
    for (int i = 0; i < 5000; ++i)
        key(Key::LeftArrow);
    type("|");
    EXPECT_EQ(f->text()[5000], '|');
    EXPECT_NE(shown->text().find('|'), std::string::npos);
    // The window has moved along with the caret and still shows some text in front of it: the bar
    // is not among the first ten characters.
    EXPECT_EQ(shown->text().substr(0, 10), std::string(10, 'a'));
}

TEST_F(CanvasWidgetTest, TheCaretMovesAndEditsInPlace) {
    UiInputField* f = field();
    f->SetText("Anne");
    f->ActivateInputField();
    frame();
    EXPECT_EQ(f->textComponent->caretIndex, 4);
    // Two steps left put the caret between the two n's. The é goes in there, Delete takes the n
    // after it, and Backspace then removes the é itself.
    key(Key::LeftArrow);
    key(Key::LeftArrow);
    type("é");
    EXPECT_EQ(f->text(), "Anéne");
    key(Key::Delete);
    EXPECT_EQ(f->text(), "Anée");
    key(Key::Backspace);
    EXPECT_EQ(f->text(), "Ane");
    // Up jumps to the start of the entry and Down, further on, to its end.
    key(Key::UpArrow);
    key(Key::Backspace); // nothing before the start
    key(Key::Delete);
    EXPECT_EQ(f->text(), "ne");
    key(Key::DownArrow);
    type("!");
    EXPECT_EQ(f->text(), "ne!");
    EXPECT_EQ(f->textComponent->caretIndex, 3);
}

TEST_F(CanvasWidgetTest, AClickPlacesTheCaret) {
    UiInputField* f = field();
    f->SetText("abcdef");
    frame();
    // Click points are taken from the drawn text rather than the field's box, so they don't depend
    // on the font's widths or the field's padding.
    CanvasRect text = f->textComponent->textRect();
    tap({text.x + 1, 125}); // at the very start
    ASSERT_TRUE(f->isFocused());
    EXPECT_EQ(f->textComponent->caretIndex, 0);
    // Half the width of six letters falls close to the gap between c and d, which is caret index
    // 3.
    tap({text.x + text.w / 2, 125});
    EXPECT_EQ(f->textComponent->caretIndex, 3);
    tap({text.x + text.w + 50, 125}); // past the end
    EXPECT_EQ(f->textComponent->caretIndex, 6);
    type("!");
    EXPECT_EQ(f->text(), "abcdef!");
}

TEST_F(CanvasWidgetTest, HeldBackspaceKeepsDeleting) {
    UiInputField* f = field();
    f->SetText("abcdefghij");
    f->ActivateInputField();
    // The press deletes at once; only the repeats wait.
    frame({InputEvent::OfKey(Type::KeyDown, Key::Backspace)});
    EXPECT_EQ(f->text(), "abcdefghi");
    // 27 frames are 0.45 s.
    for (int i = 0; i < 27; ++i) // under half a second: no repeat yet
        frame();
    EXPECT_EQ(f->text(), "abcdefghi");
    // This brings the hold to about 0.65 s, with repeats due near 0.5, 0.55, 0.6 and 0.65 s. That
    // leaves about five of the nine letters; the range allows one either way for rounding at frame
    // boundaries.
    for (int i = 0; i < 12; ++i) // then one every 0.05 s
        frame();
    EXPECT_LE(f->text().size(), 6u);
    EXPECT_GE(f->text().size(), 4u);
    frame({InputEvent::OfKey(Type::KeyUp, Key::Backspace)});
    std::string kept = f->text();
    // A full second without the key would show any repeat that outlived the release.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(f->text(), kept);
}

TEST_F(CanvasWidgetTest, TabMovesToTheNextField) {
    UiInputField* name = field();
    UiInputField* email = field(InputContentType::EmailAddress);
    UiInputField* hidden = field();
    hidden->gameObject().SetActive(false);
    name->ActivateInputField();
    key(Key::Tab);
    EXPECT_FALSE(name->isFocused());
    EXPECT_TRUE(email->isFocused());
    key(Key::Tab); // the hidden one is skipped: back to the first
    EXPECT_TRUE(name->isFocused());
    type("a");
    EXPECT_EQ(name->text(), "a");
    EXPECT_EQ(email->text(), "");
}

TEST_F(CanvasWidgetTest, PressingElsewhereEndsTheEdit) {
    UiInputField* f = field();
    tap({150, 120});
    ASSERT_TRUE(f->isFocused());
    // Well outside the field, which ends at (400, 150), but still on the screen, whose canvas is
    // about 1067 by 600 units.
    tap({900, 500});
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(UiInputField::Focused(), nullptr);
}

TEST_F(CanvasWidgetTest, PlaceholderShowsWhileEmpty) {
    UiInputField* f = field();
    EXPECT_TRUE(f->placeholder->enabled());
    EXPECT_EQ(f->placeholder->text(), "Name");
    f->SetText("x");
    frame();
    EXPECT_FALSE(f->placeholder->enabled());
    f->SetText("");
    frame();
    EXPECT_TRUE(f->placeholder->enabled());
}

TEST_F(CanvasWidgetTest, KindsAndLimitShapeTheContent) {
    struct Case {
        InputContentType kind;
        int limit;
        const char* typed;
        const char* kept;
        const char* shown;
    } cases[] = {
        {InputContentType::Standard, 0, "a b\tc\n", "a bc", "a bc"},
        {InputContentType::Standard, 3, "abcdef", "abc", "abc"},
        {InputContentType::Standard, 2, "ééé", "éé", "éé"},
        {InputContentType::EmailAddress, 0, "ann..lee@x@y.com ", "ann.lee@xy.com", "ann.lee@xy.com"},
        {InputContentType::EmailAddress, 0, ".a+b@c", "a+b@c", "a+b@c"},
        {InputContentType::EmailAddress, 0, "a b,c;d", "abcd", "abcd"},
        {InputContentType::Password, 0, "secret", "secret", "\u2022\u2022\u2022\u2022\u2022\u2022"},
    };
    for (const Case& c : cases) {
        UiInputField* f = field(c.kind);
        f->characterLimit = c.limit;
        // Text set through the factory passes the same filter and limit as the field's kind asks
        // for, so it cannot put in characters the field refuses.
        EXPECT_TRUE(UiFactory::SetInputText(f->gameObject(), c.typed));
        frame();
        EXPECT_EQ(f->text(), c.kept) << c.typed;
        EXPECT_EQ(f->textComponent->text(), c.shown) << c.typed;
        // Content returns the real entry, so for a password it differs from the bullets drawn.
        EXPECT_EQ(UiFactory::Content(f->gameObject()), c.kept);
        GameObject::Destroy(&f->gameObject());
        World::FlushDestroyed();
    }
}

TEST_F(CanvasWidgetTest, AFieldTakesAtMostItsDefaultLimitSoItsLineCanBeDrawn) {
    // Ten thousand characters made a line too wide to draw: the field showed only its caret.
    UiInputField* f = field(InputContentType::Standard);
    ASSERT_EQ(f->characterLimit, UiInputField::kDefaultCharacterLimit);
    EXPECT_TRUE(UiFactory::SetInputText(f->gameObject(), std::string(10'000, 'w')));
    frame();
    EXPECT_EQ(f->text(), std::string(UiInputField::kDefaultCharacterLimit, 'w'));
    EXPECT_GT(f->textComponent->lineCount(), 0) << "something of it is drawn";
    GameObject::Destroy(&f->gameObject());
    World::FlushDestroyed();
}

TEST_F(CanvasWidgetTest, ALongEntryShowsItsEnd) {
    UiInputField* f = field();
    f->SetText("short");
    frame();
    EXPECT_EQ(f->textComponent->alignment, TextAlignment::MiddleLeft);
    // An entry too wide for the field switches to right alignment, which keeps its end in view and
    // lets the start run out on the left. Shortening it must switch the alignment back.
    f->SetText("a rather long name that will never fit in the field");
    frame();
    EXPECT_EQ(f->textComponent->alignment, TextAlignment::MiddleRight);
    CanvasRect text = f->textComponent->textRect(), box = f->textComponent->rect()->canvasRect();
    EXPECT_NEAR(text.x + text.w, box.x + box.w, 1);
    f->SetText("short");
    frame();
    EXPECT_EQ(f->textComponent->alignment, TextAlignment::MiddleLeft);
}

TEST_F(CanvasWidgetTest, NonInteractableFieldDoesNotFocus) {
    UiInputField* f = field();
    f->SetInteractable(false);
    tap({150, 120});
    EXPECT_FALSE(f->isFocused());
    // Without a focused field there is nothing to raise the touch keyboard for.
    EXPECT_FALSE(UiInputField::TouchKeyboardWanted());
}

TEST_F(CanvasWidgetTest, SliderMapsPointerToWholeValues) {
    UiSlider* s = UiFactory::CreateSlider("volume", *root);
    placeAt(s->gameObject().GetComponent<UiRect>(), {100, 100}, {200, 20});
    s->SetRange(0, 10);
    s->SetWholeNumbers(true);
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });

    touch(Type::TouchDown, {100 + 200 * 0.33f, 110}); // a third of the way: 3.3 -> 3
    EXPECT_FLOAT_EQ(s->value(), 3);
    // 0.76 of the range 0 to 10 is 7.6, which rounds up to 8.
    touch(Type::TouchMove, {100 + 200 * 0.76f, 110});
    EXPECT_FLOAT_EQ(s->value(), 8);
    touch(Type::TouchMove, {500, 110}); // past the end: clamped
    EXPECT_FLOAT_EQ(s->value(), 10);
    touch(Type::TouchUp, {500, 110});
    // One call for each change of value. The release at the same point changes nothing and adds
    // none.
    EXPECT_EQ(heard, (std::vector<float>{3, 8, 10}));
    EXPECT_NEAR(s->handleRect->canvasRect().center().x, 300, 1e-3f);

    s->SetValue(-4);
    EXPECT_FLOAT_EQ(s->value(), 0);
    // Values set by code are clamped and rounded like dragged ones, so 2.6 becomes 3. The fill
    // then covers 0.3 of 200 units, which is 60.
    s->SetValue(2.6f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
    EXPECT_NEAR(s->fillRect->canvasRect().w, 60, 1e-3f);
    heard.clear();
    s->SetValue(3); // no change, no call
    // This one does change the value, but silently.
    s->SetValueWithoutNotify(7);
    EXPECT_TRUE(heard.empty());
}

TEST_F(CanvasWidgetTest, VerticalAndReversedSliders) {
    UiSlider* s = UiFactory::CreateSlider("v", *root, true);
    placeAt(s->gameObject().GetComponent<UiRect>(), {100, 100}, {20, 200});
    touch(Type::TouchDown, {110, 150});
    // The press is 50 units up a 200-unit track, a quarter of the default range 0 to 1.
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    touch(Type::TouchUp, {110, 150});
    s->direction = SliderDirection::TopToBottom;
    frame();
    // The value is still 0.25, but it now counts from the top: 300 minus 50 is 250.
    EXPECT_NEAR(s->handleRect->canvasRect().center().y, 250, 1e-3f);
    touch(Type::TouchDown, {110, 120});
    // 20 units above the bottom is a tenth of the track, so measured from the top it is 0.9.
    EXPECT_NEAR(s->value(), 0.9f, 1e-4f);
    touch(Type::TouchUp, {110, 120});
}

// A widget holds references to its own child objects. Copying must point these at the copied
// children, or the copy would move the original's handle or scroll the original's content.
TEST_F(CanvasWidgetTest, CopiesOfWidgetsWorkOnTheirOwnParts) {
    UiSlider* original = UiFactory::CreateSlider("template", *root);
    placeAt(original->gameObject().GetComponent<UiRect>(), {100, 100}, {200, 20});
    GameObject* copyObject = GameObject::Copy(original->gameObject(), root);
    auto* copy = copyObject->GetComponent<UiSlider>();
    placeAt(copyObject->GetComponent<UiRect>(), {100, 300}, {200, 20});
    frame();
    ASSERT_TRUE(copy->handleRect);
    EXPECT_EQ(Canvas::Of(copy->handleRect->gameObject()), canvas);
    // The handle sits two levels below the slider, so its grandparent must be the copy.
    EXPECT_EQ(&copy->handleRect->transform().parent()->parent()->gameObject(), copyObject);
    // The copy lies at y 300 to 320, away from the original. A quarter of the way along it sets
    // 0.25 there and must leave the original at 0.
    tap({150, 310});
    EXPECT_NEAR(copy->value(), 0.25f, 1e-4f);
    EXPECT_EQ(original->value(), 0);

    UiScrollView* list = UiFactory::CreateScrollView("list", *root);
    auto* listCopy = GameObject::Copy(list->gameObject(), root)->GetComponent<UiScrollView>();
    frame();
    ASSERT_TRUE(listCopy->content);
    EXPECT_NE(listCopy->content.Get(), list->content.Get());
    EXPECT_EQ(listCopy->content->gameObject().name(), "Content");

    UiButton* button = UiFactory::CreateButton("b", *root, "B");
    auto* buttonCopy = GameObject::Copy(button->gameObject(), root)->GetComponent<UiButton>();
    frame();
    EXPECT_EQ(buttonCopy->targetGraphic.Get(), buttonCopy->gameObject().GetComponent<UiImage>());
}

// The view covers 100 to 400 on both axes and its content is 900 high, so there are 600 units to
// scroll.
class CanvasScrollTest : public CanvasWidgetTest {
protected:
    void SetUp() override {
        CanvasWidgetTest::SetUp();
        view = UiFactory::CreateScrollView("list", *root);
        placeAt(view->gameObject().GetComponent<UiRect>(), {100, 100}, {300, 300});
        view->content->sizeDelta = {0, 900}; // three screens of rows
    }
    // The content's upper edge: 400 at rest, higher once scrolled down the list, and below 400
    // only when pulled past the start.
    float top() { return view->content->canvasRect().y + view->content->canvasRect().h; }
    // Each step is one frame, so steps set the speed as well as the path: 100 units in 5 steps is
    // 20 per frame, or 1200 per second.
    void drag(float fromY, float toY, int steps) {
        touch(Type::TouchDown, {250, fromY});
        for (int i = 1; i <= steps; ++i)
            touch(Type::TouchMove, {250, fromY + (toY - fromY) * i / steps});
        touch(Type::TouchUp, {250, toY});
    }
    UiScrollView* view = nullptr;
};

TEST_F(CanvasScrollTest, DraggingScrollsAndInertiaCarriesOnThenStops) {
    EXPECT_FLOAT_EQ(top(), 400);
    drag(150, 250, 5);
    float afterDrag = top();
    EXPECT_NEAR(afterDrag, 500, 25);
    EXPECT_GT(view->velocity().y, 0);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_GT(top(), afterDrag + 5);
    // Ten seconds are enough for the speed to reach exactly zero, not just a small value, so the
    // position can then be compared exactly.
    for (int i = 0; i < 600; ++i)
        frame();
    EXPECT_EQ(view->velocity().y, 0);
    float rest = top();
    frame();
    EXPECT_EQ(top(), rest);
}

TEST_F(CanvasScrollTest, ClampedContentStopsAtTheEdges) {
    view->movementType = ScrollMovement::Clamped;
    drag(350, 150, 4); // pull down past the top
    EXPECT_FLOAT_EQ(top(), 400);
    // Each drag moves up to 280 units, so three add up to 840 and outrun the 600 available.
    drag(110, 390, 4);
    drag(110, 390, 4);
    drag(110, 390, 4);
    for (int i = 0; i < 300; ++i)
        frame();
    // Scrolled to the bottom: the content's lower edge on the view's.
    EXPECT_NEAR(view->content->canvasRect().y, 100, 1e-3f);
    EXPECT_NEAR(view->normalizedPosition().y, 0, 1e-4f);
    // Vertically 1 is the top of the list and 0 the bottom.
    view->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(top(), 400, 1e-3f);
}

TEST_F(CanvasScrollTest, ElasticContentStretchesAndSpringsBack) {
    drag(350, 150, 4); // pull down past the top by 200
    float stretched = 400 - top();
    EXPECT_GT(stretched, 10);
    // Past the edge the content follows the finger only in part, so it moves less than the 200
    // units dragged.
    EXPECT_LT(stretched, 200);
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_NEAR(top(), 400, 0.5f);
}

TEST_F(CanvasScrollTest, MaskClipsInputToTheViewport) {
    UiButton* row = UiFactory::CreateButton("row", view->content->transform(), "row");
    UiRect* r = row->gameObject().GetComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    // The row hangs from the content's top at 400, so it spans y 10 to 50. The tap at 30 would hit
    // it if the mask did not cut it off.
    r->anchoredPosition = {0, -350}; // below the viewport's bottom edge
    r->sizeDelta = {200, 40};
    int clicks = 0;
    row->AddListener([&] { ++clicks; });
    tap({250, 30});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(UiFactory::VisibleScreenRect(row->gameObject()));
    // Now it spans 260 to 300, inside the view.
    r->anchoredPosition = {0, -100};
    tap({250, 280});
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(UiFactory::VisibleScreenRect(row->gameObject()));
    // Dragging the list from a row scrolls it and does not click the row.
    drag(280, 330, 5);
    EXPECT_EQ(clicks, 1);
    // The finger moved 50 units; the bound of 30 leaves some slack.
    EXPECT_GT(top(), 430);
}

TEST_F(CanvasScrollTest, TheWheelScrollsTheViewUnderTheMouseAndStopsAtItsEdges) {
    UiButton* row = UiFactory::CreateButton("row", view->content->transform(), "row");
    UiRect* r = row->gameObject().GetComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->anchoredPosition = {0, -100};
    // The row is tall enough to lie under the mouse throughout, so the wheel has to reach the view
    // through a child that doesn't scroll.
    r->sizeDelta = {300, 900};
    // A wheel event carries its notches in position.y and not the mouse's place, so a mouse move
    // goes before it in the same frame.
    auto wheel = [&](Vec2 at, float notches) {
        InputEvent turn;
        turn.type = Type::Wheel;
        turn.position = {0, notches};
        frame({InputEvent::OfPointer(Type::MouseMove, px(at.x, at.y)), turn});
    };
    wheel({250, 250}, -2); // down: the content comes up to show what is below
    EXPECT_FLOAT_EQ(top(), 400 + 2 * UiScrollView::kWheelStep);
    // Five notches up exceed the two scrolled down. The wheel stops dead at the edge, though a
    // drag on a view with these defaults would stretch it.
    wheel({250, 250}, 5);
    EXPECT_FLOAT_EQ(top(), 400) << "stops at the top edge";
    wheel({250, 250}, -100);
    EXPECT_NEAR(view->content->canvasRect().y, 100, 1e-3f) << "stops at the bottom edge";
    // x 600 is beyond the view's right edge at 400, so the content stays at the bottom.
    wheel({600, 250}, 3);
    EXPECT_NEAR(view->content->canvasRect().y, 100, 1e-3f) << "the mouse is not over the view";
}

} // namespace
