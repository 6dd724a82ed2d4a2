/*
 * Checks that a SerialQueue runs its tasks one at a time, in the order they were queued, on a
 * thread of its own. sync blocks the caller until its task and every earlier task have run. The
 * destructor runs everything still queued and then joins. A sync onto a queue from its own task,
 * or destroying a queue from its own task, ends the process with a message. Most tests queue their
 * work and then call an empty sync as a barrier before reading what the tasks wrote.
 */
#include "platform/dispatch/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace lumin::dispatch {
namespace {

using namespace std::chrono_literals;

TEST(SerialQueueAsync, TasksRunInOrderOnTheQueuesOwnThread) {
    std::vector<int> ran; // the queue's thread only, until sync below
    std::atomic<bool> offQueue{false};
    SerialQueue queue("test.order");
    EXPECT_EQ(queue.label(), "test.order");
    EXPECT_FALSE(queue.isCurrent());
    for (int i = 0; i < 100; ++i) {
        // i is captured by value because the loop changes it before the task runs; queue is
        // captured by reference so the task can ask isCurrent from the queue's thread.
        queue.async([&, i] {
            if (!queue.isCurrent()) {
                offQueue = true;
            }
            ran.push_back(i);
        });
    }
    // Tasks run in order, so this empty task can only run after all 100 before it; once sync
    // returns, ran can be read safely from this thread.
    queue.sync([] {});
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[i], i);
    }
    EXPECT_FALSE(offQueue);
}

// Four threads queue 200 tasks at once. fetch_add returns how many tasks were already inside the
// body, so any non-zero result means two tasks overlapped; the yield widens the window in which an
// overlap would show.
TEST(SerialQueueAsync, TasksNeverOverlap) {
    SerialQueue queue("test.overlap");
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::jthread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                queue.async([&] {
                    if (running.fetch_add(1) != 0) {
                        overlapped = true;
                    }
                    std::this_thread::yield();
                    running.fetch_sub(1);
                });
            }
        });
    }
    // Joining every producer first ensures all 200 asyncs are queued before the barrier; otherwise
    // the sync could overtake tasks that were not yet queued.
    producers.clear(); // joins
    queue.sync([] {});
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueueSync, ReturnsOnlyAfterTheTaskRanWithItsEffectsVisible) {
    SerialQueue queue("test.sync");
    int value = 0; // plain int: the sanitizer checks that sync orders the accesses
    queue.sync([&] {
        // The sleep makes a sync that returned without waiting read 0 instead of 42.
        std::this_thread::sleep_for(20ms);
        value = 42;
    });
    EXPECT_EQ(value, 42);
}

// The first task sleeps 20ms, so a sync that jumped the queue would record 3 before 1.
TEST(SerialQueueSync, WaitsForTasksQueuedBeforeIt) {
    SerialQueue queue("test.sync-after-async");
    std::vector<int> ran;
    queue.async([&] {
        std::this_thread::sleep_for(20ms);
        ran.push_back(1);
    });
    queue.async([&] { ran.push_back(2); });
    queue.sync([&] { ran.push_back(3); });
    EXPECT_THAT(ran, ::testing::ElementsAre(1, 2, 3));
}

TEST(SerialQueueSync, SyncFromManyThreadsIsSerialised) {
    SerialQueue queue("test.sync-many");
    long counter = 0; // guarded only by the queue
    {
        std::vector<std::jthread> callers;
        for (int t = 0; t < 4; ++t) {
            callers.emplace_back([&] {
                for (int i = 0; i < 250; ++i) {
                    queue.sync([&] { ++counter; });
                }
            });
        }
    }
    EXPECT_EQ(counter, 1000);
}

// The outer task blocks its own thread inside inner.sync; this works because inner runs the task
// on its own thread, and isCurrent there confirms it.
TEST(SerialQueueSync, SyncOntoAnotherQueueFromATaskWorks) {
    SerialQueue outer("test.outer");
    SerialQueue inner("test.inner");
    bool innerRan = false;
    outer.sync([&] { inner.sync([&] { innerRan = inner.isCurrent(); }); });
    EXPECT_TRUE(innerRan);
}

// The first task sleeps so that the 100 tasks after it are still queued when the destructor
// starts. Each of those tasks holds a copy of captured.
TEST(SerialQueueShutdown, DestructorRunsEverythingQueuedThenJoins) {
    std::atomic<int> ran{0};
    auto captured = std::make_shared<int>(0);
    {
        SerialQueue queue("test.shutdown");
        queue.async([&] { std::this_thread::sleep_for(20ms); });
        for (int i = 0; i < 100; ++i) {
            queue.async([&ran, captured] { ++ran; });
        }
        // Work queued by a task during shutdown is run too.
        queue.async([&] { queue.async([&ran] { ran += 1000; }); });
    }
    // 100 tasks each add 1, and the task queued during shutdown adds 1000: 1100.
    EXPECT_EQ(ran.load(), 1100);
    // Only the test's own copy remains, so every finished task's closure, with its copy of
    // captured, has been destroyed.
    EXPECT_EQ(captured.use_count(), 1) << "finished tasks were not released";
}

TEST(SerialQueueShutdown, IdleQueueShutsDownPromptly) {
    // A thread that never wakes for the close request would hang this test.
    for (int i = 0; i < 20; ++i) {
        // The queue is built and destroyed at once, 20 times, without ever being given a task.
        SerialQueue queue("test.idle");
    }
}

using SerialQueueDeathTest = ::testing::Test;

TEST_F(SerialQueueDeathTest, SyncOntoItselfAbortsInsteadOfDeadlocking) {
    // The queue starts a thread, so the threadsafe style is used; gtest then runs the death
    // statement in a fresh run of the test binary rather than in a bare fork of this multithreaded
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SerialQueue queue("test.self-sync");
            queue.sync([&] { queue.sync([] {}); });
        },
        "sync onto serial queue 'test.self-sync' from one of its own tasks would deadlock");
}

TEST_F(SerialQueueDeathTest, SyncOntoItselfFromAnAsyncTaskAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The abort happens on the queue's thread while the main thread sleeps; the sleep keeps the
    // statement from ending, and the queue from being destroyed, first.
    EXPECT_DEATH(
        {
            SerialQueue queue("test.self-sync-async");
            queue.async([&] { queue.sync([] {}); });
            std::this_thread::sleep_for(10s); // the abort comes first
        },
        "would deadlock");
}

// queue.reset() inside the task runs the queue's destructor on the queue's own thread.
TEST_F(SerialQueueDeathTest, DestroyingTheQueueFromItsOwnTaskAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto queue = std::make_unique<SerialQueue>("test.self-destroy");
            queue->async([&] { queue.reset(); });
            std::this_thread::sleep_for(10s);
        },
        "destroyed by one of its own tasks");
}

} // namespace
} // namespace lumin::dispatch
