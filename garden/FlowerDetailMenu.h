#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"

#include <string>

namespace garden {

// The flower's state, age, size and bushiness over the whole plant (menu key "FLOWER_DETAIL").
class FlowerDetailMenu : public engine::Behaviour {
public:
    static inline FlowerDetailMenu* instance = nullptr;
    static inline engine::UiButton* closeButton = nullptr;
    static inline engine::UiText* flowerDetailText = nullptr;
    static inline ui::Drawer* leftDrawer = nullptr;

    // The details of a state, an age in whole seconds and the growth data.
    static std::string DetailText(const std::string& state, long long ageSeconds,
                                  const engine::Json& flowerData);

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void clickBack();
    static void updateDetailText();

private:
    engine::Routine poolAfterSlide();
    void poolWidgets();
    bool showing_ = false;
    engine::RoutineId hiding_;
};

} // namespace garden
