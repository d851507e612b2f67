#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

class Meter;

// Keyed, pooled buttons: a background image in one of the named styles, a thin outline, a
// centred label and a click action; every click also plays the button sound.
class ButtonManager {
public:
    using Action = std::function<void()>;

    static void Initialize();
    // A registered name comes back unchanged, with its old place, style and action.
    static engine::UiButton* CreateButton(std::string_view name, std::string_view setButtonText, float posX,
                                          float posY, float width, float height, std::string_view style,
                                          int fontSize, std::string_view pivotLocation, bool setInteractable,
                                          Action listenerFunction);
    // Pools the button with its label, and any image or meter put inside it.
    static std::nullptr_t DestroyAndPool(engine::UiButton* button);
    // A screen's handle reads as empty once the world that held its button is gone.
    static std::nullptr_t DestroyAndPool(const engine::Weak<engine::UiButton>& button) {
        return DestroyAndPool(button.Get());
    }
    // A 100 x 100 side-bar icon with its caption under it: side "LEFT" or the right side, slot 0
    // lowest.
    static engine::UiButton* CreateMenuIcon(std::string_view name, std::string_view setButtonText,
                                            std::string_view iconName, std::string_view side, int slot,
                                            bool setInteractable, Action listenerFunction);
    static void UpdateButtonImage(std::string_view buttonName, std::string_view imagePath);
    // An image inside the button; the label moves aside for it by the image's anchor code.
    static engine::UiImage* AddImageToButton(std::string_view buttonName, std::string_view imagePath,
                                             float posX, float posY, float width, float height,
                                             std::string_view pivotLocation,
                                             engine::Color imageColor = engine::Color::White());
    // A small image at one of the button's corners or edges (a lock over a locked choice): the
    // label stays where it is.
    static engine::UiImage* AddBadgeToButton(std::string_view buttonName, std::string_view imagePath,
                                             float posX, float posY, float width, float height,
                                             std::string_view pivotLocation,
                                             engine::Color imageColor = engine::Color::White());
    static Meter* AddMeterToButton(std::string_view buttonName, float posX, float posY, float width,
                                   float height, std::string_view meterType, std::string_view pivotLocation,
                                   engine::Color meterColor);
    // The label turns grey with the button.
    static void SetInteractable(std::string_view buttonName, bool setInteractable);
    static bool ButtonExists(std::string_view name);
    static engine::UiButton* GetButton(std::string_view name);
    // Presses button NAME as a click would (nothing while it is greyed out or hidden).
    static void Press(std::string_view name);
    // What Enter in a form's field does: press the form's button.
    static std::function<void()> PressedByEnter(std::string_view name) {
        return [key = std::string(name)] { Press(key); };
    }
    static engine::UiText* GetButtonText(std::string_view name);
    static void playButtonSound();

    // Every registered button with its key; backButton for the back-arrow style.
    struct ButtonInfo {
        std::string_view key;
        engine::UiButton* button = nullptr;
        bool backButton = false;
    };
    static void ForEachButton(const std::function<void(const ButtonInfo&)>& visit);

    static std::size_t ButtonCount();
    static std::size_t PooledButtonCount();
};

} // namespace ui
