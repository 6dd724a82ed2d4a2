#include "platform/uikit/HapticLog.h"

#include "platform/uikit/MainThread.h"

namespace lumin::uikit {

HapticLog& HapticLog::main() {
    // Never destroyed: a generator may still play while the process exits.
    static HapticLog* const log = new HapticLog();
    return *log;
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
