#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace lumin::apps {

// Turns SIGINT, SIGTERM and SIGHUP into a request to stop that the program
// answers at its own pace, so that it ends as after a quit: files it writes
// are complete, and what it registered in the device root is removed.
//
// The signals are blocked in the thread that makes this object and in every
// thread started after it (so it must be made before any other thread), and
// taken by a thread of its own, which calls `onStop` once, on that thread.
// A second signal while the program is still stopping ends it at once,
// after removing its participant files. Destroying the object stops the
// thread; the signals stay blocked until `endAsStopped`.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    [[nodiscard]] int received() const { return received_; }

    // If a signal asked to stop, ends the process by that signal as its
    // default action would (so a calling shell sees it), after removing its
    // participant files; otherwise answers `status`.
    int endAsStopped(int status);

private:
    void waitForSignals();

    std::function<void()> onStop_;
    std::atomic<int> received_{0};
    int signals_ = -1; // a signalfd
    int wakeup_ = -1;  // an eventfd the destructor writes to
    std::thread thread_;
};

} // namespace lumin::apps
