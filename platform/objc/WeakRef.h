#pragma once

#include "platform/objc/NSObject.h"

#include <utility>

namespace objc::detail {

// Shared between an object and its weak references; outlives the object
// until the last weak reference goes.
struct WeakControl;
WeakControl* weakControlOf(const NSObject* object);
void retainControl(WeakControl* control) noexcept;
void releaseControl(WeakControl* control) noexcept;
// A strong reference to the object, or none once it has begun to go away.
Ref<NSObject> lockControl(WeakControl* control);
// Makes every weak reference to a dying object read none.
void detachWeakReferences(NSObject* object);

} // namespace objc::detail

// A reference that does not keep its object alive and reads as none once the
// object is being destroyed. Safe to copy and lock from any thread.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(std::nullptr_t) noexcept {}
    WeakRef(T* object) : control_(object ? objc::detail::weakControlOf(object) : nullptr) {
        retain();
    }
    WeakRef(const Ref<T>& object) : WeakRef(object.get()) {}
    WeakRef(const WeakRef& other) noexcept : control_(other.control_) { retain(); }
    WeakRef(WeakRef&& other) noexcept : control_(std::exchange(other.control_, nullptr)) {}
    ~WeakRef() { release(); }
    WeakRef& operator=(WeakRef other) noexcept {
        std::swap(control_, other.control_);
        return *this;
    }

    Ref<T> lock() const {
        if (!control_) {
            return nullptr;
        }
        Ref<NSObject> strong = objc::detail::lockControl(control_);
        return Ref<T>::adopting(static_cast<T*>(strong.leak()));
    }

private:
    void retain() const noexcept {
        if (control_) {
            objc::detail::retainControl(control_);
        }
    }
    void release() noexcept {
        if (control_) {
            objc::detail::releaseControl(std::exchange(control_, nullptr));
        }
    }

    objc::detail::WeakControl* control_ = nullptr;
};
