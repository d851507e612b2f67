/*
 * Covers input fields, sliders and scroll panels, mostly for what happens when one is pooled and
 * taken again under another key. The reused object must keep its identity but lose its text, its
 * action and its children. The first tests share a booted widget world, while the scroll panel
 * test builds its own on a wide screen, because its width depends on the gutter.
 */
#include "WidgetFixture.h"

#include "engine/UiImage.h"
#include "ui/ButtonManager.h"
#include "ui/ScrollPanelManager.h"
#include "ui/SliderManager.h"

using ui::TextManager;

namespace {
class Fields : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        Boot();
    }
};
} // namespace

TEST_F(Fields, PooledFieldComesBackEmptyWithItsPlaceholder) {
    engine::UiInputField* field = TextManager::CreateInputField(
        "galleryNameField", "USERNAME", engine::InputContentType::Standard, 0, 50, 400, 60, "CENTER", true);
    // A sliced image stretches its middle and keeps its borders, so one sprite fits fields of any
    // size.
    EXPECT_EQ(field->gameObject().GetComponent<engine::UiImage>()->type, engine::ImageType::Sliced);
    EXPECT_NE(field->gameObject().GetComponent<engine::UiImage>()->sprite, nullptr);
    field->SetText("alice");
    EXPECT_EQ(TextManager::CreateInputField("galleryNameField", "OTHER", engine::InputContentType::Password,
                                            0, 0, 10, 10, "LL", false),
              field); // registered: unchanged
    EXPECT_EQ(field->text(), "alice");
    TextManager::DestroyAndPool(field);
    EXPECT_EQ(field->gameObject().name(), "PooledInputField");
    EXPECT_EQ(TextManager::GetInputField("galleryNameField"), nullptr);
    // A new key with different settings takes the pooled object. The typed "alice" must not show
    // up in the next field, which here is a password field.
    engine::UiInputField* again =
        TextManager::CreateInputField("galleryPasswordField", "PASSWORD", engine::InputContentType::Password,
                                      0, 0, 400, 60, "CENTER", false);
    EXPECT_EQ(again, field);
    EXPECT_EQ(again->text(), "");
    EXPECT_EQ(again->placeholder->text(), "PASSWORD");
    EXPECT_EQ(again->contentType, engine::InputContentType::Password);
    EXPECT_FALSE(again->interactable());
    // The placeholder is narrower than the field by 20: 400 - 20 = 380.
    EXPECT_FLOAT_EQ(again->placeholder->rect()->canvasRect().w, 380);
}

TEST_F(Fields, BlankStyleHasNoUnderlineAndALargeCentredEntry) {
    // This overload takes a style name after the content type; the calls above leave it out and
    // get the sliced background.
    engine::UiInputField* field = TextManager::CreateInputField(
        "codeField", "", engine::InputContentType::Standard, "BLANK", 0, 0, 300, 80, "CENTER", true);
    auto* background = field->gameObject().GetComponent<engine::UiImage>();
    EXPECT_EQ(background->sprite, nullptr);
    EXPECT_EQ(background->color, engine::Color::Clear());
    EXPECT_EQ(field->textComponent->fontSize, 40);
    EXPECT_EQ(field->textComponent->alignment, engine::TextAlignment::MiddleCenter);
}

TEST_F(Fields, SliderTakesWholeValuesAndRunsItsActionOnEveryChange) {
    int changes = 0;
    engine::UiSlider* slider = ui::SliderManager::CreateHorizontalSlider(
        "volumeSlider", 0, 0, 250, 25, "UC", [&] { ++changes; }, 0, 10, 4);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    // The starting value of 4 is set without running the action, so creating a slider has no side
    // effects for its owner.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(slider->gameObject().GetComponent<engine::UiRect>()->pivot,
              (engine::Vec2{0.5f, 0.5f})); // no "UC"
    // Values snap to whole numbers: 6.4 becomes 6. This change and the next one to 7 make two runs
    // of the action.
    slider->SetValue(6.4f);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    slider->SetValue(7);
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(slider->handleRect->transform().localScale().x, 4.5f);
    ui::SliderManager::DestroyAndPool(slider);
    engine::UiSlider* other =
        ui::SliderManager::CreateVerticalSlider("gemSlider", -95, 125, 15, 300, "LR", nullptr, 0, 100, 0);
    EXPECT_EQ(other, slider);
    other->SetValue(50);
    // The slider was created again with a null action, so setting 50 runs nothing, neither the old
    // lambda nor a new one.
    EXPECT_EQ(changes, 2); // the old action is gone
    EXPECT_EQ(other->direction, engine::SliderDirection::BottomToTop);
}

TEST(ScrollPanels, SidePanelReachesOverTheGutterAndHandsChildrenBack) {
    // There is no fixture here, so the test clears the world itself, at the start and again at the
    // end. The screen size is set before the managers are initialized, and TextManager goes first
    // because it holds the canvas the widgets are placed on.
    engine::World::Reset();
    engine::Store::OpenMemory();
    engine::Device::SetScreenSize(1200, 600);
    TextManager::Initialize();
    ui::ButtonManager::Initialize();
    ui::ScrollPanelManager::Initialize();
    ui::ScrollPanel* panel = ui::ScrollPanelManager::CreateScrollPanel("friendsPanel", 0, 0, 400, 300,
                                                                       engine::Color::White(), "UR");
    const engine::CanvasRect box = panel->gameObject().GetComponent<engine::UiRect>()->canvasRect();
    // The requested 400 grows by the gutter of 66.67, so that the panel reaches the screen edge on
    // a 2:1 screen.
    EXPECT_NEAR(box.w, 466.667f, 1e-2);
    EXPECT_NEAR(box.x + box.w, 1200, 1e-2); // touches the right screen edge
    // The content starts as high as the panel, which leaves nothing to scroll yet.
    EXPECT_FLOAT_EQ(panel->content()->sizeDelta.y, 300);

    engine::UiButton* row = ui::ButtonManager::CreateButton("friendRow", "BOB", -10, -130, 380, 100,
                                                            "DEFAULT", 24, "UR", true, nullptr);
    // Recorded before the row changes parent, to show that AddToPanel keeps the anchored position.
    // Rows can therefore be laid out as if on the canvas.
    const engine::Vec2 placed = row->gameObject().GetComponent<engine::UiRect>()->anchoredPosition;
    // The second argument is the content height this row needs. The content grows from 300 to 450
    // and ignores the later, smaller 200, so rows may be added in any order.
    panel->AddToPanel(row, 450);
    EXPECT_EQ(row->transform().parent(), panel->GetContentTransform());
    EXPECT_EQ(row->gameObject().GetComponent<engine::UiRect>()->anchoredPosition, placed);
    EXPECT_FLOAT_EQ(panel->content()->sizeDelta.y, 450);
    panel->AddToPanel(row, 200); // never shrinks
    EXPECT_FLOAT_EQ(panel->content()->sizeDelta.y, 450);

    EXPECT_EQ(ui::ScrollPanelManager::DestroyAndPool(panel), nullptr);
    // The row goes back to the canvas instead of into the pool with the panel, so whoever created
    // it still has to pool it.
    EXPECT_EQ(row->transform().parent(), &TextManager::GetCanvasObject()->transform());
    EXPECT_EQ(panel->gameObject().name(), "PooledScrollPanel");
    engine::World::Reset();
}
