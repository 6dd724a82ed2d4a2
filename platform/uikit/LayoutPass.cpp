#include "platform/uikit/LayoutPass.h"

#include "platform/objc/Runtime.h"
#include "platform/uikit/MainThread.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lumin::uikit {

LayoutPass& LayoutPass::main() {
    // Never destroyed, like the main run loop it observes: views may still
    // ask for layout while the process exits, and its registration must not
    // be removed from whichever thread happens to run the exit.
    static LayoutPass* const pass = new LayoutPass();
    return *pass;
}

void LayoutPass::schedule(UIView* view) {
    requireMainThread("setNeedsLayout");
    marked_.emplace_back(view);
    if (running_) {
        return; // the pass under way takes it in its next round
    }
    auto& loop = dispatch::RunLoop::main();
    if (!registration_.isRegistered()) {
        registration_ = loop.addTurnObserver([this] { run(); });
    }
    if (!wakePosted_) {
        // A turn ends only when there was a task: make sure one comes.
        wakePosted_ = true;
        loop.post([] {});
    }
}

void LayoutPass::run() {
    if (running_) {
        return;
    }
    running_ = true;
    wakePosted_ = false;
    for (int round = 0; round < maxRounds && !marked_.empty(); ++round) {
        struct Entry {
            std::size_t depth;
            Ref<UIView> view;
        };
        std::vector<Entry> batch;
        for (const WeakRef<UIView>& mark : std::exchange(marked_, {})) {
            Ref<UIView> view = mark.lock();
            if (view && view->needsLayout_) {
                batch.push_back({view->depth(), std::move(view)});
            }
        }
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
        for (const Entry& entry : batch) {
            entry.view->layoutIfMarked();
        }
    }
    if (!marked_.empty()) {
        reportRunaway();
    }
    running_ = false;
}

void LayoutPass::reportRunaway() {
    Runaway runaway;
    for (const WeakRef<UIView>& mark : std::exchange(marked_, {})) {
        Ref<UIView> view = mark.lock();
        if (view && view->needsLayout_) {
            view->needsLayout_ = false;
            runaway.classNames.emplace_back(class_getName(object_getClass(view.get())));
        }
    }
    if (runaway.classNames.empty()) {
        return; // the last round's marks were all laid out or gone after all
    }
    std::string names;
    for (const std::string& name : runaway.classNames) {
        names += (names.empty() ? "" : ", ") + name;
    }
    std::fprintf(stderr,
                 "lumin uikit: layout did not settle after %d rounds; stopped laying out views "
                 "that keep asking for it: %s\n",
                 maxRounds, names.c_str());
    lastRunaway_ = std::move(runaway);
}

} // namespace lumin::uikit
