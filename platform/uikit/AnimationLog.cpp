#include "platform/uikit/AnimationLog.h"

#include "platform/uikit/MainThread.h"

#include <algorithm>

namespace lumin::uikit {

AnimationLog& AnimationLog::main() {
    // Never destroyed: views may still change while the process exits.
    static AnimationLog* const log = new AnimationLog();
    return *log;
}

AnimationLog::Scope AnimationLog::begin(double duration) {
    requireMainThread("an animation");
    const std::uint64_t sequence = nextSequence_++;
    records_.push_back(AnimationRecord{sequence, duration, {}});
    if (records_.size() > capacity) {
        records_.pop_front();
    }
    open_.push_back(sequence);
    return Scope(*this);
}

AnimationLog::Scope::~Scope() {
    log_.open_.pop_back();
}

void AnimationLog::noteChange(const UIView* view, const char* property) {
    if (open_.empty()) {
        return;
    }
    // The innermost animation is among the latest records, unless so many
    // nested ones started after it that it has been dropped.
    const std::uint64_t sequence = open_.back();
    auto record = std::find_if(records_.rbegin(), records_.rend(),
                               [&](const AnimationRecord& r) { return r.sequence == sequence; });
    if (record != records_.rend()) {
        record->changes.push_back(AnimatedChange{view, property});
    }
}

} // namespace lumin::uikit
