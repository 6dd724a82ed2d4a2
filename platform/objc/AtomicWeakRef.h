#pragma once

#include "platform/objc/WeakRef.h"

#include <mutex>
#include <utility>

// A weak reference that several threads may read and replace at the same
// time: a process-wide variable that one thread sets while others read it, or
// a back-reference that a hook writes on one thread and a task reads on
// another. A plain `WeakRef` is safe to copy and lock, but not to assign
// while another thread reads it.
//
// It can be constant-initialised, so a library may export one as a global
// that other libraries read from their own static initialisers.
template <class T>
class AtomicWeakRef {
public:
    constexpr AtomicWeakRef() noexcept = default;
    AtomicWeakRef(const AtomicWeakRef&) = delete;
    AtomicWeakRef& operator=(const AtomicWeakRef&) = delete;

    // Refers to `object` from now on (to nothing for none).
    void store(Borrowed<T> object) {
        WeakRef<T> replaced(object.get());
        // Declared before the lock, so the old reference goes after it is let go.
        std::lock_guard lock(mutex_);
        std::swap(weak_, replaced);
        identity_ = object.get();
    }

    // A strong reference to the object, or none once it has begun to go away.
    Ref<T> load() const {
        std::lock_guard lock(mutex_);
        return weak_.lock();
    }

    // Refers to nothing from now on if it referred to `object`; says whether
    // it did. Meant for the object's own `dealloc`, when `load` already reads
    // none but the reference should be seen to go. Identity is compared by
    // address: an address reused by a later object can only match a
    // reference that already reads none, so clearing it changes nothing.
    bool clearIfRefersTo(const NSObject* object) {
        WeakRef<T> cleared;
        std::lock_guard lock(mutex_);
        if (!object || identity_ != object) {
            return false;
        }
        std::swap(weak_, cleared);
        identity_ = nullptr;
        return true;
    }

private:
    mutable std::mutex mutex_;
    WeakRef<T> weak_;
    const NSObject* identity_ = nullptr; // compared only, never dereferenced
};
