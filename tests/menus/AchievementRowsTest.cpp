/*
 * Checks the rows the achievements menu derives from saved values: which rows there are and in
 * what order, and the text, fill and badge of their meters. Each test writes keys to the store and
 * then asks AchievementsMenu::Rows(), which follows the store as it is at that call, so the writes
 * have to come first.
 */
#include "menus/AchievementsMenu.h"

#include "engine/Store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using menus::AchievementsMenu;

namespace {
class AchievementRowsTest : public testing::Test {
protected:
    // A fresh store in memory for each test; the first one relies on it being empty when it
    // expects the seven basic rows.
    void SetUp() override { engine::Store::OpenMemory(); }

    static std::vector<std::string> keys() {
        std::vector<std::string> out;
        for (const AchievementsMenu::Row& row : AchievementsMenu::Rows())
            out.push_back(row.key);
        return out;
    }
    static AchievementsMenu::Row row(const std::string& key) {
        for (const AchievementsMenu::Row& r : AchievementsMenu::Rows())
            if (r.key == key) return r;
        ADD_FAILURE() << "no row " << key;
        // The empty row lets the remaining expectations run and report after the failure is
        // recorded.
        return {};
    }
};
} // namespace

TEST_F(AchievementRowsTest, ComboRowsAppearOnlyForTheKindsTheLogHasAndTheRestMoveUp) {
    // The order counts too, since the vectors are compared element by element.
    EXPECT_EQ(keys(), (std::vector<std::string>{"SC", "SP", "AO", "FO", "WO", "EO", "VO"}));
    // Key "2" adds row 2C and "c_2" adds C2C. Four keys make eleven rows, and the missing "c_3"
    // leaves no gap.
    engine::Store::SetString("block_log", R"({"2":14,"3":3,"c_2":1,"c_4":2})");
    EXPECT_EQ(keys(),
              (std::vector<std::string>{"SC", "SP", "AO", "FO", "WO", "EO", "VO", "2C", "3C", "C2C", "C4C"}));
    // A log that is no object adds no row.
    engine::Store::SetString("block_log", "garbage");
    EXPECT_EQ(keys().size(), 7u);
}

TEST_F(AchievementRowsTest, MetersReadTheValueAgainstTheLadderAtTheRightLevel) {
    engine::Store::SetInt("high_score", 7200);
    engine::Store::SetInt("air", 4321);
    engine::Store::SetInt("air_level", 2);
    engine::Store::SetInt("fire_level", 1);
    engine::Store::SetInt("void", 5);
    engine::Store::SetInt("void_level", 9); // past the end of the void ladder
    engine::Store::SetString("block_log", R"({"4":6})");
    struct Case {
        const char* key;
        const char* text;
        float fill;
        const char* badge;
    };
    // The fill is not capped: 7200 / 5000 gives 1.44. Level 9 still has a goal, 800, and is shown
    // as it is stored. The combo row 4C has no goal, so it shows the bare count, a full meter and
    // no badge.
    const Case cases[] = {
        {"SC", "7200 / 5000", 1.44f, "0"},    {"SP", "0 / 20", 0, "0"},
        {"AO", "4321 / 10000", 0.4321f, "2"}, {"FO", "0 / 400", 0, "1"},
        {"VO", "5 / 800", 5 / 800.0f, "9"},   {"4C", "6", 1, ""},
    };
    for (const Case& c : cases) {
        const AchievementsMenu::Row r = row(c.key);
        EXPECT_EQ(AchievementsMenu::MeterText(r), c.text) << c.key;
        EXPECT_NEAR(AchievementsMenu::MeterFill(r), c.fill, 1e-4) << c.key;
        EXPECT_EQ(r.level, c.badge) << c.key;
    }
}
