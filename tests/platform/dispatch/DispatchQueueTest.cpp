/*
 * Tests the dispatch layer. Serial queues made by dispatch_queue_create run async blocks in
 * posting order on their own thread, and dispatch_sync waits behind everything queued before it.
 * Queues are runtime objects held through Ref, so WeakRef shows when the last owner is gone, and
 * pending work still runs after that point. The main queue runs its blocks only when RunLoop::main
 * is run on the test's main thread. The remaining tests cover dispatch_once across threads and the
 * aborts for syncs that would deadlock and for missing or uninitialised queues.
 */
#include "platform/dispatch/DispatchQueue.h"

#include "platform/dispatch/DispatchOnce.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/WeakRef.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lumin::dispatch::RunLoop;

// The upper limit for waits that end as soon as the expected work has run.
constexpr auto kPatience = 5s;

TEST(DispatchSerialQueue, RunsBlocksInOrderOnItsOwnThreadAndSyncWaitsForThem) {
    dispatch_queue_t queue = dispatch_queue_create("test.serial", DISPATCH_QUEUE_SERIAL);
    EXPECT_EQ(queue->label(), "test.serial");
    EXPECT_FALSE(queue->isCurrent());
    std::vector<int> ran; // the queue's thread only, until the sync below
    std::vector<bool> onQueue;
    for (int i = 0; i < 10; ++i) {
        dispatch_async(queue, [&, i] {
            ran.push_back(i);
            onQueue.push_back(queue->isCurrent());
        });
    }
    // Sync runs behind everything queued before it, and its effects are
    // visible on return.
    int seenBySync = -1;
    // The sync block sees all ten entries, which shows it ran after every async block queued
    // before it.
    dispatch_sync(queue, [&] { seenBySync = static_cast<int>(ran.size()); });
    EXPECT_EQ(seenBySync, 10);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Every block saw isCurrent as true, so each one ran on the queue's own thread.
    EXPECT_EQ(onQueue, std::vector<bool>(10, true));
}

TEST(DispatchSerialQueue, SyncFromManyThreadsIsSerialised) {
    dispatch_queue_t queue = dispatch_queue_create("test.many", DISPATCH_QUEUE_SERIAL);
    int counter = 0; // touched only on the queue
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads each make 500 syncs, giving 2000 increments with no lock; the total is
        // reached only if the queue never runs two of them at once.
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                dispatch_sync(queue, [&] { ++counter; });
            }
        });
    }
    // Destroying the jthreads joins them, so every sync call has returned before the count is
    // read.
    threads.clear();
    // An empty sync from this thread orders the read of counter after the queue's last write.
    dispatch_sync(queue, [] {});
    EXPECT_EQ(counter, 2000);
}

TEST(DispatchSerialQueue, IsARuntimeObjectThatAWeakReferenceSeesGo) {
    WeakRef<DispatchQueue> weak;
    {
        dispatch_queue_t queue = dispatch_queue_create("test.weak", DISPATCH_QUEUE_SERIAL);
        // The queue is an instance of the runtime class OS_dispatch_queue, so the runtime's weak
        // references work with it.
        EXPECT_EQ(object_getClass(queue.get()), objc_getClass("OS_dispatch_queue"));
        weak = queue;
        EXPECT_EQ(weak.lock(), queue);
    }
    // Leaving the scope dropped the only strong reference, so the weak one now locks to null.
    EXPECT_FALSE(weak.lock());
}

TEST(DispatchSerialQueue, WorkHandedOverRunsEvenWhenTheLastOwnerGoesFirst) {
    std::atomic<int> ran{0};
    {
        // The check that follows the scope does not wait, so it passes only if dropping the last
        // reference lets all five sleeping blocks finish first.
        dispatch_queue_t queue = dispatch_queue_create("test.drain", DISPATCH_QUEUE_SERIAL);
        for (int i = 0; i < 5; ++i) {
            dispatch_async(queue, [&] {
                std::this_thread::sleep_for(1ms);
                ++ran;
            });
        }
    }
    EXPECT_EQ(ran, 5);
}

TEST(DispatchSerialQueue, TheLastOwnerMayGoInsideOneOfTheQueuesOwnBlocks) {
    dispatch_queue_t queue = dispatch_queue_create("test.last-owner", DISPATCH_QUEUE_SERIAL);
    WeakRef<DispatchQueue> weak(queue);
    std::atomic<bool> laterBlockRan{false};
    // The test holds this mutex while it releases its own reference. The first block cannot drop
    // its copy until then, so the block's copy is the last reference.
    std::mutex handOver;
    std::unique_lock blockStart(handOver);
    // The by-value capture keeps a second strong reference inside the block itself.
    dispatch_async(queue, [&, owner = queue]() mutable {
        std::lock_guard wait(handOver); // until the test has let go of its own reference
        owner = nullptr;                // the last one: the queue ends from inside
    });
    dispatch_async(queue, [&] { laterBlockRan = true; });
    // From here on, the block's captured copy is the queue's only owner.
    queue = nullptr;
    blockStart.unlock();
    // The queue finishes its work and goes away without stopping the process.
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Polls until the queue is gone and the later block has run, and gives up at kPatience.
    while ((weak.lock() || !laterBlockRan) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(laterBlockRan);
    EXPECT_FALSE(weak.lock());
}

TEST(DispatchMainQueue, RunsBlocksOnTheMainRunLoop) {
    RunLoop& loop = RunLoop::main();
    dispatch_queue_t main = dispatch_get_main_queue();
    // Every call returns the same main queue object.
    EXPECT_EQ(main, dispatch_get_main_queue());
    // The test body runs on the main thread, which is the thread the main queue is bound to.
    EXPECT_TRUE(main->isCurrent());
    bool ranOnMain = false;
    // The block is posted from another thread and joined before the checks, so the post has
    // happened by then.
    std::jthread([&] {
        EXPECT_FALSE(main->isCurrent());
        dispatch_async(main, [&] { ranOnMain = loop.isCurrent(); });
    }).join();
    // Posting only queues the block; it runs when the main loop is driven.
    EXPECT_FALSE(ranOnMain); // only once the loop runs
    loop.runUntilIdle();
    EXPECT_TRUE(ranOnMain);
}

TEST(DispatchMainQueue, SyncFromAnotherThreadWaitsForTheLoopToRunTheBlock) {
    RunLoop& loop = RunLoop::main();
    std::vector<std::thread::id> ranOn; // the main thread's until the waiter returns
    std::vector<std::thread::id> seenByWaiter;
    // The waiter stays blocked in dispatch_sync until the main loop runs the block, so the loop
    // has to be driven below or the test hangs.
    std::jthread waiter([&] {
        dispatch_sync(dispatch_get_main_queue(),
                      [&] { ranOn.push_back(std::this_thread::get_id()); });
        seenByWaiter = ranOn; // the block's effects are visible on return
    });
    // Drives the main loop on this thread until the waiter's block has run.
    ASSERT_TRUE(loop.runUntil([&] { return !ranOn.empty(); }, kPatience));
    waiter.join();
    // The block ran exactly once, on this thread, and the waiter saw its write after returning.
    EXPECT_EQ(seenByWaiter, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}

TEST(DispatchOnce, RunsTheBlockOnceWhileOtherCallersWaitAndSeeItsEffects) {
    // Static storage starts the once token at zero, which is the state where no run has happened.
    static dispatch_once_t once;
    std::atomic<int> runs{0};
    int value = 0; // written by the one run, read by every caller after its call
    std::atomic<int> callersThatSawTheValue{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            dispatch_once(&once, [&] {
                std::this_thread::sleep_for(5ms); // others arrive meanwhile
                value = 42;
                ++runs;
            });
            // All eight callers see 42, so a caller that arrived during the run waited for it to
            // finish.
            if (value == 42) {
                ++callersThatSawTheValue;
            }
        });
    }
    threads.clear();
    // A later call with a different block does not run it, leaving runs at 1.
    dispatch_once(&once, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(callersThatSawTheValue, 8);
}

using DispatchDeathTest = ::testing::Test;

TEST_F(DispatchDeathTest, SyncOntoTheMainQueueFromTheMainThreadStopsInsteadOfDeadlocking) {
    // The threadsafe style re-runs the test in a fresh child process, which these tests need
    // because the parent already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child first binds the main loop to its own main thread, then makes a sync from that same
    // thread, which has to abort with this message instead of hanging.
    EXPECT_DEATH(
        {
            RunLoop::main();
            dispatch_sync(dispatch_get_main_queue(), [] {});
        },
        "dispatch_sync onto the main queue from the main thread would deadlock");
}

TEST_F(DispatchDeathTest, SyncOntoASerialQueueFromItsOwnBlockStopsInsteadOfDeadlocking) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A sync from inside a block on the same serial queue would wait for itself, so the runtime
    // aborts with the queue's label in the message.
    EXPECT_DEATH(
        {
            dispatch_queue_t queue = dispatch_queue_create("test.self", DISPATCH_QUEUE_SERIAL);
            dispatch_sync(queue, [&] { dispatch_sync(queue, [] {}); });
        },
        "sync onto serial queue 'test.self' from one of its own tasks would deadlock");
}

TEST_F(DispatchDeathTest, WorkForNoQueueOrABlankOneIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both kinds of call refuse a null queue.
    EXPECT_DEATH(dispatch_async(nullptr, [] {}), "dispatch_async onto no queue");
    EXPECT_DEATH(dispatch_sync(nullptr, [] {}), "dispatch_sync onto no queue");
    // An object that is only allocated and was never set up by dispatch_queue_create is refused as
    // well.
    auto blank = objc::alloc<DispatchQueue>();
    EXPECT_DEATH(dispatch_async(blank, [] {}), "never made by dispatch_queue_create");
}

} // namespace
