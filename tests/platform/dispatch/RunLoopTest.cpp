/*
 * Tests RunLoop, a task queue bound to the thread that constructs it, with RunLoop::main bound to
 * the host's main thread. post and postAfter may be called from any thread. Tasks run only when
 * the owning thread calls runUntilIdle, runUntil, runFor or run. Each turn runs the tasks that
 * were queued when it began, then the turn observers in the order they were added. Tasks posted
 * during a turn wait for the next turn. Observers stay registered only while their move-only
 * TurnObserverRegistration does. The remaining tests cover stop requests, delayed tasks in due
 * order, tasks destroyed with the loop, and aborts when a call comes from the wrong thread.
 */
#include "platform/dispatch/RunLoop.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lumin::dispatch {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Generous: only a broken loop waits this long, so slow machines never flake.
constexpr auto kPatience = 10s;

// The loop is constructed on the test thread, so that thread owns it and the tasks run there.
TEST(RunLoopOrder, TasksRunInPostingOrderOnTheLoopThread) {
    RunLoop loop;
    std::vector<int> ran;
    bool allOnLoopThread = true;
    for (int i = 0; i < 5; ++i) {
        loop.post([&, i] {
            ran.push_back(i);
            allOnLoopThread = allOnLoopThread && loop.isCurrent();
        });
    }
    // post only queues; nothing runs until the owner drives the loop.
    EXPECT_TRUE(ran.empty()) << "post must not run the task on the spot";
    loop.runUntilIdle();
    EXPECT_THAT(ran, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_TRUE(allOnLoopThread);
}

// Four threads each post 200 tasks. How the threads interleave is unspecified, so only each
// thread's own order is checked.
TEST(RunLoopOrder, PostsFromOtherThreadsKeepEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kTasksPerThread = 200;
    RunLoop loop;
    std::vector<std::vector<int>> seenPerThread(kThreads); // touched on the loop thread only
    std::atomic<bool> offLoopThread{false};
    {
        // The jthreads join at the end of this scope, so all 800 posts are queued before
        // runUntilIdle starts.
        std::vector<std::jthread> posters;
        for (int t = 0; t < kThreads; ++t) {
            posters.emplace_back([&, t] {
                for (int i = 0; i < kTasksPerThread; ++i) {
                    loop.post([&, t, i] {
                        if (!loop.isCurrent()) {
                            offLoopThread = true;
                        }
                        seenPerThread[t].push_back(i);
                    });
                }
            });
        }
    }
    loop.runUntilIdle();
    EXPECT_FALSE(offLoopThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seenPerThread[t].size(), static_cast<std::size_t>(kTasksPerThread));
        for (int i = 0; i < kTasksPerThread; ++i) {
            EXPECT_EQ(seenPerThread[t][i], i) << "thread " << t;
        }
    }
}

TEST(RunLoopOrder, IsCurrentOnlyOnTheOwningThread) {
    RunLoop loop;
    EXPECT_TRUE(loop.isCurrent());
    bool currentElsewhere = true;
    // The worker thread is joined before its result is read.
    std::thread([&] { currentElsewhere = loop.isCurrent(); }).join();
    EXPECT_FALSE(currentElsewhere);
}

// Every thread gets the same main loop, but isCurrent is true only on the main thread.
TEST(RunLoopOrder, MainLoopIsOneLoopBoundToTheMainThread) {
    RunLoop& main = RunLoop::main();
    EXPECT_EQ(&main, &RunLoop::main());
    EXPECT_TRUE(main.isCurrent());
    RunLoop* seenFromWorker = nullptr;
    bool currentOnWorker = true;
    std::thread([&] {
        seenFromWorker = &RunLoop::main();
        currentOnWorker = seenFromWorker->isCurrent();
    }).join();
    EXPECT_EQ(seenFromWorker, &main);
    EXPECT_FALSE(currentOnWorker);
}

// The first and second tasks were both queued when the turn began, so they run together and are
// followed by the observer. The task posted by the first task then gets a turn of its own and a
// second observer call.
TEST(RunLoopTurns, TaskPostedByATaskRunsInTheNextTurnAfterTheObservers) {
    RunLoop loop;
    std::vector<std::string> events;
    auto observer = loop.addTurnObserver([&] { events.push_back("end of turn"); });
    loop.post([&] {
        events.push_back("first");
        loop.post([&] { events.push_back("posted by first"); });
    });
    loop.post([&] { events.push_back("second"); });
    loop.runUntilIdle();
    EXPECT_THAT(events,
                ElementsAre("first", "second", "end of turn", "posted by first", "end of turn"));
}

// runUntilIdle keeps taking turns while work remains, including work posted by an observer. Task 3
// sets the flag, the observer at the end of that turn posts one more task, and one more turn runs
// it.
TEST(RunLoopTurns, RunUntilIdleRunsChainsOfWorkFromTasksAndObservers) {
    RunLoop loop;
    std::vector<std::string> events;
    bool layoutRequested = false;
    // Like a layout pass that finds one more thing to do after a task.
    auto observer = loop.addTurnObserver([&] {
        if (layoutRequested) {
            layoutRequested = false;
            loop.post([&] { events.push_back("queued by observer"); });
        }
    });
    loop.post([&] {
        events.push_back("task 1");
        loop.post([&] {
            events.push_back("task 2");
            loop.post([&] {
                events.push_back("task 3");
                layoutRequested = true;
            });
        });
    });
    loop.runUntilIdle();
    EXPECT_THAT(events, ElementsAre("task 1", "task 2", "task 3", "queued by observer"));
}

// With nothing queued, no turn happens and observers are not called; one empty task gives exactly
// one turn.
TEST(RunLoopTurns, NoTurnWithoutWork) {
    RunLoop loop;
    int turns = 0;
    auto observer = loop.addTurnObserver([&] { ++turns; });
    loop.runUntilIdle();
    EXPECT_EQ(turns, 0);
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(turns, 1);
}

// Both observers are registered before any turn, so a single turn calls them in the order added.
TEST(RunLoopTurns, ObserversRunInTheOrderAdded) {
    RunLoop loop;
    std::vector<int> calls;
    auto first = loop.addTurnObserver([&] { calls.push_back(1); });
    auto second = loop.addTurnObserver([&] { calls.push_back(2); });
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_THAT(calls, ElementsAre(1, 2));
}

// The nested runUntilIdle inside the first task runs the two tasks still queued behind it before
// the outer task resumes.
TEST(RunLoopTurns, NestedRunKeepsTheQueueOrder) {
    RunLoop loop;
    std::vector<std::string> events;
    loop.post([&] {
        events.push_back("outer begins");
        loop.runUntilIdle();
        events.push_back("outer ends");
    });
    loop.post([&] { events.push_back("next"); });
    loop.post([&] { events.push_back("after next"); });
    loop.runUntilIdle();
    EXPECT_THAT(events, ElementsAre("outer begins", "next", "after next", "outer ends"));
}

TEST(RunLoopObserverRemoval, RemovedObserverIsNotCalled) {
    RunLoop loop;
    int calls = 0;
    auto registration = loop.addTurnObserver([&] { ++calls; });
    loop.post([] {});
    loop.runUntilIdle();
    ASSERT_EQ(calls, 1);

    registration.remove();
    // After remove, the registration reports itself as unregistered.
    EXPECT_FALSE(registration.isRegistered());
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST(RunLoopObserverRemoval, DestroyingTheRegistrationRemovesTheObserver) {
    RunLoop loop;
    int calls = 0;
    {
        auto registration = loop.addTurnObserver([&] { ++calls; });
        // Moving transfers the registration, and the moved-from object reports itself as
        // unregistered. The destruction of movedTo at the end of the scope is what removes the
        // observer.
        auto movedTo = std::move(registration);
        EXPECT_FALSE(registration.isRegistered());
        EXPECT_TRUE(movedTo.isRegistered());
    }
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST(RunLoopObserverRemoval, MoveAssignmentDropsTheObserverItReplaces) {
    RunLoop loop;
    std::vector<std::string> calls;
    auto registration = loop.addTurnObserver([&] { calls.push_back("old"); });
    // Assigning over a live registration removes its old observer, so only the new one is called.
    registration = loop.addTurnObserver([&] { calls.push_back("new"); });
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_THAT(calls, ElementsAre("new"));
}

// The task removes the observer before the end-of-turn pass, so it is never called.
TEST(RunLoopObserverRemoval, ObserverRemovedByATaskIsSkippedThatTurn) {
    RunLoop loop;
    int calls = 0;
    auto registration = loop.addTurnObserver([&] { ++calls; });
    loop.post([&] { registration.remove(); });
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST(RunLoopObserverRemoval, ObserverRemovedByAnEarlierObserverIsSkippedInTheSamePass) {
    RunLoop loop;
    int laterCalls = 0;
    RunLoop::TurnObserverRegistration later;
    // Observers run in the order added, so this one removes the later one before that observer's
    // turn in the same pass.
    auto earlier = loop.addTurnObserver([&] { later.remove(); });
    later = loop.addTurnObserver([&] { ++laterCalls; });
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(laterCalls, 0);
}

// The shared pointer's use count shows whether the closure was destroyed after the observer
// removed itself.
TEST(RunLoopObserverRemoval, ObserverMayRemoveItselfWhileRunning) {
    RunLoop loop;
    auto captured = std::make_shared<int>(7);
    int seen = 0;
    RunLoop::TurnObserverRegistration self;
    self = loop.addTurnObserver([&, captured] {
        self.remove();    // drops the registration's hold on this very closure
        seen = *captured; // the closure must still be alive here
    });
    loop.post([] {});
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(seen, 7);
    // A count of one means the removed closure and its captured copy were released.
    EXPECT_EQ(captured.use_count(), 1) << "the removed observer was not released";
}

// An observer added during a pass is not called in that pass; it runs from the next turn on.
TEST(RunLoopObserverRemoval, ObserverAddedDuringAPassStartsWithTheNextTurn) {
    RunLoop loop;
    int addedCalls = 0;
    RunLoop::TurnObserverRegistration added;
    auto adder = loop.addTurnObserver([&] {
        if (!added.isRegistered()) {
            added = loop.addTurnObserver([&] { ++addedCalls; });
        }
    });
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(addedCalls, 0);
    loop.post([] {});
    loop.runUntilIdle();
    EXPECT_EQ(addedCalls, 1);
}

// A registration can be kept after its loop is destroyed, and then it reports itself as
// unregistered.
TEST(RunLoopObserverRemoval, RegistrationMayOutliveTheLoop) {
    RunLoop::TurnObserverRegistration registration;
    {
        RunLoop loop;
        registration = loop.addTurnObserver([] {});
    }
    EXPECT_FALSE(registration.isRegistered());
    registration.remove(); // must be harmless
}

TEST(RunLoopWaiting, RunUntilTimesOutWhenThePredicateNeverHolds) {
    RunLoop loop;
    const auto start = RunLoop::Clock::now();
    // runUntil returns false when the timeout passes with the predicate never true, and it does
    // not return before that.
    const bool held = loop.runUntil([] { return false; }, 50ms);
    EXPECT_FALSE(held);
    EXPECT_GE(RunLoop::Clock::now() - start, 50ms) << "returned before the timeout";
}

TEST(RunLoopWaiting, RunUntilReturnsOnceWorkFromAnotherThreadMakesThePredicateHold) {
    RunLoop loop;
    bool done = false; // loop thread only
    // The task arrives from another thread 20 ms later, so runUntil has to keep waiting for posts
    // and check the predicate again after running them.
    std::jthread worker([&] {
        std::this_thread::sleep_for(20ms);
        loop.post([&] { done = true; });
    });
    EXPECT_TRUE(loop.runUntil([&] { return done; }, kPatience));
}

// A predicate that already holds returns at once, and the queued task stays unrun.
TEST(RunLoopWaiting, RunUntilChecksThePredicateBeforeRunningAnything) {
    RunLoop loop;
    bool ran = false;
    loop.post([&] { ran = true; });
    EXPECT_TRUE(loop.runUntil([] { return true; }, kPatience));
    EXPECT_FALSE(ran);
}

// Without stop, runFor would run for the full kPatience; stop called from inside a task cuts it
// short.
TEST(RunLoopWaiting, RunForRunsWorkPostedWhileItWaitsAndHonoursStop) {
    RunLoop loop;
    int ran = 0;
    std::jthread worker([&] {
        std::this_thread::sleep_for(20ms);
        loop.post([&] {
            ++ran;
            loop.stop();
        });
    });
    const auto start = RunLoop::Clock::now();
    loop.runFor(kPatience);
    EXPECT_EQ(ran, 1);
    EXPECT_LT(RunLoop::Clock::now() - start, kPatience) << "stop did not end runFor";
}

// The posted task may or may not have run before run returns, so the test drains the loop
// afterwards and counts one run either way.
TEST(RunLoopWaiting, StopFromAnotherThreadEndsRun) {
    RunLoop loop;
    int ran = 0;
    std::jthread worker([&] {
        loop.post([&] { ++ran; });
        loop.stop();
    });
    loop.run(); // would hang if stop were lost
    worker.join();
    loop.runUntilIdle();
    EXPECT_EQ(ran, 1);
}

// A stop made before run makes run return at once. The request is then used up, so the later
// runUntil is not cut short.
TEST(RunLoopWaiting, StopBeforeRunIsNotLost) {
    RunLoop loop;
    loop.stop();
    loop.run(); // returns at once
    bool ran = false;
    loop.post([&] { ran = true; });
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, kPatience))
        << "the stop request must be used up by the run it ended";
}

// stop takes effect after the current turn, so a task already queued in that turn still runs.
TEST(RunLoopWaiting, StopFromATaskEndsRunAfterThatTurn) {
    RunLoop loop;
    std::vector<std::string> events;
    loop.post([&] {
        events.push_back("stopping");
        loop.stop();
    });
    loop.post([&] { events.push_back("same turn"); });
    loop.run();
    EXPECT_THAT(events, ElementsAre("stopping", "same turn"));
}

// runUntilIdle returns without waiting for a task that is not yet due; runUntil waits, and the
// task runs no sooner than 30 ms after posting.
TEST(RunLoopDelayedTasks, DelayedTaskRunsOnlyOnceDue) {
    RunLoop loop;
    bool ran = false;
    const auto posted = RunLoop::Clock::now();
    RunLoop::Clock::time_point ranAt;
    loop.postAfter(30ms, [&] {
        ran = true;
        ranAt = RunLoop::Clock::now();
    });
    loop.runUntilIdle();
    EXPECT_FALSE(ran) << "runUntilIdle must not wait for a task that is not due";
    ASSERT_TRUE(loop.runUntil([&] { return ran; }, kPatience));
    EXPECT_GE(ranAt - posted, 30ms);
}

// The immediate task runs first. The two 10 ms tasks follow in posting order, and the 40 ms task
// runs last.
TEST(RunLoopDelayedTasks, DelayedTasksRunInDueOrderThenPostingOrder) {
    RunLoop loop;
    std::vector<std::string> ran;
    loop.postAfter(40ms, [&] { ran.push_back("late"); });
    loop.postAfter(10ms, [&] { ran.push_back("early A"); });
    loop.postAfter(10ms, [&] { ran.push_back("early B"); });
    loop.post([&] { ran.push_back("now"); });
    ASSERT_TRUE(loop.runUntil([&] { return ran.size() == 4; }, kPatience));
    // The two early tasks may come due at the same instant or not; either way
    // A was posted first and is due no later than B.
    EXPECT_THAT(ran, ElementsAre("now", "early A", "early B", "late"));
}

// Destroying the loop destroys both the immediate task and the delayed task unrun. A use count of
// one shows both captured copies were released.
TEST(RunLoopLifetime, TasksLeftInTheQueueAreDestroyedWithoutRunning) {
    auto captured = std::make_shared<int>(0);
    bool ran = false;
    {
        RunLoop loop;
        loop.post([&ran, captured] { ran = true; });
        loop.postAfter(1h, [&ran, captured] { ran = true; });
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(RunLoopLifetime, LoopMayBeDestroyedRightAfterAnotherThreadsLastPost) {
    // The poster's last touch of the loop must come before the loop can see
    // the task; sanitizers catch a late notify on a destroyed loop here.
    for (int round = 0; round < 50; ++round) {
        // Each of the 50 rounds uses a new loop, which widens the window for a late touch by the
        // poster.
        auto loop = std::make_unique<RunLoop>();
        bool ran = false;
        std::jthread poster([&] { loop->post([&] { ran = true; }); });
        ASSERT_TRUE(loop->runUntil([&] { return ran; }, kPatience));
        // The loop is destroyed while the poster thread may still be returning from post; the
        // poster is joined only when it goes out of scope after this.
        loop.reset();
    }
}

using RunLoopDeathTest = ::testing::Test;

TEST_F(RunLoopDeathTest, RunningFromAnotherThreadAborts) {
    // Each death test runs in a child process, where the loop's owner is the child's main thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RunLoop loop;
    // Driving the loop from a thread other than its owner aborts with this message.
    EXPECT_DEATH(std::thread([&] { loop.runUntilIdle(); }).join(),
                 "runUntilIdle called off the thread that owns the loop");
}

TEST_F(RunLoopDeathTest, AddingAnObserverFromAnotherThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RunLoop loop;
    // Adding an observer from a thread other than the owner aborts as well.
    EXPECT_DEATH(std::thread([&] { auto r = loop.addTurnObserver([] {}); }).join(),
                 "addTurnObserver called off the thread");
}

TEST_F(RunLoopDeathTest, MainLoopFirstAskedForOffTheMainThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child re-runs only this test, so the worker's call is the first request for the main
    // loop, and it aborts because it does not come from the host's main thread.
    EXPECT_DEATH(std::thread([] { RunLoop::main(); }).join(), "host's main thread must ask first");
}

} // namespace
} // namespace lumin::dispatch
