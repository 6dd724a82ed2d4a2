#pragma once

#include "platform/dispatch/RunLoop.h"
#include "platform/objc/WeakRef.h"

#include <optional>
#include <string>
#include <vector>

class UIView;

namespace lumin::uikit {

// The layout pass of the main thread: lays out the views marked with
// `setNeedsLayout` at the end of each turn of the main run loop.
//
// Rules:
// - Marking is idempotent: a view marked any number of times before the pass
//   is laid out once. A view laid out early (`layoutIfNeeded`) is no longer
//   marked, and the pass skips it.
// - The first mark registers the pass as an end-of-turn observer of
//   `RunLoop::main()`, and a mark made outside a pass posts an empty task so
//   that a turn happens even when nothing else is queued; a mark made during
//   a turn is laid out at that turn's end.
// - A pass lays out every marked view that is still alive, parents before
//   children (by depth in the view tree; views of one depth in the order they
//   were marked), by sending it `layoutSubviews`, so overrides and hooks run.
//   A view released while marked is skipped: marks hold views weakly.
// - Views marked while the pass runs (a layout marking a subview, say) are
//   laid out by the same pass, in another round. After `maxRounds` rounds the
//   pass stops: the views still marked keep asking for layout for ever. They
//   are unmarked, and reported on standard error and in `lastRunaway()`.
// - A pass started while another is under way (a layout that runs the loop)
//   does nothing; the outer pass picks the marks up.
//
// One pass for the process, made on first use and never destroyed; it
// belongs to the main thread, and marking a view from any other aborts.
class LayoutPass {
public:
    static constexpr int maxRounds = 100;

    // Views that kept asking for layout when a pass gave up on them.
    struct Runaway {
        std::vector<std::string> classNames; // in the order they were marked
    };

    static LayoutPass& main();

    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

    // Marks the view, from its `setNeedsLayout`.
    void schedule(UIView* view);
    // Runs the pass now: what the end of a turn does.
    void run();

    // The report of the last pass that gave up, if any did.
    const std::optional<Runaway>& lastRunaway() const { return lastRunaway_; }

private:
    LayoutPass() = default;
    void reportRunaway();

    std::vector<WeakRef<UIView>> marked_;
    bool running_ = false;
    bool wakePosted_ = false;
    std::optional<Runaway> lastRunaway_;
    dispatch::RunLoop::TurnObserverRegistration registration_;
};

} // namespace lumin::uikit
