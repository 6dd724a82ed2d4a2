#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lumin::dispatch {

/// A thread of its own that runs tasks one at a time, in the order they were
/// queued. Any thread may queue work.
///
/// Shutdown. The destructor runs every task still queued, including tasks
/// that those tasks queue on the way, then joins the thread: work handed to
/// the queue is never silently lost. A task that re-queues itself forever
/// therefore keeps the destructor waiting. Destroying the queue from one of
/// its own tasks is a programming error and aborts with a message.
///
/// Deadlock. `sync` from a task of this very queue would wait for itself; it
/// aborts with a message naming the queue instead, in every build. Cycles
/// through other queues (A syncs onto B which syncs onto A) are not detected.
class SerialQueue {
public:
    using Task = std::function<void()>;

    /// Starts the queue's thread. `label` names the queue in messages and,
    /// shortened, as the thread's name in a debugger.
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    /// Queues `task` and returns at once.
    void async(Task task);
    /// Queues `task` behind everything already queued and blocks until it has
    /// run; its effects are visible to the caller when `sync` returns.
    void sync(const Task& task);

    [[nodiscard]] const std::string& label() const { return label_; }
    /// Whether the caller is one of this queue's tasks.
    [[nodiscard]] bool isCurrent() const;

private:
    void runTasks();

    const std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_; // guarded by mutex_
    bool closing_ = false;   // guarded by mutex_
    std::thread worker_;     // last, so the thread starts once the rest is ready
};

} // namespace lumin::dispatch
