#pragma once
#include "engine/Object.h"
#include "engine/Scene.h"

#include <array>

namespace puzzle {

// The row of page dots over the well that the swipeable menus show: one dot per page, the
// current page's dot in the game font colour and the others in the inactive colour.
class SwipeMarkerManager {
public:
    static constexpr int maxDots = 10;
    static constexpr float kDotRowY = 14; // the spawn row's height
    static constexpr float kDotZ = -0.2f;

    static void ShowDots(int numDotsToShow, int dotToHighlight);
    // Hides the dots and keeps their count.
    static void HideDots();

    static int numDots() { return numDots_; }
    static engine::GameObject* Dot(int index);

private:
    static engine::GameObject* makeDot(int index);
    static inline std::array<engine::Weak<engine::GameObject>, maxDots> dots_{};
    static inline int numDots_ = 0;
};

} // namespace puzzle
