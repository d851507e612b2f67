#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"

#include <string>
#include <string_view>

namespace garden {

// What one element's care screen shows and, for three of them, the garden variable it sets.
struct CareScreen {
    const char* menuKey;         // "WATER", "EARTH", "FIRE", "AIR", "VOID"
    const char* word;            // widget key prefix: "water", "earth", "fire", "wind", "void"
    const char* closeKey;        // the back button's key
    const char* levelKey;        // the element's level in the store
    const char* amountKey;       // the amount owned in the store
    const char* title;           // "  WATER", ...
    const char* icon;            // sprite of the level icon
    const char* secondParagraph; // nullptr: no flavour text at all
    const char* saying;
    // The slider, for fire, wind and void; the others have none (storedKey nullptr).
    const char* storedKey = nullptr; // "sunshine", "wind_speed", "time_speed"
    const char* sliderKey = nullptr;
    const char* labelKey = nullptr;
    const char* maxKey = nullptr;    // the store key bounding the slider's top
    const char* formField = nullptr; // the save's form field
    const char* errorLine = nullptr; // the log line of a failed save
};

// One element's care screen: its level and amount, a text about plants and a saying over the
// zoomed-in flower, and for fire, wind and void a slider whose change shows in the garden at once
// and is saved to the server when the player leaves. The five screens below differ only in what
// their table row says.
class ElementCareMenu : public engine::Behaviour {
public:
    explicit ElementCareMenu(const CareScreen& screen) : screen_(screen) {}

    void OnDestroy() override;

    void ShowScreen();
    void HideScreen();
    // After a reload from the server.
    void RefreshGarden();
    void clickBack();
    bool HasSlider() const { return screen_.storedKey != nullptr; }
    bool ValuesChanged() const { return valuesChanged_; }

    // The texts, for the screen and its tests.
    static std::string LevelText(const CareScreen& screen);
    static std::string FlavorText(const CareScreen& screen);
    static std::string WisdomText(const CareScreen& screen);
    static std::string SliderLabel(const CareScreen& screen, int value);
    // Where a care screen's variable shows in the garden.
    static void ApplyGardenEffect(std::string_view storedKey);

private:
    void updateLevelText();
    void sliderChanged();
    void save();
    void saveCallback(const std::string& text, const std::string& error);
    engine::Routine poolAfterSlide();
    void poolWidgets();

    const CareScreen& screen_;
    engine::UiButton* closeButton_ = nullptr;
    engine::UiText *levelText_ = nullptr, *flavorText_ = nullptr, *wisdomText_ = nullptr, *label_ = nullptr;
    engine::UiImage* icon_ = nullptr;
    engine::UiSlider* slider_ = nullptr;
    ui::Drawer *topDrawer_ = nullptr, *leftDrawer_ = nullptr, *rightDrawer_ = nullptr,
               *bottomDrawer_ = nullptr;
    bool valuesChanged_ = false;
    int serverValue_ = 0;
    bool showing_ = false;
    engine::RoutineId hiding_;
};

// The five screens, each the router's by its key.
template <class Self, const CareScreen& Screen> class CareMenuOf : public ElementCareMenu {
public:
    static inline Self* instance = nullptr;
    CareMenuOf() : ElementCareMenu(Screen) {}
    void Awake() override { instance = static_cast<Self*>(this); }
    void OnDestroy() override {
        ElementCareMenu::OnDestroy();
        if (instance == this) instance = nullptr;
    }
    static void Show() {
        if (instance) instance->ShowScreen();
    }
    static void Hide() {
        if (instance) instance->HideScreen();
    }
    static void Refresh() {
        if (instance) instance->RefreshGarden();
    }
};

extern const CareScreen kWaterCare, kEarthCare, kFireCare, kWindCare, kVoidCare;

class FlowerWaterMenu : public CareMenuOf<FlowerWaterMenu, kWaterCare> {};
class FlowerEarthMenu : public CareMenuOf<FlowerEarthMenu, kEarthCare> {};
class FlowerFireMenu : public CareMenuOf<FlowerFireMenu, kFireCare> {};
class FlowerWindMenu : public CareMenuOf<FlowerWindMenu, kWindCare> {};
class FlowerVoidMenu : public CareMenuOf<FlowerVoidMenu, kVoidCare> {};

} // namespace garden
