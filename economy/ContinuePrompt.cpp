#include "economy/ContinuePrompt.h"

#include "engine/Gamepad.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UiText.h"
#include "puzzle/AccessibilityOptions.h"
#include "shell/MainManager.h"
#include "ui/TextManager.h"

#include <cmath>

namespace economy::ContinuePrompt {

namespace {
constexpr std::string_view kKey = "continuePromptText";
constexpr float kWidest = 560, kMargin = 30; // canvas units
constexpr double kPulsePeriod = 1.4;         // seconds
constexpr float kFaintest = 0.45f;
} // namespace

std::string_view TextFor(std::string_view platform, bool gamepadPlugged) {
    if (platform == "ANDROID" || platform == "IPHONE" || platform == "IPAD") return "Tap to continue";
    return gamepadPlugged ? "Press A or Enter to continue" : "Press Enter or click to continue";
}

bool Tapped() {
    using engine::Input;
    using engine::Key;
    // Alt+Enter switches full screen.
    const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
    if (Input::GetKeyDown(Key::Return) && !alt) return true;
    if (engine::Gamepad::GetButtonDown(engine::PadButton::A)) return true;
    // On a desktop the mouse is finger 0 too.
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

void Show() {
    // Low in the middle: under the well's results and clear of the element buttons at the sides.
    engine::UiText* text = ui::TextManager::CreateText(kKey, {0, 40}, {kWidest, 80},
                                                       engine::TextAlignment::MiddleCenter, "LC", 28, true);
    if (!text) return;
    // A narrow screen breaks the line in two rather than cutting it at the sides.
    ui::TextManager::FitToScreenWidth(text, kWidest, kMargin);
    text->SetText(TextFor(shell::MainManager::currentPlatform, engine::Gamepad::Count() > 0));
    text->color.a = PulseAlpha(engine::Time::time(), puzzle::AccessibilityOptions::ReducedFlashing());
}

float PulseAlpha(double seconds, bool still) {
    if (still) return 1;
    const double phase = std::cos(2 * 3.14159265358979 * seconds / kPulsePeriod);
    return kFaintest + (1 - kFaintest) * static_cast<float>(0.5 + 0.5 * phase);
}

void Hide() {
    ui::TextManager::DestroyAndPool(ui::TextManager::GetText(kKey));
}

} // namespace economy::ContinuePrompt
