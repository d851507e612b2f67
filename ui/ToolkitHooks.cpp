#include "ui/ToolkitHooks.h"

#include <utility>

namespace ui {
namespace {
// Built on first use, so a hook call made during start-up finds an empty set.
ToolkitHooks& installed() {
    static ToolkitHooks hooks;
    return hooks;
}
// The panels' scale when nothing above says otherwise.
constexpr Vec3 kDefaultPanelSize{33, 15, 1};
} // namespace

void InstallToolkitHooks(ToolkitHooks hooks) {
    installed() = std::move(hooks);
}

const ToolkitHooks& Hooks() {
    return installed();
}

void PlayClickSound() {
    if (installed().playClickSound) installed().playClickSound();
}

void FlashGameText(std::string_view text, int size, Vec2 worldPosition) {
    if (installed().flashGameText) installed().flashGameText(text, size, worldPosition);
}

void FlashMenuText(std::string_view text, int size, Vec2 worldPosition) {
    if (installed().flashMenuText) installed().flashMenuText(text, size, worldPosition);
}

void FloatPoints(int amount, Vec2 worldPosition) {
    if (installed().floatPoints) installed().floatPoints(amount, worldPosition);
}

void ShowMenuMessage(std::string_view text) {
    if (installed().showMenuMessage) installed().showMenuMessage(text);
}

Vec3 PanelSize() {
    return installed().panelSize ? installed().panelSize() : kDefaultPanelSize;
}

bool MenuKeysTaken() {
    // With no hook the answer is false, which leaves the menu keys to the toolkit.
    return installed().menuKeysTaken && installed().menuKeysTaken();
}

bool BackKeyTaken() {
    return installed().backKeyTaken && installed().backKeyTaken();
}

} // namespace ui
