// Listener lists changed by their own listeners while they run.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/listener_list.h"

using eng::ListenerId;
using eng::ListenerList;

TEST(ListenerListTest, ChangesDuringACallFollowTheRules) {
    ListenerList<int> list;
    std::string log;
    ListenerId second = 0;
    // Both ids are declared before the callbacks that capture them by reference. The second is
    // still 0 when the first listener is added and holds its real value by the time Invoke runs.
    ListenerId self = 0;
    self = list.AddListener([&](int v) {
        log += "a" + std::to_string(v);
        list.RemoveListener(self);                   // removing itself while running is safe
        list.RemoveListener(second);                 // a later one removed now does not run
        list.AddListener([&](int) { log += "n"; });  // an added one waits for the next call
    });
    second = list.AddListener([&](int) { log += "b"; });
    list.AddListener([&](int v) { log += "c" + std::to_string(v); });

    list.Invoke(1);
    // The first listener logs a1, removes itself and b, and adds n; c then logs c1. That leaves c
    // and n, in that order, which is why the next call logs c2 before n.
    EXPECT_EQ(log, "a1c1");
    EXPECT_EQ(list.Count(), 2u);
    log.clear();
    list.Invoke(2);
    EXPECT_EQ(log, "c2n");
}

TEST(ListenerListTest, NestedCallsAndRemoveAllInsideACall) {
    ListenerList<> list;
    int outer = 0, inner = 0, last = 0;
    list.AddListener([&] {
        // The counter stops the recursion after one level. The nested call brings outer to 2,
        // inner to 1 and last to 1; back in the outer call inner reaches 2 and clears the list, so
        // last stays at 1.
        if (++outer == 1) list.Invoke();  // re-entrant call runs the whole list once more
    });
    list.AddListener([&] {
        ++inner;
        if (inner == 2) list.RemoveAllListeners();
    });
    list.AddListener([&] { ++last; });
    list.Invoke();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(last, 1) << "run by the nested call, removed before its turn in the outer one";
    EXPECT_TRUE(list.Empty());
    list.Invoke();
    EXPECT_EQ(outer, 2);
    // The list works normally afterwards.
    list.AddListener([&] { ++last; });
    list.Invoke();
    EXPECT_EQ(last, 2);
}

TEST(ListenerListTest, AListenerMayDestroyTheList) {
    auto list = std::make_unique<ListenerList<>>();
    int after = 0;
    // The reset destroys the list, and the callback registered in it, while Invoke is still
    // running. Invoke must therefore not go back to the list for the next listener once this one
    // returns.
    list->AddListener([&] { list.reset(); });
    list->AddListener([&] { ++after; });
    list->Invoke();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(ListenerListTest, TheSameCallbackAddedTwiceRunsTwiceAndEachIdRemovesOne) {
    ListenerList<> list;
    int finish = 0;
    auto onFinish = [&] { ++finish; };
    const ListenerId first = list.AddListener(onFinish);
    list.AddListener([&] { finish += 10; });
    const ListenerId again = list.AddListener(onFinish);
    ASSERT_NE(first, again);
    list.Invoke();
    // Two runs of onFinish and one of the other listener: 1 + 10 + 1. With the first id removed
    // the next call adds 10 + 1, which makes 23.
    EXPECT_EQ(finish, 12);

    EXPECT_TRUE(list.RemoveListener(first));
    EXPECT_FALSE(list.RemoveListener(first)) << "an id removes its listener once";
    list.Invoke();
    EXPECT_EQ(finish, 23);
    EXPECT_EQ(list.AddListener(nullptr), 0u) << "an empty callback is not a listener";
    EXPECT_EQ(list.Count(), 2u);
}
