/*
 * Checks the reuse rules of KeyedPool with plain ints and stack-allocated widgets, so that little
 * but the container is at work. A pool holds widgets registered under a key and a first-in,
 * first-out queue of pooled ones. Acquire ties the two together: it returns the registered widget
 * if the key has one, otherwise offers pooled widgets to the revive callback from the oldest on,
 * and turns to make when none is accepted. Other tests drive registration, the queue and ForEach
 * directly.
 */
#include "ui/KeyedPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::KeyedPool;

namespace {
struct FakeWidget {
    int id = 0;
    bool shown = false;
};
} // namespace

TEST(KeyedPool, RegisteredKeyComesBackUnchanged) {
    KeyedPool<FakeWidget*> pool;
    FakeWidget a{1, true};
    int made = 0;
    auto make = [&] {
        ++made;
        return &a;
    };
    // Nothing is pooled yet, so the widget has to come from make, which raises the count to 1; the
    // second call must leave it there.
    auto first = pool.Acquire("scoreText", make, [](FakeWidget*) { return true; });
    EXPECT_TRUE(first.fresh);
    // This revive fails the test if it runs: a registered key is answered without a look at the
    // pool.
    auto again = pool.Acquire("scoreText", make, [](FakeWidget*) {
        ADD_FAILURE() << "revived a registered widget";
        return true;
    });
    EXPECT_FALSE(again.fresh);
    EXPECT_EQ(again.widget, &a);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pool.RegisteredCount(), 1u);
}

TEST(KeyedPool, ReusesPooledWidgetsOldestFirst) {
    KeyedPool<FakeWidget*> pool;
    std::vector<FakeWidget> widgets(4);
    for (int i = 0; i < 4; ++i)
        widgets[i].id = i;
    for (int i = 0; i < 3; ++i)
        pool.Pool(&widgets[i]);
    std::vector<int> order;
    auto revive = [&](FakeWidget* w) {
        w->shown = true;
        order.push_back(w->id);
        return true;
    };
    // Widget 3 stays out of the queue, so an id of 3 at the end proves that make was used.
    auto make = [&] { return &widgets[3]; };
    pool.Acquire("a", make, revive);
    pool.Acquire("b", make, revive);
    pool.Pool(&widgets[0]); // returned again: goes behind widget 2
    pool.Acquire("c", make, revive);
    pool.Acquire("d", make, revive);
    auto fresh = pool.Acquire("e", make, revive); // queue empty: a new one
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(fresh.widget->id, 3);
    EXPECT_EQ(pool.PooledCount(), 0u);
}

TEST(KeyedPool, PooledWidgetsThatNoLongerExistAreSkipped) {
    KeyedPool<FakeWidget*> pool;
    FakeWidget gone{1}, alive{2}, fresh{3};
    pool.Pool(&gone);
    pool.Pool(&alive);
    // Returning false stands for a widget destroyed while pooled. Acquire must drop it and go on
    // to the next, or to make once the queue runs out; the final count of 0 shows that a refused
    // widget is not put back.
    auto revive = [&](FakeWidget* w) { return w != &gone; };
    auto make = [&] { return &fresh; };
    EXPECT_EQ(pool.Acquire("a", make, revive).widget, &alive);
    pool.Pool(&gone);
    EXPECT_EQ(pool.Acquire("b", make, revive).widget, &fresh);
    EXPECT_EQ(pool.PooledCount(), 0u);
}

TEST(KeyedPool, UnregisterFreesTheKeyForANewWidget) {
    KeyedPool<int> pool;
    pool.Register("friendsMenuCloseButton", 7);
    EXPECT_TRUE(pool.Unregister("friendsMenuCloseButton"));
    EXPECT_FALSE(pool.Unregister("friendsMenuCloseButton"));
    EXPECT_EQ(pool.Find("friendsMenuCloseButton"), nullptr);
    // Another key goes in before the removed one returns, so a lookup that mixed up the two
    // entries would show.
    pool.Register("other", 8);
    pool.Register("friendsMenuCloseButton", 9);
    ASSERT_NE(pool.Find("friendsMenuCloseButton"), nullptr);
    EXPECT_EQ(*pool.Find("friendsMenuCloseButton"), 9);
    EXPECT_EQ(*pool.Find("other"), 8);
    EXPECT_EQ(pool.Find("Other"), nullptr); // exact comparison
}

TEST(KeyedPool, QueueKeepsOrderAcrossGrowthAndWrapAround) {
    KeyedPool<int> pool;
    int next = 0;
    int expected = 0;
    // interleave so the ring wraps before and after it grows
    for (int round = 0; round < 50; ++round) {
        // Round 0 adds three and takes two, round 1 adds four and takes three. Over the 50 rounds
        // 297 go in and 200 come out, which leaves 97 for the loop below.
        for (int i = 0; i < 3 + round % 7; ++i)
            pool.Pool(next++);
        for (int i = 0; i < 2 + round % 5 && pool.PooledCount() > 0; ++i)
            EXPECT_EQ(*pool.TakeOldest(), expected++);
    }
    while (pool.PooledCount() > 0)
        EXPECT_EQ(*pool.TakeOldest(), expected++);
    EXPECT_EQ(expected, next);
    EXPECT_FALSE(pool.TakeOldest().has_value());
}

TEST(KeyedPool, ForEachVisitsOnlyRegisteredKeys) {
    KeyedPool<int> pool;
    pool.Register("a", 1);
    pool.Register("b", 2);
    pool.Register("c", 3);
    pool.Unregister("b");
    int sum = 0;
    std::string keys;
    pool.ForEach([&](std::string_view key, int& v) {
        keys += key;
        sum += v;
    });
    EXPECT_EQ(sum, 4);
    // The expected text also fixes the order of the visit: a before c, with the removed b left
    // out.
    EXPECT_EQ(keys, "ac");
}

TEST(KeyedPool, ReRegisteringAKeyKeepsTheCount) {
    KeyedPool<int> pool;
    pool.Register("a", 1);
    pool.Register("a", 2);
    EXPECT_EQ(pool.RegisteredCount(), 1u);
    EXPECT_EQ(*pool.Find("a"), 2);
}
