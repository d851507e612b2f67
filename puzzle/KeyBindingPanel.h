#pragma once
#include "engine/Input.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"

#include <array>
#include <optional>

namespace puzzle {

// The keyboard page of the controls screen: one row per action with its key; pressing a row's
// key button waits for the next key and binds it, unless another action already has it. Each
// change is stored and sent to the server as the bindings string.
class KeyBindingPanel {
public:
    void Open();
    void Close();
    bool IsOpen() const { return title_ != nullptr; }
    // Reads the keyboard while a row waits for its key.
    void Update();

    void clickRow(std::size_t action);
    std::optional<std::size_t> waitingRow() const { return waiting_; }
    // A row waits for its key, or took one in this frame: that key belongs to the binding.
    bool HoldsKeyboard() const;

private:
    void showKeys();
    void setStatus(std::string_view text);

    engine::UiText* title_ = nullptr;
    engine::UiText* status_ = nullptr;
    std::array<engine::UiText*, 6> labels_{};
    std::array<engine::UiButton*, 6> keys_{};
    // The gamepad's fixed buttons for each action, beside its key, under their own heading.
    engine::UiText* padHeading_ = nullptr;
    std::array<engine::UiText*, 6> padButtons_{};
    std::optional<std::size_t> waiting_;
    long keyTakenFrame_ = -1;
};

} // namespace puzzle
