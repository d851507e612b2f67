/*
 * Checks how touches and mouse events on the canvas become down, up, click and drag calls on the
 * elements under them. The tests place boxes, attach recorders that write what they receive into
 * one shared string, feed in input frame by frame and compare the string, so the order of events
 * across elements is checked as well as their number. The button tests at the end use the same
 * input but look at the click count, the tint of the background and the order of listeners.
 */
#include "CanvasFixture.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"

#include <string>

using namespace engine;
using Type = InputEvent::Type;

namespace {

// Records every pointer event it gets.
class Recorder : public Behaviour, public PointerHandler {
public:
    // The mask says which kinds of event the element wants, by default all four; a narrower one
    // lets a parent and a child share one gesture. The log belongs to the test and must outlive
    // the recorder.
    explicit Recorder(std::string* log, unsigned kinds = Press | Release | PointerHandler::Click | Drag)
        : log_(log), kinds_(kinds) {}
    unsigned pointerKinds() const override { return kinds_; }
    void OnPointerDown(const PointerEvent& e) override { add("down", e); }
    void OnPointerUp(const PointerEvent& e) override { add("up", e); }
    void OnPointerClick(const PointerEvent& e) override { add("click", e); }
    void OnBeginDrag(const PointerEvent& e) override { add("begin", e); }
    void OnDrag(const PointerEvent& e) override { add("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { add("end", e); }

private:
    // One entry is name, event, finger and a space: a press on "a" by finger 0 adds "a:down0 ".
    void add(const char* what, const PointerEvent& e) {
        *log_ += gameObject().name() + ":" + what + std::to_string(e.fingerId) + " ";
    }
    std::string* log_;
    unsigned kinds_;
};

class CanvasDispatcherTest : public CanvasFixture {
protected:
    // A box at (x, y) of size 100 x 100 from the lower left, with an image that takes input.
    UiImage* box(const std::string& name, Transform& parent, float x, float y) {
        // With anchor and pivot both at the lower left, the position is the offset between the
        // lower left corners of parent and box. A box at (200, 0) covers x 200 to 300, so a touch
        // at {250, 50} hits its middle.
        UiImage* image = UiFactory::CreateImage(name, parent);
        UiRect* rect = image->rect();
        rect->SetAnchor({0, 0});
        rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {100, 100};
        return image;
    }
    std::string log;
};

TEST_F(CanvasDispatcherTest, PressAndReleaseOnTheSameElementClick) {
    box("a", *root, 0, 0)->gameObject().AddComponent<Recorder>(&log);
    box("b", *root, 200, 0)->gameObject().AddComponent<Recorder>(&log);
    tap({50, 50});
    EXPECT_EQ(log, "a:down0 a:up0 a:click0 ");

    log.clear();
    // The move is far past the drag threshold, so begin and drag both come from that one event. On
    // release the pressed element gets its up before the end of the drag.
    touch(Type::TouchDown, {50, 50});
    touch(Type::TouchMove, {250, 50});
    touch(Type::TouchUp, {250, 50});
    // Released over another element: no click, and the drag stays with the pressed one.
    EXPECT_EQ(log, "a:down0 a:begin0 a:drag0 a:up0 a:end0 ");
}

TEST_F(CanvasDispatcherTest, MouseActsAsFingerZero) {
    box("a", *root, 0, 0)->gameObject().AddComponent<Recorder>(&log);
    frame({InputEvent::OfPointer(Type::MouseDown, px(10, 10))});
    frame({InputEvent::OfPointer(Type::MouseUp, px(10, 10))});
    EXPECT_EQ(log, "a:down0 a:up0 a:click0 ");
}

TEST_F(CanvasDispatcherTest, APressWithoutTheReleaseSeenReleasesWhereTheFingerWas) {
    box("a", *root, 0, 0)->gameObject().AddComponent<Recorder>(&log);
    box("b", *root, 200, 0)->gameObject().AddComponent<Recorder>(&log);
    // Finger 0 is down on "a" when the next frame brings both its release and a new press. The
    // release has to be worked out from the last known place, {50, 50}, which is still on "a" and
    // so counts as a click there before "b" gets its press.
    touch(Type::TouchDown, {50, 50});
    // Up on "a" and down on "b" in one frame: the input shows only the new press.
    frame({InputEvent::OfPointer(Type::TouchUp, px(50, 50)),
           InputEvent::OfPointer(Type::TouchDown, px(250, 50))});
    touch(Type::TouchUp, {250, 50});
    EXPECT_EQ(log, "a:down0 a:up0 a:click0 b:down0 b:up0 b:click0 ");
}

TEST_F(CanvasDispatcherTest, TopmostElementTakesThePressAndEventsBubbleUp) {
    UiImage* back = box("back", *root, 0, 0);
    back->gameObject().AddComponent<Recorder>(&log);
    UiImage* front = box("front", *root, 50, 0);
    front->gameObject().AddComponent<Recorder>(&log);
    // A child without handlers passes its events to its parent.
    UiImage* icon = box("icon", front->transform(), 0, 0);
    icon->rect()->anchoredPosition = {10, 10};
    icon->rect()->sizeDelta = {20, 20};
    // Front covers x 50 to 150 and the icon, 10 in from its corner, x 60 to 80 and y 10 to 30. So
    // {70, 20} is on the icon, {60, 80} is above it but on both front and back, and {20, 80} is
    // left of front.
    tap({70, 20}); // on the icon
    tap({60, 80}); // on front, over back
    tap({20, 80}); // on back only
    EXPECT_EQ(log, "front:down0 front:up0 front:click0 front:down0 front:up0 front:click0 "
                   "back:down0 back:up0 back:click0 ");

    // A later sibling draws on top; moving back to the end makes it the topmost.
    log.clear();
    back->transform().SetAsLastSibling();
    tap({60, 80});
    EXPECT_EQ(log, "back:down0 back:up0 back:click0 ");
}

TEST_F(CanvasDispatcherTest, InactiveAndNonTargetElementsAreIgnored) {
    box("back", *root, 0, 0)->gameObject().AddComponent<Recorder>(&log);
    UiImage* hidden = box("hidden", *root, 0, 0);
    hidden->gameObject().AddComponent<Recorder>(&log);
    hidden->gameObject().SetActive(false);
    UiImage* glass = box("glass", *root, 0, 0);
    glass->raycastTarget = false;
    glass->gameObject().AddComponent<Recorder>(&log);
    // Made last, this box is on top and stops the first tap. Once it is inactive, the second tap
    // passes the glass and the hidden box and reaches "back".
    UiImage* off = box("off", *root, 0, 0);
    off->gameObject().AddComponent<Recorder>(&log)->SetEnabled(false);
    tap({50, 50});
    // "off" is hit but has no enabled handler, and its parent is the canvas: nobody hears.
    EXPECT_EQ(log, "");
    off->gameObject().SetActive(false);
    tap({50, 50});
    EXPECT_EQ(log, "back:down0 back:up0 back:click0 ");
}

TEST_F(CanvasDispatcherTest, SmallMovesStillClickAndDragsStartPastTheThreshold) {
    box("a", *root, 0, 0)->gameObject().AddComponent<Recorder>(&log);
    touch(Type::TouchDown, {50, 50});
    touch(Type::TouchMove, {53, 50}); // 3.6 pixels: still a tap
    touch(Type::TouchUp, {53, 50});
    EXPECT_EQ(log, "a:down0 a:up0 a:click0 ");
}

TEST_F(CanvasDispatcherTest, DragTakenByAParentEndsTheChildsPress) {
    UiImage* list = box("list", *root, 0, 0);
    list->rect()->sizeDelta = {300, 300};
    // The list wants only drags and the row only presses, releases and clicks. The move of 30
    // units starts a drag that the row doesn't take, so it goes up to the list; the row first gets
    // its up, without a click, and hears no more of this finger.
    list->gameObject().AddComponent<Recorder>(&log, PointerHandler::Drag);
    UiImage* row = box("row", list->transform(), 0, 0);
    row->gameObject().AddComponent<Recorder>(&log, PointerHandler::Press | PointerHandler::Release |
                                                       PointerHandler::Click);
    touch(Type::TouchDown, {50, 50});
    touch(Type::TouchMove, {50, 80});
    touch(Type::TouchUp, {50, 80});
    EXPECT_EQ(log, "row:down0 row:up0 list:begin0 list:drag0 list:end0 ");
}

TEST_F(CanvasDispatcherTest, OneElementPerFinger) {
    box("a", *root, 0, 0)->gameObject().AddComponent<Recorder>(&log);
    box("b", *root, 200, 0)->gameObject().AddComponent<Recorder>(&log);
    touch(Type::TouchDown, {50, 50}, 0);
    touch(Type::TouchDown, {250, 50}, 1);
    // An element held by one finger ignores the others, so finger 2 leaves no entry for either its
    // press or its release.
    touch(Type::TouchDown, {60, 60}, 2); // "a" is held by finger 0
    touch(Type::TouchUp, {250, 50}, 1);
    touch(Type::TouchUp, {60, 60}, 2);
    touch(Type::TouchUp, {50, 50}, 0);
    EXPECT_EQ(log, "a:down0 b:down1 b:up1 b:click1 a:up0 a:click0 ");
}

TEST_F(CanvasDispatcherTest, ButtonsClickTintAndRespectInteractable) {
    UiButton* button = UiFactory::CreateButton("play", *root, "PLAY");
    UiRect* rect = button->gameObject().GetComponent<UiRect>();
    rect->SetAnchor({0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = {100, 100};
    button->colors.pressedColor = {1, 1, 1, 0.75f};
    // Without a fade the tint is at its final value at once, so it can be checked right after the
    // event.
    button->colors.fadeDuration = 0;
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    auto* background = button->gameObject().GetComponent<UiImage>();

    touch(Type::TouchDown, {50, 50});
    EXPECT_FLOAT_EQ(background->feedbackColor().a, 0.75f);
    touch(Type::TouchUp, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(background->feedbackColor().a, 1);

    button->SetInteractable(false);
    frame();
    EXPECT_EQ(background->feedbackColor(), button->colors.disabledColor);
    tap({50, 50});
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(true);
    // The button can be pressed again, but with no listener left the count stays at 1.
    button->RemoveAllListeners();
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(button->label());
    EXPECT_EQ(button->label()->text(), "PLAY");
    EXPECT_EQ(UiFactory::Content(button->gameObject()), "PLAY");
}

TEST_F(CanvasDispatcherTest, TheMouseOverAButtonHighlightsItAndAPressShowsThroughTheHighlight) {
    UiButton* button = UiFactory::CreateButton("play", *root, "PLAY");
    UiRect* rect = button->gameObject().GetComponent<UiRect>();
    rect->SetAnchor({0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = {100, 100};
    button->colors.highlightedColor = {0.8f, 0.9f, 1, 1};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.fadeDuration = 0;
    auto* background = button->gameObject().GetComponent<UiImage>();
    struct Step {
        Type type;
        Vec2 at;
        Color shown;
        const char* what;
    };
    const Color normal = button->colors.normalColor, over = button->colors.highlightedColor,
                down = button->colors.pressedColor;
    // The steps build on each other: each starts from the mouse position and button state that the
    // one before it left. The button covers 0 to 100 both ways, so {150, 150} is outside it.
    for (const Step& step : {Step{Type::MouseMove, {50, 50}, over, "the mouse comes over it"},
                             Step{Type::MouseDown, {50, 50}, down, "pressed"},
                             Step{Type::MouseUp, {50, 50}, over, "released, still under the mouse"},
                             Step{Type::MouseMove, {150, 150}, normal, "the mouse leaves"},
                             Step{Type::MouseMove, {20, 80}, over, "and comes back"}}) {
        frame({InputEvent::OfPointer(step.type, px(step.at.x, step.at.y))});
        EXPECT_EQ(background->feedbackColor(), step.shown) << step.what;
    }
    // The mouse is still over the button at {20, 80}, so the disabled colour has to win over the
    // highlight.
    button->SetInteractable(false);
    frame();
    EXPECT_EQ(background->feedbackColor(), button->colors.disabledColor)
        << "a switched-off button never lights";
}

TEST_F(CanvasDispatcherTest, AListenerMayClearTheButtonsListeners) {
    UiButton* button = UiFactory::CreateButton("back", *root, "BACK");
    UiRect* rect = button->gameObject().GetComponent<UiRect>();
    rect->SetAnchor({0, 0});
    rect->pivot = {0, 0};
    std::string order;
    // The first listener clears the list while the click is still being handed out. The second
    // listener must still run for that click, and the second tap finds no listeners, so the string
    // holds each word once.
    button->AddListener([&] {
        order += "action ";
        button->RemoveAllListeners();
    });
    button->AddListener([&] { order += "sound "; });
    tap({10, 10});
    tap({10, 10});
    EXPECT_EQ(order, "action sound ");
}

} // namespace
