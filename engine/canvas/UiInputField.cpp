/*
 * A text entry that edits a UTF-8 string from polled keys and shows it through a linked text. The
 * caret counts code points, while the string is edited by byte offset, so byteOf converts between
 * them. One field at a time holds the focus, and only it reads keys in Update; edits go through
 * insert and erase, listeners hear of changes, and refresh then brings text, hint and tint up to
 * date. Typed and assigned text pass the same filter and limit.
 */
#include "engine/UiInputField.h"

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UiText.h"
#include "engine/canvas/Focus.h"
#include "engine/canvas/Utf8.h"
#include "engine/platform/TextInput.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {
// Shared by all fields. Losing the focus and being destroyed both clear it, so it does not outlast
// the field it points to.
UiInputField* focusedField = nullptr;

bool touchPlatform() {
    const std::string& platform = Device::Platform();
    return platform == "ANDROID" || platform == "IPHONE";
}

void showTouchKeyboard(bool show) {
    // Desktop windows send text events all the time; only touch platforms open a keyboard.
    if (touchPlatform()) platform::ShowTextInput(show);
}

// The press deletes one character, the next goes half a second later, then up to 20 a second, at
// most one per frame.
constexpr double BackspaceRepeatDelay = 0.5, BackspaceRepeatInterval = 0.05;
constexpr std::string_view EmailSpecials = "!#$%&'*+-/=?^_`{|}~";
} // namespace

namespace canvas {
// Climbs from the hit object to the root: a press on the field or on anything inside it keeps the
// focus, and a press elsewhere or on nothing ends the edit.
void PointerWentDown(GameObject* hit) {
    UiInputField* field = focusedField;
    if (!field) return;
    for (GameObject* object = hit; object;
         object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr)
        if (object == &field->gameObject()) return;
    field->DeactivateInputField();
}
} // namespace canvas

// Focus is not copied, because focusedField still points at the source; two fields believing they
// are focused would both take the keys.
UiInputField::UiInputField(const UiInputField& other)
    : Cloneable<UiInputField, Behaviour>(other), PointerHandler(other), contentType(other.contentType),
      characterLimit(other.characterLimit), textComponent(other.textComponent),
      placeholder(other.placeholder), targetGraphic(other.targetGraphic), colors(other.colors),
      onValueChanged(other.onValueChanged), onEndEdit(other.onEndEdit), text_(other.text_),
      interactable_(other.interactable_) {
    links_.Carry(other.gameObject(), textComponent);
    links_.Carry(other.gameObject(), placeholder);
    links_.Carry(other.gameObject(), targetGraphic);
}

UiInputField* UiInputField::Focused() {
    return focusedField;
}

bool UiInputField::TouchKeyboardWanted() {
    return focusedField && touchPlatform();
}

void UiInputField::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<UiGraphic>();
}

void UiInputField::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) DeactivateInputField();
}

// Byte offset of the code point with this index (the end when past it).
size_t UiInputField::byteOf(int index) const {
    // For "aéb", index 1 gives byte 1 and index 2 gives byte 3, since é takes two bytes.
    size_t i = 0;
    for (int k = 0; k < index && i < text_.size(); ++k)
        canvas::NextCodepoint(text_, i);
    return i;
}

// Judges one code point for insertion at byte offset at. Comparing neighbouring bytes works for
// the dot because an ASCII byte cannot occur inside a longer UTF-8 sequence. In "a.b" a dot is
// refused at offsets 0, 1 and 2 but accepted at 3.
bool UiInputField::accepts(uint32_t cp, size_t at) const {
    // Control characters are dropped for every content type, so line breaks and tabs cannot get
    // into the text.
    if (cp < 0x20 || cp == 0x7F) return false;
    if (contentType != InputContentType::EmailAddress) return true;
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return true;
    if (cp == '@') return text_.find('@') == std::string::npos;
    // No leading dot and no two dots in a row.
    if (cp == '.') return at > 0 && text_[at - 1] != '.' && (at >= text_.size() || text_[at] != '.');
    return cp < 0x80 && EmailSpecials.find(static_cast<char>(cp)) != std::string_view::npos;
}

// A refused character is skipped, but reaching the limit ends the loop. With "abc", a limit of 4
// and the caret at the end, typing a tab and then "de" gives "abcd".
void UiInputField::insert(std::string_view typed) {
    size_t count = canvas::CodepointCount(text_);
    size_t at = byteOf(caret_);
    for (size_t i = 0; i < typed.size();) {
        size_t start = i;
        uint32_t cp = canvas::NextCodepoint(typed, i);
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (!accepts(cp, at)) continue;
        text_.insert(at, typed.substr(start, i - start));
        at += i - start;
        ++caret_;
        ++count;
    }
}

// Backspace passes the index before the caret and Delete the caret itself. At caret 3, Backspace
// removes index 2 and the caret becomes 2; Delete removes index 3 and it stays. An index below
// zero or past the end changes nothing.
void UiInputField::erase(int index) {
    if (index < 0) return;
    size_t from = byteOf(index), to = byteOf(index + 1);
    if (from >= to) return;
    text_.erase(from, to - from);
    if (caret_ > index) --caret_;
}

void UiInputField::SetText(std::string_view text) {
    std::string before = text_;
    text_.clear();
    caret_ = 0;
    insert(text);
    // Compared after filtering, so a text that comes out the same as before notifies nobody.
    if (text_ != before) changed();
    refresh();
}

void UiInputField::changed() {
    // A listener may change the list while it runs, so the loop goes over a copy.
    auto listeners = onValueChanged;
    for (auto& listener : listeners)
        if (listener) listener(text_);
}

void UiInputField::ActivateInputField() {
    if (!interactable_ || !IsActiveAndEnabled() || focused_) return;
    // The other field finishes first, so its end-of-edit listeners run before this one takes the
    // focus.
    if (focusedField && focusedField != this) focusedField->DeactivateInputField();
    focused_ = true;
    focusedField = this;
    caret_ = static_cast<int>(canvas::CodepointCount(text_));
    // Keys of the frame that focused the field (the Tab that led here) are not its input.
    focusedFrame_ = Time::frameCount();
    showTouchKeyboard(true);
    refresh();
}

void UiInputField::DeactivateInputField() {
    // Makes the end of an edit happen once: the flag falls before the listeners run, so one that
    // calls this again, or disables the field, returns here.
    if (!focused_) return;
    focused_ = false;
    if (focusedField == this) focusedField = nullptr;
    showTouchKeyboard(false);
    refresh();
    auto listeners = onEndEdit;
    for (auto& listener : listeners)
        if (listener) listener(text_);
}

void UiInputField::Update() {
    if (focused_ && focusedFrame_ != Time::frameCount()) {
        // One comparison covers all the edits of the frame, so several keys give one notification,
        // and edits that cancel out give none.
        std::string before = text_;
        if (Input::GetKeyDown(Key::Backspace)) {
            erase(caret_ - 1);
            backspaceRepeatAt_ = Time::unscaledTime() + BackspaceRepeatDelay;
        } else if (Input::GetKey(Key::Backspace) && Time::unscaledTime() >= backspaceRepeatAt_) {
            // Held down, it keeps deleting, as keyboards do.
            erase(caret_ - 1);
            backspaceRepeatAt_ = Time::unscaledTime() + BackspaceRepeatInterval;
        }
        // Held down, these repeat as the platform repeats them.
        if (Input::GetKeyRepeat(Key::Delete)) erase(caret_);
        // Measured after the deletions, so the arrow keys cannot carry the caret past the
        // shortened text.
        int length = static_cast<int>(canvas::CodepointCount(text_));
        if (Input::GetKeyRepeat(Key::LeftArrow)) caret_ = std::max(0, caret_ - 1);
        if (Input::GetKeyRepeat(Key::RightArrow)) caret_ = std::min(length, caret_ + 1);
        if (Input::GetKeyDown(Key::UpArrow)) caret_ = 0;
        if (Input::GetKeyDown(Key::DownArrow)) caret_ = length;
        if (!Input::inputString().empty()) insert(Input::inputString());
        // Goes before Return is handled, so change listeners hear the final text ahead of those
        // for end of edit and submit.
        if (text_ != before) changed();
        const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
        if (Input::GetKeyDown(Key::Return) && !alt) {
            // Marked before any listener runs, so the key already counts as taken when they do.
            keysTakenFrame = Time::frameCount();
            DeactivateInputField();
            auto listeners = onSubmit;
            for (auto& listener : listeners)
                if (listener) listener();
        } else if (Input::GetKeyDown(Key::Escape)) {
            keysTakenFrame = Time::frameCount();
            DeactivateInputField();
        } else if (Input::GetKeyRepeat(Key::Tab)) {
            keysTakenFrame = Time::frameCount();
            const bool backwards = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
            // An owner's tabMoves gets the first say; the built-in order applies when there is
            // none or it returns false.
            if (!tabMoves || !tabMoves(backwards)) focusNext();
        }
    }
    refresh();
}

void UiInputField::refresh() {
    links_.Resolve(gameObject());
    if (UiText* entry = textComponent.Get()) {
        entry->richText = false;
        const std::string* content = &text_;
        if (contentType == InputContentType::Password) {
            size_t count = canvas::CodepointCount(text_);
            // The size of PasswordDot includes its terminating zero, hence the - 1. Equal counts
            // give equal dots, so the string is rebuilt only when the number of characters
            // changes.
            if (shown_.size() != count * (sizeof(PasswordDot) - 1)) {
                shown_.clear();
                for (size_t i = 0; i < count; ++i)
                    shown_ += PasswordDot;
            }
            content = &shown_;
        }
        // A very long entry shows only the stretch around the caret: laid out whole it would
        // pass the largest texture, and the end (where the caret is) would be cut away.
        size_t count = canvas::CodepointCount(*content);
        windowStart_ = 0;
        if (count > ShownCharacters) {
            // The window ends a little after the caret and reaches back ShownCharacters from
            // there. If the limits were 100 and 10, a caret at 300 in 500 characters would show
            // 210 up to 310.
            size_t caret = static_cast<size_t>(caret_);
            size_t end = std::min(count, caret + ShownAfterCaret);
            windowStart_ = static_cast<int>(end > ShownCharacters ? end - ShownCharacters : 0);
            size_t from = 0, i = 0;
            for (int skipped = 0; skipped < windowStart_; ++skipped)
                canvas::NextCodepoint(*content, i);
            from = i;
            for (size_t taken = static_cast<size_t>(windowStart_); taken < end; ++taken)
                canvas::NextCodepoint(*content, i);
            entry->SetText(std::string_view(*content).substr(from, i - from));
        } else {
            entry->SetText(*content);
        }
        entry->showCaret = focused_;
        // The text knows only the stretch it was given, so the caret is counted from the window's
        // start; a click adds the start back.
        entry->caretIndex = caret_ - windowStart_;
        keepEndInView(*entry);
    }
    if (UiText* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
    int state = !interactable_ ? 2 : pressed_ ? 1 : 0;
    if (state != shownState_)
        if (UiGraphic* graphic = targetGraphic.Get()) {
            shownState_ = state;
            Color c = state == 2   ? colors.disabledColor
                      : state == 1 ? colors.pressedColor
                                   : colors.normalColor;
            graphic->CrossFadeColor(c, colors.fadeDuration);
        }
}

void UiInputField::focusNext() {
    Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas) return;
    std::vector<UiInputField*> fields;
    canvas->gameObject().GetComponentsInChildren(fields);
    auto usable = [](UiInputField* f) {
        return f->interactable_ && f->IsActiveAndEnabled() && !f->gameObject().IsDestroying();
    };
    auto self = std::find(fields.begin(), fields.end(), this);
    if (self == fields.end()) return;
    // Tries the others in hierarchy order, wrapping round: from the last of three fields it tries
    // index 0, then 1. If none is usable, this field keeps the focus.
    for (size_t step = 1; step < fields.size(); ++step) {
        UiInputField* next = fields[(static_cast<size_t>(self - fields.begin()) + step) % fields.size()];
        if (usable(next)) {
            DeactivateInputField();
            next->ActivateInputField();
            return;
        }
    }
}

// Aligns an entry right while it is too wide for its box, so its end stays visible, and returns to
// the owner's alignment once it fits. An alignment is row times 3 plus column, with column 2 on
// the right: a base of 3 is row 1, so overflowing makes it 5.
void UiInputField::keepEndInView(UiText& entry) {
    int current = static_cast<int>(entry.alignment);
    // shownAlignment_ is what was last written here, so any other value came from outside.
    if (current != shownAlignment_) baseAlignment_ = current; // the owner chose a new alignment
    // Measuring needs a layout, so the result is kept until text or alignment changes.
    if (measured_ != entry.text() || current != shownAlignment_) {
        measured_ = entry.text();
        UiRect* box = entry.rect();
        overflowing_ = box && entry.preferredWidth() > box->size().x;
    }
    int row = baseAlignment_ / 3;
    int wanted = overflowing_ ? row * 3 + 2 : baseAlignment_;
    entry.alignment = static_cast<TextAlignment>(wanted);
    shownAlignment_ = wanted;
}

void UiInputField::OnDisable() {
    pressed_ = false;
    DeactivateInputField();
}

// Gives up the focus without running end-of-edit listeners, unlike OnDisable, which ends the edit
// in full.
void UiInputField::OnDestroy() {
    if (focusedField == this) {
        focusedField = nullptr;
        showTouchKeyboard(false);
    }
}

void UiInputField::OnPointerDown(const PointerEvent&) {
    if (interactable_) pressed_ = true;
}

void UiInputField::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void UiInputField::OnPointerClick(const PointerEvent& event) {
    ActivateInputField();
    UiText* entry = textComponent.Get();
    // A field that refused the focus keeps its caret, and an empty one has nowhere to move it.
    if (!focused_ || !entry || text_.empty()) return;
    refresh(); // lay the entry out as it shows now
    int index = entry->CaretIndexAt(event.position);
    // The index counts within the shown window: 4 in a window starting at 210 means caret 214. A
    // negative answer leaves the caret alone.
    if (index >= 0) caret_ = std::min(index + windowStart_, static_cast<int>(canvas::CodepointCount(text_)));
}

} // namespace engine
