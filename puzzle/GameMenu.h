#pragma once
#include "engine/Behaviour.h"
#include "puzzle/ElementCounters.h"

#include <string_view>

namespace puzzle {

// The screen "GAME": shown over the well while a game runs, with the counters of the elements
// earned. Shown with no game running, it starts one 0.15 s later.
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

    // Refreshes the in-game counts (a trail has landed).
    static void UpdateElementCountText();
    // The amounts still to be transferred by the conversion after a game.
    static void UpdateElementCountTextWithOffsets(int earthOffset, int waterOffset, int fireOffset,
                                                  int airOffset, int voidOffset);
    static engine::Vec2 GetElementCounterPosition(std::string_view elementName);
    static engine::Vec3 GetElementCounterWorldPosition(std::string_view elementName);
    // The screen's shape changed (a resized window): the counters follow it.
    static void FollowScreen();

private:
    engine::Routine showRoutine();
    engine::RoutineId showing_;
    ElementCounters counters_;
};

} // namespace puzzle
