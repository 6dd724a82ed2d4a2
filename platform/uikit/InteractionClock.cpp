/*
 * Implements the interaction clock around a shared Core that holds the pending tasks, ordered by
 * due time and then by sequence, along with the virtual time and, in real-time mode, a base time
 * plus a steady-clock origin. The clock owns the Core strongly, while Timers and posted run-loop
 * wake-ups hold it weakly and check that it is still alive before touching it. Both `advanceTo`
 * and the wake-ups drain due tasks through `runDue`. Wake-ups are posted only in real time: once
 * per scheduled task, and once for each pending task when real time is switched on.
 */
#include "platform/uikit/InteractionClock.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/uikit/MainThread.h"

#include <algorithm>
#include <map>

namespace lumin::uikit {

using Steady = std::chrono::steady_clock;

struct InteractionClock::Timer::Core {
    // The sequence also makes every key unique, so a Timer's stored key erases exactly its own
    // entry even when another task shares its due time.
    std::map<Key, Task> timers; // by due time, then by scheduling order
    std::uint64_t nextSequence = 0;
    double virtualNow = 0;
    bool real = false;
    double realBase = 0;
    Steady::time_point realOrigin;
    // Bumped on every change of mode, so a wake-up posted under the previous
    // mode does nothing.
    std::uint64_t generation = 0;

    // In real mode, for example, a realBase of 5.0 plus 0.25 s of steady time since realOrigin
    // reads 5.25.
    double now() const {
        if (!real) {
            return virtualNow;
        }
        return realBase + std::chrono::duration<double>(Steady::now() - realOrigin).count();
    }

    // Re-reads `begin()` on each pass instead of iterating, because a task may schedule or cancel
    // timers; one added for a time at or before `target` runs in this same call. The task is moved
    // out and erased before it runs, so during its run its Timer reports not scheduled and
    // cancelling it does nothing.
    void runDue(double target) {
        for (;;) {
            auto first = timers.begin();
            if (first == timers.end() || first->first.first > target) {
                break;
            }
            const double due = first->first.first;
            Task task = std::move(first->second);
            timers.erase(first);
            // The max keeps virtual time from going back when a task was scheduled for a time
            // already past.
            if (!real) {
                virtualNow = std::max(virtualNow, due);
            }
            task();
        }
        // After draining, virtual time lands on the target: `advanceTo(3)` with timers at 1 and 2
        // runs both and ends at 3.
        if (!real) {
            virtualNow = std::max(virtualNow, target);
        }
    }

    static void postWake(const std::shared_ptr<Core>& core, double due) {
        // A due time that has already passed posts with zero delay.
        const double delay = std::max(0.0, due - core->now());
        const std::weak_ptr<Core> weak = core;
        const std::uint64_t generation = core->generation;
        dispatch::RunLoop::main().postAfter(
            std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(delay)),
            [weak, generation, due] {
                const std::shared_ptr<Core> alive = weak.lock();
                if (!alive || !alive->real || alive->generation != generation) {
                    return;
                }
                // The loop may wake a hair before the clock reads the due time.
                alive->runDue(std::max(alive->now(), due));
            });
    }
};

// ---- timers --------------------------------------------------------------------------

InteractionClock::Timer& InteractionClock::Timer::operator=(Timer&& other) noexcept {
    // The guard stops a self-move from cancelling its own task. The moved-from handle is emptied
    // so its destructor cannot cancel the task it handed over.
    if (this != &other) {
        cancel();
        core_ = std::move(other.core_);
        key_ = other.key_;
        other.core_.reset();
    }
    return *this;
}

InteractionClock::Timer::~Timer() {
    cancel();
}

// If the clock is gone, or the task already ran, there is nothing to erase; emptying `core_` makes
// later calls no-ops.
void InteractionClock::Timer::cancel() {
    if (const std::shared_ptr<Core> core = core_.lock()) {
        core->timers.erase(key_);
    }
    core_.reset();
}

bool InteractionClock::Timer::isScheduled() const {
    const std::shared_ptr<Core> core = core_.lock();
    return core && core->timers.contains(key_);
}

// ---- the clock -----------------------------------------------------------------------

InteractionClock& InteractionClock::main() {
    // Destroyed at exit; timers and wake-ups only hold the core weakly.
    static InteractionClock clock;
    return clock;
}

InteractionClock::InteractionClock() : core_(std::make_shared<Timer::Core>()) {}

InteractionClock::~InteractionClock() = default;

double InteractionClock::now() const {
    requireMainThread("the interaction clock");
    return core_->now();
}

void InteractionClock::advanceTo(double time) {
    requireMainThread("the interaction clock");
    // Advancing ahead in real time shifts realBase by the gap: a reading of 10.0 and
    // `advanceTo(10.5)` add 0.5, so the clock reads 10.5 from then on. A time behind the current
    // reading leaves the clock where it is.
    if (core_->real) {
        const double current = core_->now();
        if (time > current) {
            core_->realBase += time - current;
        }
    }
    core_->runDue(std::max(time, core_->now()));
}

InteractionClock::Timer InteractionClock::schedule(double at, Task task) {
    requireMainThread("the interaction clock");
    const Timer::Key key{at, core_->nextSequence++};
    core_->timers.emplace(key, std::move(task));
    if (core_->real) {
        Timer::Core::postWake(core_, at);
    }
    return Timer(core_, key);
}

void InteractionClock::followRealTime() {
    requireMainThread("the interaction clock");
    if (core_->real) {
        return;
    }
    core_->realBase = core_->virtualNow;
    core_->realOrigin = Steady::now();
    core_->real = true;
    // Invalidates wake-ups from an earlier real-time period, which could otherwise fire after a
    // quick switch back; each pending task then gets a fresh one.
    ++core_->generation;
    for (const auto& [key, task] : core_->timers) {
        Timer::Core::postWake(core_, key.first);
    }
}

void InteractionClock::followVirtualTime() {
    requireMainThread("the interaction clock");
    if (!core_->real) {
        return;
    }
    core_->virtualNow = core_->now();
    core_->real = false;
    // Pending wake-ups are dropped even if real time resumes before they fire.
    ++core_->generation;
}

bool InteractionClock::followsRealTime() const {
    requireMainThread("the interaction clock");
    return core_->real;
}

} // namespace lumin::uikit
