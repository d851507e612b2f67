#include "rules/SquareSearch.h"

namespace puzzle {

void FindSquares(const BlockWell& well, PointsGrid& points, SquareSearchResult& result) {
    result.count = 0;
    result.last = {};
    for (int i = 0; i + 1 < kTowerWidth; ++i) {
        // A square's lower row may not be the overflow row: it has nothing above it.
        for (int j = 0; j < kTowerHeight && well.At(i, j) != kNoBlock; ++j) {
            Element t = well.TypeAt(i, j);
            if (well.TypeAt(i + 1, j) != t || well.TypeAt(i, j + 1) != t || well.TypeAt(i + 1, j + 1) != t)
                continue;
            points(i, j) += 3;
            points(i + 1, j) += 3;
            points(i, j + 1) += 3;
            points(i + 1, j + 1) += 3;
            result.squares[static_cast<std::size_t>(result.count++)] = {{i, j}, t};
            result.last = {i, j};
        }
    }
}

} // namespace puzzle
