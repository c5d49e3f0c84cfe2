/*
 * Exercises the game's static events with listeners that write their names to a shared log, so
 * call order and repeats can be compared as a list. The fixture empties the log and every event
 * before a test, since both outlive it. A separate test covers the nearest point on a segment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClosestPoint.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/World.h"

namespace ironlap {
namespace {

std::vector<std::string> calls;

// Logs its name when called. With both pointers set, Handle also removes the other listener in the
// middle of a raise.
struct Listener {
    std::string name;
    GameEvent* toUnsubscribeOnCall = nullptr;
    Listener* other = nullptr;
    void Handle() {
        calls.push_back(name);
        if (toUnsubscribeOnCall && other) toUnsubscribeOnCall->unsubscribe(other, &Listener::Handle);
    }
    void Other() { calls.push_back(name + ".other"); }
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        CustomEventHandler::clearAll();
    }
    // Listeners are locals of the test bodies, so a subscription left behind would point at a
    // destroyed object.
    void TearDown() override { CustomEventHandler::clearAll(); }
    GameEvent& e = CustomEventHandler::CountDownFinished;
};

TEST_F(EventBusTest, RaiseCallsInSubscriptionOrderAndDuplicatesTwice) {
    Listener a{"a"}, b{"b"};
    e.raise();  // empty: nothing happens
    e.subscribe(&a, &Listener::Handle);
    e.subscribe(&b, &Listener::Handle);
    e.subscribe(&a, &Listener::Handle);
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    // Removes one of a's two entries, the later one: a, b, a becomes a, b. Removing the first
    // would leave b, a.
    e.unsubscribe(&a, &Listener::Handle);
    calls.clear();
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// A subscription is the object together with the method: removing a's Other leaves a's Handle in
// place.
TEST_F(EventBusTest, UnsubscribeMatchesThePairAndIgnoresUnknownPairs) {
    Listener a{"a"}, b{"b"};
    e.subscribe(&a, &Listener::Handle);
    e.subscribe(&a, &Listener::Other);
    e.unsubscribe(&b, &Listener::Handle);  // never subscribed
    e.unsubscribe(&a, &Listener::Other);
    EXPECT_EQ(e.size(), 1u);
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

// A raise runs through the subscribers it began with, so b, removed by a during the first raise,
// is still called once.
TEST_F(EventBusTest, ChangesDuringARaiseCountFromTheNextRaise) {
    Listener a{"a"}, b{"b"};
    a.toUnsubscribeOnCall = &e;
    a.other = &b;
    e.subscribe(&a, &Listener::Handle);
    e.subscribe(&b, &Listener::Handle);
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // b still ran this time
    calls.clear();
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventBusTest, TheBusHasItsEventsAndOutlivesWorlds) {
    EXPECT_EQ(CustomEventHandler::kEventCount, 27);
    Listener a{"a"};
    // The subscription is made before a World is created and destroyed, and must survive both.
    CustomEventHandler::KillAnimationEnded.subscribe(&a, &Listener::Handle);
    { World world; }
    CustomEventHandler::KillAnimationEnded.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST(ClosestPointTest, ClampsToTheSegment) {
    const Vec3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_EQ(ClosestPoint(a, b, {5, 3, 0}), Vec3(5, 0, 0));
    EXPECT_EQ(ClosestPoint(a, b, {-4, 1, 0}), a);
    EXPECT_EQ(ClosestPoint(a, b, {14, 1, 0}), b);
    // A segment of zero length has no direction to project on, so the result must be its one point
    // and not a division by zero.
    EXPECT_EQ(ClosestPoint(a, a, {1, 1, 1}), a);
}

}  // namespace
}  // namespace ironlap
