#include "platform/uikit/InteractionClock.h"

#include "platform/dispatch/RunLoop.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lumin::dispatch::RunLoop;
using lumin::uikit::InteractionClock;

// The clock is the process's: each test starts from a fresh whole second
// past wherever earlier tests left it, and writes its times relative to it.
class Clock : public ::testing::Test {
protected:
    void SetUp() override {
        clock.followVirtualTime();
        base = std::floor(clock.now()) + 10;
        clock.advanceTo(base);
    }
    void TearDown() override { clock.followVirtualTime(); }

    // A timer that notes its name and the time it read when it ran.
    InteractionClock::Timer note(double at, std::string name) {
        return clock.schedule(base + at, [this, name] {
            ran.push_back(name + "@" + std::to_string(clock.now() - base).substr(0, 4));
        });
    }

    InteractionClock& clock = InteractionClock::main();
    double base = 0;
    std::vector<std::string> ran;
};

TEST_F(Clock, AdvancingRunsTheTimersDueInDueOrderAtTheirOwnTimes) {
    const auto late = note(3, "late");
    const auto first = note(1, "first");
    const auto second = note(2, "second");
    const auto alsoFirst = note(1, "alsoFirst"); // same instant: scheduling order
    const auto onTheDot = note(2.5, "onTheDot");

    clock.advanceTo(base + 2.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"first@1.00", "alsoFirst@1.00", "second@2.00",
                                             "onTheDot@2.50"}));
    EXPECT_EQ(clock.now(), base + 2.5);
    EXPECT_TRUE(late.isScheduled());
    EXPECT_FALSE(first.isScheduled());

    clock.advanceTo(base + 1); // time never goes back
    EXPECT_EQ(clock.now(), base + 2.5);
    EXPECT_EQ(ran.size(), 4u);

    clock.advanceTo(base + 10);
    EXPECT_EQ(ran.back(), "late@3.00");
    EXPECT_EQ(clock.now(), base + 10);
}

TEST_F(Clock, ATimerScheduledByATimerRunsInTheSameAdvanceOnlyIfDueByItsEnd) {
    std::vector<InteractionClock::Timer> later;
    const auto outer = clock.schedule(base + 1, [&] {
        ran.push_back("outer");
        later.push_back(note(1.5, "inside"));
        later.push_back(note(3, "beyond"));
        later.push_back(note(0.5, "past")); // already past: as soon as possible
    });
    clock.advanceTo(base + 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "past@1.00", "inside@1.50"}));
    clock.advanceTo(base + 3);
    EXPECT_EQ(ran.back(), "beyond@3.00");
}

TEST_F(Clock, AHandleCancelsItsTimerWhenCancelledReplacedOrDestroyed) {
    auto cancelled = note(1, "cancelled");
    auto replaced = note(1, "replaced");
    { const auto dropped = note(1, "dropped"); }
    const auto kept = note(1, "kept");
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isScheduled());
    replaced = note(2, "replacement");
    clock.advanceTo(base + 5);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept@1.00", "replacement@2.00"}));
}

TEST_F(Clock, FollowingRealTimeFiresTimersThroughTheMainLoop) {
    bool pending = false;
    bool fresh = false;
    const auto scheduledBefore = clock.schedule(base + 0.01, [&] { pending = true; });
    clock.followRealTime();
    EXPECT_TRUE(clock.followsRealTime());
    const double start = clock.now();
    EXPECT_GE(start, base);
    const auto scheduledAfter = clock.schedule(start + 0.01, [&] { fresh = true; });

    EXPECT_TRUE(
        RunLoop::main().runUntil([&] { return pending && fresh; }, std::chrono::seconds(10)));
    EXPECT_GE(clock.now(), start + 0.01);

    // Back to virtual time, the clock stands still and the loop fires nothing.
    clock.followVirtualTime();
    const double stopped = clock.now();
    bool fired = false;
    const auto timer = clock.schedule(stopped + 0.001, [&] { fired = true; });
    RunLoop::main().runFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(fired);
    EXPECT_EQ(clock.now(), stopped);
}

TEST_F(Clock, InRealTimeATouchAheadOfTheClockMovesItForward) {
    clock.followRealTime();
    const double ahead = clock.now() + 1000;
    bool fired = false;
    const auto timer = clock.schedule(ahead - 1, [&] { fired = true; });
    clock.advanceTo(ahead);
    EXPECT_TRUE(fired);
    EXPECT_GE(clock.now(), ahead);
}

} // namespace
