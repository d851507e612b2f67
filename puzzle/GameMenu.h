#pragma once
#include "engine/Behaviour.h"

namespace puzzle {

// The screen "GAME": shown over the well while a game runs. Shown with no game running, it
// starts one 0.15 s later.
class GameMenu : public engine::Behaviour {
public:
    static inline GameMenu* instance = nullptr;
    static constexpr const char* kMenuKey = "GAME";
    static constexpr float kStartDelay = 0.15f;
    static constexpr float kScreenFadeTime = 0.5f;

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();

private:
    engine::Routine showRoutine();
    engine::RoutineId showing_;
};

} // namespace puzzle
