/*
 * Pins down the order and timing rules of Event: handlers run in the order they were added, and a
 * handler may change the list while Raise is running. A removal made during Raise takes effect at
 * once, while an addition waits for the next Raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using engine::EventHandle;

TEST(Event, RaisesInSubscriptionOrderAndRemovesByHandle) {
    Event<int> ev;
    std::vector<std::string> calls;
    EventHandle a = ev.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    ev.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(ev.HasListeners());
    ev.Raise(1);
    ev.Remove(a);
    ev.Remove(a);      // absent: no-op
    ev.Remove(12345);  // never added: no-op
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, ListenerRemovingItselfDuringRaiseIsSafeAndOthersRunOnce) {
    Event<> ev;
    int first = 0, second = 0, third = 0;
    EventHandle self = 0;
    ev.Add([&] { ++first; });
    // The lambda captures self by reference because Add returns the handle after the lambda is
    // built; self holds its real value by the first Raise.
    self = ev.Add([&] {
        ++second;
        ev.Remove(self);
    });
    ev.Add([&] { ++third; });
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
}

TEST(Event, HandlerRemovedByAnEarlierOneIsSkippedAndAddedOnesWait) {
    Event<> ev;
    int later = 0, added = 0;
    EventHandle laterHandle = 0;
    ev.Add([&] {
        ev.Remove(laterHandle);
        ev.Add([&] { ++added; });
    });
    laterHandle = ev.Add([&] { ++later; });
    ev.Raise();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(added, 0);
    ev.Raise();
    // The second Raise runs the handler added in the first and adds another, which waits in its
    // turn, so the count is 1.
    EXPECT_EQ(added, 1);
}

TEST(Event, RemoveOwnerDropsOnlyThatOwnersHandlers) {
    Event<> ev;
    int mine = 0, theirs = 0;
    int ownerA = 0, ownerB = 0;
    ev.Add([&] { ++mine; }, &ownerA);
    ev.Add([&] { ++mine; }, &ownerA);
    ev.Add([&] { ++theirs; }, &ownerB);
    ev.RemoveOwner(&ownerA);
    ev.Raise();
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
    ev.Clear();
    EXPECT_FALSE(ev.HasListeners());
}
