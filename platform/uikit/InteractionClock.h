#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace lumin::uikit {

// The main loop's clock: the time, in seconds, that touches carry and that
// gesture recognisers wait on. One for the process, made on first use; it
// belongs to the main thread (calling it from another thread aborts).
//
// Time never goes back. `advanceTo(t)` runs the timers due at or before `t`
// in the order they are due (those due at the same instant in the order they
// were scheduled); a timer scheduled while this happens for a time at or
// before `t` runs too. In virtual time `now()` reads each timer's due time
// while it runs.
// A timer scheduled for a time already past runs at the next advance.
//
// Virtual time (the default): time moves only by `advanceTo`, so tests and
// the command-line host are deterministic. Real time (`followRealTime()`):
// `now()` is the time it read when the call was made plus the steady clock
// since then, timers fire on the main run loop at their due time, and
// `advanceTo` a time ahead of it moves the clock forward to it (a touch is
// never delivered before its own timestamp). `followVirtualTime()` stops the
// clock where it stands.
//
// The window advances the clock to a touch's timestamp before delivering the
// touch, so a timer due before the touch runs first.
class InteractionClock {
public:
    using Task = std::function<void()>;

    // Keeps a scheduled task; destroying it (or `cancel()`) cancels the task
    // if it has not run. Safe to outlive the clock.
    class [[nodiscard]] Timer {
    public:
        Timer() = default;
        Timer(Timer&& other) noexcept = default;
        Timer& operator=(Timer&& other) noexcept;
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;
        ~Timer();

        void cancel();
        // Whether the task is still waiting to run.
        [[nodiscard]] bool isScheduled() const;

    private:
        friend class InteractionClock;
        struct Core;
        using Key = std::pair<double, std::uint64_t>;
        Timer(std::weak_ptr<Core> core, Key key) : core_(std::move(core)), key_(key) {}

        std::weak_ptr<Core> core_;
        Key key_{0, 0};
    };

    static InteractionClock& main();

    InteractionClock(const InteractionClock&) = delete;
    InteractionClock& operator=(const InteractionClock&) = delete;
    ~InteractionClock();

    double now() const;
    void advanceTo(double time);
    Timer schedule(double at, Task task);

    void followRealTime();
    void followVirtualTime();
    bool followsRealTime() const;

private:
    InteractionClock();

    std::shared_ptr<Timer::Core> core_;
};

} // namespace lumin::uikit
