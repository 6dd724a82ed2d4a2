#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class UIView;

namespace lumin::uikit {

// A change of an animatable view property made inside an animation block
// (a switch's "on" and a slider's "value" count as properties too).
struct AnimatedChange {
    const UIView* view;   // identity only, never dereferenced: the view may be gone
    std::string property; // "frame", "alpha", "backgroundColor", "tintColor"
};

// One `animateWithDuration:animations:` that ran.
struct AnimationRecord {
    std::uint64_t sequence; // 1 for the process's first animation, then counting up
    double duration;        // seconds
    std::vector<AnimatedChange> changes;
};

// The animations the process has run. Nothing is drawn in between on this
// platform, so an animation applies its changes at once; the log is how a
// host or a test sees that a change was animated, and over how long.
//
// Records are kept in the order the animations started (a nested animation
// after the one around it), the latest `capacity` of them; a change is
// noted in the innermost animation running when it was made.
//
// One log for the process, made on first use and never destroyed; it
// belongs to the main thread, like the views that write to it.
class AnimationLog {
public:
    static constexpr std::size_t capacity = 256;

    static AnimationLog& main();

    AnimationLog(const AnimationLog&) = delete;
    AnimationLog& operator=(const AnimationLog&) = delete;

    const std::deque<AnimationRecord>& records() const { return records_; }
    // The record of the animation that started last, or null if none did.
    const AnimationRecord* latest() const { return records_.empty() ? nullptr : &records_.back(); }
    // Forgets the records; sequence numbers go on counting.
    void clear() { records_.clear(); }

    // Keeps an animation open while its block runs.
    class [[nodiscard]] Scope {
    public:
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        friend class AnimationLog;
        explicit Scope(AnimationLog& log) : log_(log) {}
        AnimationLog& log_;
    };
    Scope begin(double duration);

    bool isAnimating() const { return !open_.empty(); }
    // Notes a change if an animation is open; otherwise does nothing.
    void noteChange(const UIView* view, const char* property);

private:
    AnimationLog() = default;

    std::deque<AnimationRecord> records_;
    std::vector<std::uint64_t> open_; // sequences of the running animations, innermost last
    std::uint64_t nextSequence_ = 1;
};

} // namespace lumin::uikit
