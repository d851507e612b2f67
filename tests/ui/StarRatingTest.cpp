/*
 * A table of cases checks rounding and limits: 3.5 rounds up to four stars, 7.2 and -1 are held
 * within the row, NaN fills none, and a row of zero gives empty text.
 */
#include "ui/StarRating.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(StarRating, RoundsToWholeStarsWithinTheRow) {
    struct Case {
        double value;
        int outOf;
        const char* shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case c : {Case{4.34, 5, "★★★★☆"}, Case{3.5, 5, "★★★★☆"}, Case{0, 5, "☆☆☆☆☆"},
                         Case{5, 5, "★★★★★"}, Case{7.2, 5, "★★★★★"}, Case{-1, 5, "☆☆☆☆☆"},
                         Case{nan, 3, "☆☆☆"}, Case{2, 3, "★★☆"}, Case{1, 0, ""}})
        EXPECT_EQ(ui::StarsText(c.value, c.outOf), c.shown) << c.value << " of " << c.outOf;
}

} // namespace
