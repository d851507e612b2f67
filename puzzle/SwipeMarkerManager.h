#pragma once
#include "engine/Object.h"
#include "engine/Scene.h"

#include <array>

namespace puzzle {

// The row of page dots over the well that the swipeable menus show: one dot per page, the
// current page's dot in the game font colour and the others in the inactive colour. The dots
// live in the instance attached to the root object.
class SwipeMarkerManager : public engine::Component {
public:
    static inline SwipeMarkerManager* instance = nullptr;
    static constexpr int maxDots = 10;
    static constexpr float kDotRowY = 14; // the spawn row's height
    static constexpr float kDotZ = -0.2f;

    void Awake() override;
    void OnDestroy() override;

    static void ShowDots(int numDotsToShow, int dotToHighlight);
    // Hides the dots and keeps their count.
    static void HideDots();

    static int numDots() { return instance ? instance->numDots_ : 0; }
    static engine::GameObject* Dot(int index);

private:
    engine::GameObject* makeDot(int index);

    std::array<engine::Weak<engine::GameObject>, maxDots> dots_{};
    int numDots_ = 0;
};

} // namespace puzzle
