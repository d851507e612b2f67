#pragma once
#include "engine/UiButton.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class UiText;

enum class InputContentType { Standard, EmailAddress, Password };

// A one-line text entry. A click focuses it; while focused it takes the frame's typed text
// (Input::inputString) at its caret; Backspace and Delete remove the character before or after
// the caret, the left and right arrows move it (up and down: to the start and the end), Tab
// moves on (through `tabMoves` when it is set, else to the next field of the canvas), Return ends
// the edit and sends the form (`onSubmit`), and Escape ends the edit, as does a press anywhere
// else. E-mail fields take only what an address may hold; password fields show a dot per
// character. The placeholder shows while the field is empty.
class UiInputField : public Cloneable<UiInputField, Behaviour>, public PointerHandler {
public:
    static constexpr char PasswordDot[] = "\u2022";

    InputContentType contentType = InputContentType::Standard;
    // Characters; 0 for none. A one-line field never needs more than this by default, and a line
    // far longer than the field would be too wide to draw.
    static constexpr int kDefaultCharacterLimit = 128;
    int characterLimit = kDefaultCharacterLimit;
    Weak<UiText> textComponent, placeholder;
    Weak<UiGraphic> targetGraphic;
    ColorBlock colors;

    UiInputField() = default;
    // A copy's links point at the copy's own parts where the original's pointed at its own.
    UiInputField(const UiInputField& other);
    UiInputField& operator=(const UiInputField&) = delete;

    const std::string& text() const { return text_; }
    // Replaces the content as typing it would: the kind's rules and the limit apply.
    void SetText(std::string_view text);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // The focused field, or null.
    static UiInputField* Focused();
    // Whether a touch keyboard should be on screen: a field is focused on a touch platform
    // ("ANDROID", "IPHONE").
    static bool TouchKeyboardWanted();

    // Called with the new content on every change, and when an edit ends.
    std::vector<std::function<void(const std::string&)>> onValueChanged, onEndEdit;
    // Called after Return has ended the edit: the form the field belongs to is sent.
    std::vector<std::function<void()>> onSubmit;
    // Where Tab (Shift+Tab: backwards) leads from a field that takes typing; answers whether it
    // moved. Menus set it so that Tab reaches their buttons too.
    static inline std::function<bool(bool backwards)> tabMoves;
    // The frame in which a field last took Return, Escape or Tab as its own: the menus leave
    // those keys alone in that frame.
    static long KeysTakenFrame() { return keysTakenFrame; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    unsigned pointerKinds() const override { return Press | Release | PointerHandler::Click; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    size_t byteOf(int index) const;
    bool accepts(uint32_t codepoint, size_t at) const;
    void insert(std::string_view typed);
    void erase(int index);
    void changed();
    void refresh();
    void focusNext();
    canvas::CopiedLinks links_;
    std::string text_;
    int caret_ = 0; // code points before the caret
    std::string shown_;
    bool interactable_ = true, focused_ = false, pressed_ = false;
    long focusedFrame_ = -1;
    double backspaceRepeatAt_ = 0;
    int shownState_ = -1;
    // A long entry shows its end: the text's alignment moves to the right while it overflows.
    int baseAlignment_ = -1, shownAlignment_ = -1;
    bool overflowing_ = false;
    std::string measured_;
    void keepEndInView(UiText& entry);
    // Code points shown of a longer entry, and how many of them stand after the caret.
    static constexpr size_t ShownCharacters = 64, ShownAfterCaret = 8;
    int windowStart_ = 0; // code points of the entry before the shown stretch
    static inline long keysTakenFrame = -1;
};

} // namespace engine
