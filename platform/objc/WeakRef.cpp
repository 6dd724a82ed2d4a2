#include "platform/objc/WeakRef.h"

#include "platform/objc/Runtime.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace objc::detail {

struct WeakControl {
    std::mutex mutex;
    NSObject* target = nullptr;
    std::atomic<std::uint32_t> references{1}; // the object's own
};

WeakControl* weakControlOf(const NSObject* object) {
    auto& slot = ObjectAccess::weakSlot(object);
    WeakControl* control = slot.load(std::memory_order_acquire);
    if (control) {
        return control;
    }
    auto fresh = std::make_unique<WeakControl>();
    fresh->target = const_cast<NSObject*>(object);
    if (slot.compare_exchange_strong(control, fresh.get(), std::memory_order_acq_rel)) {
        return fresh.release();
    }
    return control; // another thread made it first
}

void retainControl(WeakControl* control) noexcept {
    control->references.fetch_add(1, std::memory_order_relaxed);
}

void releaseControl(WeakControl* control) noexcept {
    if (control->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::unique_ptr<WeakControl> last(control);
    }
}

Ref<NSObject> lockControl(WeakControl* control) {
    std::lock_guard lock(control->mutex);
    NSObject* target = control->target;
    if (!target) {
        return nullptr;
    }
    // Only an object still owned somewhere may gain an owner: once its count
    // reached zero it is on its way out, even while its dealloc runs.
    if (!ObjectAccess::tryRetain(target)) {
        return nullptr;
    }
    return Ref<NSObject>::adopting(target);
}

void detachWeakReferences(NSObject* object) {
    if (WeakControl* control = ObjectAccess::weakSlot(object).exchange(nullptr)) {
        {
            std::lock_guard lock(control->mutex);
            control->target = nullptr;
        }
        releaseControl(control);
    }
}

} // namespace objc::detail
