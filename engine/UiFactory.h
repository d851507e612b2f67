#pragma once
#include "engine/Canvas.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class UiButton;
class UiImage;
class UiInputField;
class UiScrollView;
class UiSlider;
class UiText;
struct Sprite;

// Builders of the standard widget shapes, and what the headless runner asks of a widget.
// Every element is an object with a UiRect; the builders give each its usual children:
//   button:      the button object (UiImage background, UiButton) with a label child "<name>Text"
//   input field: background UiImage, UiMask (long entries stay inside), UiInputField, children
//                "InputFieldPlaceholder" (grey) and "InputFieldText", both size 30, middle left
//   slider:      UiSlider with "Background", "Fill Area/Fill" and "Handle Slide Area/Handle"
//   scroll view: UiScrollView (vertical) with "Viewport" (UiMask) holding "Viewport/Content",
//                anchored to the viewport's top
// Texts are made with raycastTarget off: they never catch touches.
class UiFactory {
public:
    // An object "Canvas" with a Canvas and a PointerDispatcher.
    static Canvas* CreateCanvas(const std::string& name = "Canvas");
    // An empty element under parent (which may be the canvas's transform).
    static UiRect* CreateElement(const std::string& name, Transform& parent);
    static UiText* CreateText(const std::string& name, Transform& parent, const std::string& text = "",
                              int fontSize = 30);
    static UiImage* CreateImage(const std::string& name, Transform& parent, const Sprite* sprite = nullptr);
    static UiButton* CreateButton(const std::string& name, Transform& parent, const std::string& label = "",
                                  int fontSize = 30);
    static UiInputField* CreateInputField(const std::string& name, Transform& parent,
                                          const std::string& placeholder = "");
    static UiSlider* CreateSlider(const std::string& name, Transform& parent, bool vertical = false);
    static UiScrollView* CreateScrollView(const std::string& name, Transform& parent);

    // The widget's box on the screen in pixels from the lower left, when a player can see it
    // (active in the hierarchy, on the screen, not masked away).
    static std::optional<PixelRect> VisibleScreenRect(const GameObject& widget);
    // The text a player reads on the widget: a text's content, an input field's content, or a
    // button's label. Empty when the widget has none.
    static std::optional<std::string> Content(const GameObject& widget);
    // Replaces an input field's content as typing would (limit and kind apply); false when
    // the object has no input field.
    static bool SetInputText(GameObject& widget, const std::string& text);
    // Answers the runner's click, type and text commands (RunnerHooks) for the widgets that
    // `find` returns by key (null: no such widget). The menu hook is left to its owner.
    static void ConnectRunnerHooks(std::function<GameObject*(const std::string& key)> find);
};

} // namespace engine
