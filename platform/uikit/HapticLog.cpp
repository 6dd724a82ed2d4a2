#include "platform/uikit/HapticLog.h"

#include "platform/uikit/MainThread.h"

namespace lumin::uikit {

HapticLog& HapticLog::main() {
    // Plain records: nothing in it needs anything else at exit.
    static HapticLog log;
    return log;
}

void HapticLog::clear() {
    requireMainThread("the haptic log");
    records_.clear();
    count_ = 0;
}

void HapticLog::record(long style, double intensity) {
    requireMainThread("a haptic impact");
    records_.push_back(ImpactRecord{style, intensity});
    if (records_.size() > capacity) {
        records_.pop_front();
    }
    ++count_;
}

} // namespace lumin::uikit
