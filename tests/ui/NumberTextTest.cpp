/*
 * A table of inputs checks that commas go only into the digits before the decimal point: "-1234.5"
 * becomes "-1,234.5", while "", "-" and "abc" come back unchanged.
 */
#include "ui/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, GroupsTheWholePartInThousands) {
    struct Case {
        const char* number;
        const char* shown;
    };
    for (const Case c : {Case{"0", "0"}, Case{"999", "999"}, Case{"1000", "1,000"}, Case{"48210", "48,210"},
                         Case{"1234567", "1,234,567"}, Case{"-1234.5", "-1,234.5"},
                         Case{"12345.678", "12,345.678"}, Case{"+100000", "+100,000"}, Case{"", ""},
                         Case{"-", "-"}, Case{"abc", "abc"}, Case{"2086.50", "2,086.50"}})
        EXPECT_EQ(ui::WithThousandsSeparators(c.number), c.shown) << c.number;
}

} // namespace
