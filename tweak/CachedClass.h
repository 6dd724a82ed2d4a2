#pragma once

#include "platform/objc/Runtime.h"

#include <atomic>

namespace lumin::tweak {

// A class looked up by name the first time it is needed and kept for the
// life of the process. Safe from any thread without a lock: threads that look
// it up at the same time find the same class. A class not found is looked up
// again at the next use.
class CachedClass {
public:
    explicit constexpr CachedClass(const char* name) : name_(name) {}

    Class get() {
        Class cls = class_.load(std::memory_order_acquire);
        if (!cls) {
            cls = objc_getClass(name_);
            class_.store(cls, std::memory_order_release);
        }
        return cls;
    }

private:
    const char* const name_;
    std::atomic<Class> class_{nullptr};
};

} // namespace lumin::tweak
