#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lumin::dispatch {

/// A task loop owned by one thread: the thread that constructs it is the only
/// one that may run it, and every task and observer runs there.
///
/// Turns. A turn takes the tasks that are queued when it starts (after moving
/// every delayed task that has come due to the back of the queue) and runs
/// them one by one in the order they were posted; a task posted while the
/// turn runs belongs to the next turn. After its tasks, the turn calls each
/// end-of-turn observer once, in the order they were added. The layout pass of
/// the view layer is such an observer, so it sees the effects of every task
/// of the turn.
///
/// Idle. The loop is idle when no task is queued and no delayed task has come
/// due. A delayed task whose time has not come does not make the loop busy.
/// A turn only happens when there is work: to get the observers called with
/// nothing else to do, post an empty-bodied task.
///
/// Ordering. Tasks posted from one thread run in the order that thread posted
/// them. Tasks posted from several threads run in the order the loop received
/// them. A delayed task joins the queue when the loop sees it is due, behind
/// what is already queued; delayed tasks due at the same instant keep their
/// posting order.
///
/// Nesting. A task may run the loop again (a modal wait, say). The nested run
/// keeps taking tasks from the front of the one queue, so the order above
/// holds, and its turns call the observers too. `stop()` ends the innermost
/// run in progress.
///
/// Lifetime. Tasks still queued when the loop is destroyed are destroyed
/// without running. Nobody may post to a loop that is being destroyed.
///
/// Failures. Running the loop, or adding or removing an observer, from any
/// thread but the owner is a programming error that aborts with a message in
/// every build (a silent data race would be far harder to find). A task or
/// observer must not throw: an escaping exception ends the process, as an
/// uncaught exception in a block does on the phone.
class RunLoop {
public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    /// Keeps an end-of-turn observer registered; destroying it (or calling
    /// `remove`) unregisters the observer. Must be destroyed on the loop's
    /// thread unless the loop is already gone. Once removed, the observer is
    /// not called again, even later in a pass that is under way.
    class TurnObserverRegistration {
    public:
        TurnObserverRegistration() = default;
        TurnObserverRegistration(TurnObserverRegistration&& other) noexcept = default;
        TurnObserverRegistration& operator=(TurnObserverRegistration&& other) noexcept;
        TurnObserverRegistration(const TurnObserverRegistration&) = delete;
        TurnObserverRegistration& operator=(const TurnObserverRegistration&) = delete;
        ~TurnObserverRegistration();

        void remove();
        [[nodiscard]] bool isRegistered() const;

    private:
        friend class RunLoop;
        struct Entry;
        struct List;
        TurnObserverRegistration(std::weak_ptr<List> list, std::shared_ptr<Entry> entry);

        std::weak_ptr<List> list_;
        std::shared_ptr<Entry> entry_;
    };

    /// Binds the new loop to the calling thread.
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    /// The process's main run loop. It is bound to the thread that asks for it
    /// first, so the host's main thread must ask before any other thread does
    /// (a library may then fetch it from anywhere to post). Asking first from
    /// another thread aborts with a message. The loop is never destroyed, so a
    /// thread may post to it even while the process exits.
    static RunLoop& main();

    /// Queues `task` to run on the loop's thread. Any thread may post.
    void post(Task task);
    /// Queues `task` once `delay` has passed. Any thread may post.
    void postAfter(Clock::duration delay, Task task);

    /// Runs turns until the loop is idle (see above), including the work that
    /// tasks and end-of-turn observers queue on the way. Does not wait for
    /// delayed tasks that are not yet due, and does not look at `stop()`.
    void runUntilIdle();
    /// Runs turns, waiting for work in between, until `duration` has passed or
    /// `stop()` is called.
    void runFor(Clock::duration duration);
    /// Runs turns, waiting for work in between, until `predicate` holds (it is
    /// checked first and after each turn), `timeout` has passed or `stop()` is
    /// called. Returns whether the predicate held.
    bool runUntil(const std::function<bool()>& predicate, Clock::duration timeout);
    /// Runs turns, waiting for work in between, until `stop()` is called.
    void run();
    /// Ends the innermost `run`, `runFor` or `runUntil` after its current
    /// turn. Any thread may call it. If none is in progress, the next one to
    /// start returns at once: a stop sent just before the loop starts is not
    /// lost.
    void stop();

    /// Registers `observer` to be called after each turn's tasks, on the loop's
    /// thread. Only the loop's thread may add observers.
    [[nodiscard]] TurnObserverRegistration addTurnObserver(std::function<void()> observer);

    /// Whether the caller runs on the loop's thread.
    [[nodiscard]] bool isCurrent() const;

private:
    struct QueuedTask {
        std::uint64_t sequence;
        Task task;
    };
    struct DelayedTask {
        Clock::time_point due;
        std::uint64_t sequence;
        Task task;
    };
    enum class Wake { Work, TimedOut, Stopped };
    class RunScope;

    Wake waitForWork(std::optional<Clock::time_point> deadline);
    void runOneTurn();
    std::optional<Task> takeTaskQueuedBefore(std::uint64_t turnEnd);
    void notifyTurnObservers();
    void enqueueLocked(Task task);
    void promoteDueTasksLocked(Clock::time_point now);
    [[nodiscard]] bool hasReadyWorkLocked(Clock::time_point now) const;
    void requireOwnerThread(const char* operation) const;

    const std::thread::id owner_;
    int runDepth_ = 0; // owner thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QueuedTask> queue_;          // guarded by mutex_
    std::vector<DelayedTask> delayed_;      // guarded by mutex_; a min-heap on (due, sequence)
    std::uint64_t nextSequence_ = 0;        // guarded by mutex_
    std::uint64_t nextDelayedSequence_ = 0; // guarded by mutex_
    bool stopRequested_ = false;            // guarded by mutex_

    std::shared_ptr<TurnObserverRegistration::List> turnObservers_;
};

} // namespace lumin::dispatch
