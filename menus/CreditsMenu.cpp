/*
 * Puts the credits on screen and takes them off again. Show() builds a back button in a side
 * drawer and a scroll panel with two text blocks, the second placed by the measured height of the
 * first. Hide() pools the texts and the panel at once, but the drawer needs time to slide out, so
 * a routine pools it later. Old and new widgets share the same static pointers, so a Show() during
 * that wait has to finish the pooling first.
 */
#include "menus/CreditsMenu.h"

#include "engine/Canvas.h"
#include "menus/CreditsText.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/ScrollPanelManager.h"
#include "ui/TextManager.h"

#include <algorithm>

namespace menus {

using engine::TextAlignment;
using ui::ButtonManager;

namespace {
constexpr float kTextWidth = 800;
constexpr float kPanelLeft = 250;
constexpr float kPanelRightMargin = 30;
constexpr float kGap = 30;

// Takes top as a distance downwards and negates it, so 430 becomes y = -430. The height of 100 is
// provisional: the text must be set before preferredHeight() is read, and Show() stacks the next
// block by the height stored here.
engine::UiText* creditsBlock(std::string_view key, float top, float width, const std::string& content) {
    engine::UiText* text =
        ui::TextManager::CreateText(key, {0, -top}, {width, 100}, TextAlignment::UpperLeft, "UL", 24, true);
    text->SetText(content);
    text->rect()->sizeDelta.y = text->preferredHeight();
    return text;
}
} // namespace

void CreditsMenu::Awake() {
    instance = this;
}

void CreditsMenu::OnDestroy() {
    // If another instance has taken over in its Awake(), the shared pointers are that one's and
    // must stay.
    if (instance != this) return;
    instance = nullptr;
    backButton = nullptr;
    creditsText = licencesText = nullptr;
    creditsPanel = nullptr;
    leftDrawer = nullptr;
}

void CreditsMenu::Show() {
    if (!instance) return;
    CreditsMenu& self = *instance;
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolDrawer();
    }
    // The garden's earth screen uses these keys; the two are never open together.
    backButton = ButtonManager::CreateButton("flowerEarthMenuClose", "BACK", 25, -25, 200, 80, "BACK_BUTTON",
                                             24, "UL", true, clickBack);
    ui::CameraManager::FadeInScreen();
    // Right of the back button, to the right edge of the centred 16:9 frame; the panel's side code
    // takes no gutter inset, so it is added here.
    const float gutter = ui::TextManager::gutterOffset();
    const engine::Canvas* canvas = ui::TextManager::canvas();
    const float frameWidth = (canvas ? canvas->size().x : 1066.7f) - 2 * gutter;
    // Without a canvas or a gutter the frame is 1066.7 wide, which leaves 1066.7 - 250 - 30 =
    // 786.7. The cap of 800 takes effect once the frame is wider than 1080.
    const float panelWidth = std::min(kTextWidth, frameWidth - kPanelLeft - kPanelRightMargin);
    creditsPanel = ui::ScrollPanelManager::CreateScrollPanel(
        "creditsScrollPanel", gutter + kPanelLeft, -50, panelWidth, 530, engine::Color(0, 0, 0, 0), "UL");
    creditsText = creditsBlock("creditsText", 0, panelWidth, GameCreditsText());
    const float licencesTop = creditsText->rect()->sizeDelta.y + kGap;
    licencesText = creditsBlock("creditsLicencesText", licencesTop, panelWidth, LicenceCreditsText());
    if (creditsPanel) {
        creditsPanel->AddToPanel(creditsText, creditsText->rect()->sizeDelta.y);
        // The extent counts from the top of the first block: if that is 400 tall, this one starts
        // at 430, and a height of 900 gives 430 + 900 + 30 = 1360.
        creditsPanel->AddToPanel(licencesText, licencesTop + licencesText->rect()->sizeDelta.y + kGap);
    }
    leftDrawer = ui::DrawerManager::CreateDrawer("earthMenuLeftDrawer", {0, 0}, 150, 620,
                                                 engine::Color(0, 0, 0, 0), "LL", "HORIZONTAL");
    leftDrawer->AddChild(backButton);
    leftDrawer->Open();
}

void CreditsMenu::Hide() {
    // There is no separate flag here: creditsText being set is what marks the screen as shown.
    if (!instance || !creditsText) return;
    CreditsMenu& self = *instance;
    if (leftDrawer) leftDrawer->Close();
    if (creditsPanel) creditsPanel->ClearChildren();
    creditsText = ui::TextManager::DestroyAndPool(creditsText);
    licencesText = ui::TextManager::DestroyAndPool(licencesText);
    creditsPanel = ui::ScrollPanelManager::DestroyAndPool(creditsPanel);
    ui::CameraManager::FadeOutScreen();
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine CreditsMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolDrawer();
}

void CreditsMenu::poolDrawer() {
    backButton = ButtonManager::DestroyAndPool(backButton);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

void CreditsMenu::clickBack() {
    shell::MenuManager::ShowMenu("OPTIONS");
}

} // namespace menus
