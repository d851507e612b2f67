#pragma once
#include "engine/Canvas.h"
#include "engine/UiInputField.h"
#include "engine/UiText.h"
#include "ui/Geometry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

// The one screen canvas every widget lives on, the game font with its two text colours, and the
// keyed registry of texts. A screen asks for a text by key when it is shown and hands it back to
// the pool when it is hidden.
class TextManager {
public:
    static constexpr std::string_view FontPath = "DefaultAssets/SanFrancisco";

    // Builds the canvas and empties the registries; the first of the widget managers.
    static void Initialize();

    // A registered name comes back unchanged (place, size, colour and content as they were).
    static engine::UiText* CreateText(std::string_view name, Vec2 position, Vec2 fieldSize,
                                      engine::TextAlignment anchor, std::string_view pivotLocation,
                                      int fontSize, bool isMenu);
    // Empties the text, hides it and queues it for reuse. Always answers nothing, for the caller
    // to assign to its own reference.
    static std::nullptr_t DestroyAndPool(engine::UiText* text);
    static engine::UiText* GetText(std::string_view textKey);

    // style "BLANK" has no underline and a large centred entry; any other style is the default.
    static engine::UiInputField* CreateInputField(std::string_view name, std::string_view setPlaceholderText,
                                                  engine::InputContentType setContentType,
                                                  std::string_view style, float posX, float posY, float width,
                                                  float height, std::string_view pivotLocation,
                                                  bool setInteractable);
    static engine::UiInputField* CreateInputField(std::string_view name, std::string_view setPlaceholderText,
                                                  engine::InputContentType setContentType, float posX,
                                                  float posY, float width, float height,
                                                  std::string_view pivotLocation, bool setInteractable);
    static std::nullptr_t DestroyAndPool(engine::UiInputField* inputField);
    static engine::UiInputField* GetInputField(std::string_view name);
    // Every registered input field with its key.
    static void
    ForEachInputField(const std::function<void(std::string_view key, engine::UiInputField&)>& visit);

    static engine::GameObject* GetCanvasObject();
    static engine::Canvas* canvas();
    // Inset of side-anchored widgets on a screen wider than 16:9, fixed when the canvas is built.
    static float gutterOffset();
    // The screen's shape changed (a window resized, a phone turned): the 16:9 frame's inset is
    // taken again and every widget anchored at a side moves with it; drawers move with their
    // children, scroll panels reaching to the screen edge widen or narrow.
    static void FollowScreenSize(float width, float height);
    // Text's width becomes the screen's less a margin on each side, at most `widest` (canvas
    // units), now and whenever the screen changes, until the text is pooled.
    static void FitToScreenWidth(engine::UiText* text, float widest, float margin);
    static Rgba fontColor();
    static Rgba menuFontColor();

    // Recolours every registered game text; menu texts keep their colour.
    static void ChangeFontColor(Rgba newFontColor);
    static void SetTextToMenuColor(std::string_view textName);
    static void SetTextToGameColor(std::string_view textName);
    // "#000" when the game colour is opaque black, else "#fff".
    static std::string_view GetFontColorString();

    static inline std::string HighlightColorString = "#00C3EC";
    static inline std::string InvalidColorString = "#00C3EC";
    static void ChangeHighlightColor(std::string_view colorString) { HighlightColorString = colorString; }
    static void ChangeInvalidColor(std::string_view colorString) { InvalidColorString = colorString; }

    // Flashed messages, shown as floating texts that rise and fade; the flash time is not used.
    // A game text of size 30 at the world point (2.5, 5).
    static void FlashText(std::string_view textString, float flashTime);
    // A menu text at a world point, of size 30 or the given size.
    static void FlashTextAt(std::string_view textString, float flashTime, Vec2 position, int size = 30);
    static void SpawnFloatingPointsText(int amount, Vec2 position);

    // Registered texts and pooled ones waiting for reuse.
    static std::size_t TextCount();
    static std::size_t PooledTextCount();
    static std::size_t InputFieldCount();
    static std::size_t PooledInputFieldCount();
};

} // namespace ui
