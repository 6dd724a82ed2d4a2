#include "platform/dispatch/RunLoop.h"

#include "platform/objc/Fatal.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

namespace lumin::dispatch {

namespace {

// Orders std::push_heap / pop_heap so that the front is the earliest task.
struct DueLater {
    bool operator()(const auto& a, const auto& b) const {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
};

} // namespace

// Observers are reached only from the loop's thread, so the list needs no lock.
struct RunLoop::TurnObserverRegistration::Entry {
    std::function<void()> observer;
    bool active = true;
};

struct RunLoop::TurnObserverRegistration::List {
    explicit List(std::thread::id owner) : owner(owner) {}
    const std::thread::id owner;
    std::vector<std::shared_ptr<Entry>> entries;
};

RunLoop::TurnObserverRegistration::TurnObserverRegistration(std::weak_ptr<List> list,
                                                            std::shared_ptr<Entry> entry)
    : list_(std::move(list)), entry_(std::move(entry)) {}

RunLoop::TurnObserverRegistration&
RunLoop::TurnObserverRegistration::operator=(TurnObserverRegistration&& other) noexcept {
    if (this != &other) {
        remove();
        list_ = std::move(other.list_);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

RunLoop::TurnObserverRegistration::~TurnObserverRegistration() {
    remove();
}

void RunLoop::TurnObserverRegistration::remove() {
    if (!entry_) {
        return;
    }
    if (auto list = list_.lock()) {
        if (std::this_thread::get_id() != list->owner) {
            objc::fatal("a run loop's turn observer was removed off the loop's thread");
        }
        entry_->active = false;
        std::erase(list->entries, entry_);
    }
    list_.reset();
    entry_.reset();
}

bool RunLoop::TurnObserverRegistration::isRegistered() const {
    return entry_ && !list_.expired();
}

// Checks the thread and counts nesting for the length of one run call.
class RunLoop::RunScope {
public:
    RunScope(RunLoop& loop, const char* operation) : loop_(loop) {
        loop_.requireOwnerThread(operation);
        ++loop_.runDepth_;
    }
    ~RunScope() { --loop_.runDepth_; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    RunLoop& loop_;
};

RunLoop::RunLoop()
    : owner_(std::this_thread::get_id()),
      turnObservers_(std::make_shared<TurnObserverRegistration::List>(owner_)) {}

RunLoop::~RunLoop() {
    if (runDepth_ > 0) {
        objc::fatal("a run loop was destroyed by one of its own tasks");
    }
}

RunLoop& RunLoop::main() {
    // Never destroyed: threads that outlive main(), such as a notification
    // centre's receive thread, may still post while the process exits.
    static RunLoop* const mainLoop = [] {
        // The main loop stands for the phone's main thread; binding it to a
        // worker by accident would move every view onto the wrong thread.
        if (gettid() != getpid()) {
            objc::fatal("RunLoop::main() was first asked for off the process's main "
                        "thread; the host's main thread must ask first");
        }
        return new RunLoop();
    }();
    return *mainLoop;
}

void RunLoop::post(Task task) {
    assert(task && "posting an empty task");
    std::lock_guard lock(mutex_);
    enqueueLocked(std::move(task));
    // Notified under the lock: once the loop can see the task, the poster no
    // longer touches the loop, so the loop may be destroyed right after.
    wake_.notify_one();
}

void RunLoop::postAfter(Clock::duration delay, Task task) {
    assert(task && "posting an empty task");
    std::lock_guard lock(mutex_);
    delayed_.push_back({Clock::now() + delay, nextDelayedSequence_++, std::move(task)});
    std::push_heap(delayed_.begin(), delayed_.end(), DueLater{});
    wake_.notify_one();
}

void RunLoop::runUntilIdle() {
    RunScope scope(*this, "runUntilIdle");
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (!hasReadyWorkLocked(Clock::now())) {
                return;
            }
        }
        runOneTurn();
    }
}

void RunLoop::runFor(Clock::duration duration) {
    runUntil([] { return false; }, duration);
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, Clock::duration timeout) {
    RunScope scope(*this, "runUntil");
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!predicate()) {
        if (waitForWork(deadline) != Wake::Work) {
            return predicate();
        }
        runOneTurn();
    }
    return true;
}

void RunLoop::run() {
    RunScope scope(*this, "run");
    while (waitForWork(std::nullopt) == Wake::Work) {
        runOneTurn();
    }
}

void RunLoop::stop() {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    wake_.notify_one();
}

RunLoop::TurnObserverRegistration RunLoop::addTurnObserver(std::function<void()> observer) {
    requireOwnerThread("addTurnObserver");
    assert(observer && "adding an empty turn observer");
    auto entry = std::make_shared<TurnObserverRegistration::Entry>();
    entry->observer = std::move(observer);
    turnObservers_->entries.push_back(entry);
    return TurnObserverRegistration(turnObservers_, std::move(entry));
}

bool RunLoop::isCurrent() const {
    return std::this_thread::get_id() == owner_;
}

RunLoop::Wake RunLoop::waitForWork(std::optional<Clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    while (true) {
        if (stopRequested_) {
            stopRequested_ = false;
            return Wake::Stopped;
        }
        const Clock::time_point now = Clock::now();
        if (deadline && now >= *deadline) {
            return Wake::TimedOut;
        }
        if (hasReadyWorkLocked(now)) {
            return Wake::Work;
        }
        std::optional<Clock::time_point> wakeAt = deadline;
        if (!delayed_.empty()) {
            wakeAt = wakeAt ? std::min(*wakeAt, delayed_.front().due) : delayed_.front().due;
        }
        if (wakeAt) {
            wake_.wait_until(lock, *wakeAt);
        } else {
            wake_.wait(lock);
        }
    }
}

void RunLoop::runOneTurn() {
    std::uint64_t turnEnd = 0;
    {
        std::lock_guard lock(mutex_);
        promoteDueTasksLocked(Clock::now());
        turnEnd = nextSequence_;
    }
    // Tasks are taken one at a time rather than as a batch, so that a nested
    // run started by one of them continues with the very next task.
    while (std::optional<Task> task = takeTaskQueuedBefore(turnEnd)) {
        (*task)();
    }
    notifyTurnObservers();
}

std::optional<RunLoop::Task> RunLoop::takeTaskQueuedBefore(std::uint64_t turnEnd) {
    std::lock_guard lock(mutex_);
    if (queue_.empty() || queue_.front().sequence >= turnEnd) {
        return std::nullopt;
    }
    Task task = std::move(queue_.front().task);
    queue_.pop_front();
    return task;
}

void RunLoop::notifyTurnObservers() {
    // A copy, so that observers may add or remove observers while we go.
    const std::vector<std::shared_ptr<TurnObserverRegistration::Entry>> observers =
        turnObservers_->entries;
    for (const auto& entry : observers) {
        if (entry->active) {
            entry->observer();
        }
    }
}

void RunLoop::enqueueLocked(Task task) {
    queue_.push_back({nextSequence_++, std::move(task)});
}

void RunLoop::promoteDueTasksLocked(Clock::time_point now) {
    while (!delayed_.empty() && delayed_.front().due <= now) {
        std::pop_heap(delayed_.begin(), delayed_.end(), DueLater{});
        enqueueLocked(std::move(delayed_.back().task));
        delayed_.pop_back();
    }
}

bool RunLoop::hasReadyWorkLocked(Clock::time_point now) const {
    return !queue_.empty() || (!delayed_.empty() && delayed_.front().due <= now);
}

void RunLoop::requireOwnerThread(const char* operation) const {
    if (!isCurrent()) {
        objc::fatal(std::string("RunLoop::") + operation +
                    " called off the thread that owns the loop");
    }
}

} // namespace lumin::dispatch
