/*
 * Shows six rows of actions with their keys and rebinds one key at a time. A row click stores its
 * index in waiting_; Update then takes the next bindable key, refuses it if another action has it,
 * and otherwise passes it to ControlsManager and has the preferences updated. The key labels are
 * redrawn from ControlsManager's bindings, so the panel keeps no copy of them. A non-null title_
 * is what marks the page as open, and the other methods rely on it.
 */
#include "puzzle/KeyBindingPanel.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "online/PreferenceManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/GamepadBindings.h"
#include "puzzle/KeyBindingRules.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

#include <string>

namespace puzzle {

using engine::TextAlignment;
using ui::ButtonManager;
using ui::TextManager;

namespace {
// Rows run downwards from here: action 0 sits at 170 and action 5 at 170 - 5 * 52 = -90, which
// leaves room for the status line at -150.
constexpr float kFirstRowY = 170;
constexpr float kRowStep = 52;

std::string rowKey(std::string_view base, std::size_t action) {
    return std::string(base) + std::to_string(action);
}
} // namespace

void KeyBindingPanel::Open() {
    if (IsOpen()) return;
    title_ = TextManager::CreateText("keyBindingTitle", {0, 245}, {500, 60}, TextAlignment::MiddleCenter,
                                     "CENTER", 40, true);
    title_->SetText("KEYBOARD");
    for (std::size_t action = 0; action < labels_.size(); ++action) {
        const float y = kFirstRowY - kRowStep * static_cast<float>(action);
        labels_[action] = TextManager::CreateText(rowKey("keyBindingLabel", action), {-215, y}, {320, 50},
                                                  TextAlignment::MiddleRight, "CENTER", 24, true);
        labels_[action]->SetText(kKeyActionNames[action]);
        // The button starts with an empty text, which showKeys fills in below by looking it up
        // under the same row key. The callback holds this panel's address, so the panel must not
        // move or die while its buttons can be clicked.
        keys_[action] =
            ButtonManager::CreateButton(rowKey("keyBindingKey", action), "", 75, y, 220, 46, "ROUNDED", 22,
                                        "CENTER", true, [this, action] { clickRow(action); });
        padButtons_[action] = TextManager::CreateText(rowKey("keyBindingPad", action), {300, y}, {200, 50},
                                                      TextAlignment::MiddleLeft, "CENTER", 20, true);
        padButtons_[action]->SetText(GamepadButtonsText(kGamepadActionCommands[action]));
    }
    padHeading_ = TextManager::CreateText("keyBindingPadHeading", {300, kFirstRowY + 40}, {200, 30},
                                          TextAlignment::MiddleLeft, "CENTER", 18, true);
    padHeading_->SetText("GAMEPAD");
    status_ = TextManager::CreateText("keyBindingStatus", {0, -150}, {800, 60}, TextAlignment::MiddleCenter,
                                      "CENTER", 24, true);
    waiting_.reset();
    showKeys();
    setStatus("Press a key's button, then the new key");
}

// The pending row has to go as well: HoldsKeyboard looks at waiting_ and not at IsOpen, so a row
// left waiting would keep the keyboard claimed after the page is gone.
void KeyBindingPanel::Close() {
    if (!IsOpen()) return;
    waiting_.reset();
    title_ = TextManager::DestroyAndPool(title_);
    status_ = TextManager::DestroyAndPool(status_);
    for (engine::UiText*& label : labels_)
        label = TextManager::DestroyAndPool(label);
    for (engine::UiButton*& key : keys_)
        key = ButtonManager::DestroyAndPool(key);
    for (engine::UiText*& pad : padButtons_)
        pad = TextManager::DestroyAndPool(pad);
    padHeading_ = TextManager::DestroyAndPool(padHeading_);
}

// Call this after each change to waiting_ or to the bindings, since nothing else refreshes the row
// labels.
void KeyBindingPanel::showKeys() {
    const KeyBindingSet bindings = ControlsManager::Bindings();
    for (std::size_t action = 0; action < keys_.size(); ++action) {
        engine::UiText* label = ButtonManager::GetButtonText(rowKey("keyBindingKey", action));
        if (!label) continue;
        // An empty waiting_ compares unequal to every index, so with no row pending all rows show
        // their keys.
        label->SetText(waiting_ == action ? std::string("PRESS A KEY") : KeyDisplayName(bindings[action]));
    }
}

void KeyBindingPanel::setStatus(std::string_view text) {
    if (status_) status_->SetText(text);
}

// Clicking a second row while one waits simply moves the wait; the redraw gives the first row its
// key back.
void KeyBindingPanel::clickRow(std::size_t action) {
    if (!IsOpen() || action >= keys_.size()) return;
    waiting_ = action;
    showKeys();
    setStatus("Press the key for " + std::string(kKeyActionNames[action]) + " (Escape keeps it)");
}

bool KeyBindingPanel::HoldsKeyboard() const {
    // Update clears waiting_ in the very frame the key goes down, while GetKeyDown still reports
    // that key. The frame number keeps the claim up until the frame ends, so the new key does not
    // also act as a control.
    return waiting_.has_value() || keyTakenFrame_ == engine::Time::frameCount();
}

void KeyBindingPanel::Update() {
    if (!IsOpen() || !waiting_) return;
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Escape)) {
        keyTakenFrame_ = engine::Time::frameCount();
        waiting_.reset();
        showKeys();
        setStatus("Binding kept");
        return;
    }
    // None and Count are markers at the ends of the enum, hence the open range. If two keys go
    // down in one frame, the one with the lower enum value is taken.
    for (int k = static_cast<int>(Key::None) + 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (!Input::GetKeyDown(key) || !CanBindKey(key)) continue;
        const std::size_t action = *waiting_;
        keyTakenFrame_ = engine::Time::frameCount();
        // The wait ends before the clash test, so a refused key also closes it and the row must be
        // clicked again to retry.
        waiting_.reset();
        if (const auto other = ActionBoundTo(ControlsManager::Bindings(), action, key)) {
            const std::string message = DuplicateKeyMessage(key, *other);
            engine::Log("KEY REFUSED: " + message);
            setStatus(message);
            showKeys();
            return;
        }
        ControlsManager::SetBinding(action, key);
        // Stored by name, and sent to the server when the bindings string changed.
        online::PreferenceManager::UpdatePrefs();
        ControlsManager::UpdateControls();
        engine::Log("KEY BOUND: " + std::string(kKeyActionNames[action]) + " " +
                    std::string(engine::KeyName(key)));
        setStatus(std::string(kKeyActionNames[action]) + " is now " + KeyDisplayName(key));
        showKeys();
        return;
    }
}

} // namespace puzzle
