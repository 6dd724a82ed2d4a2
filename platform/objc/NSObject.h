#pragma once

#include "platform/objc/Ref.h"
#include "platform/objc/Selector.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

struct objc_class;
using Class = objc_class*;

namespace objc {
class ObjectAccess;
namespace detail {
struct WeakControl;
struct Associations;
}
template <SelectorName Name, auto Implementation>
struct Message;
template <SelectorName Name, auto Implementation>
struct ClassMessage;
} // namespace objc

// The root of every runtime object. An object is made with `objc::make<T>()`
// or by sending `alloc` to its class, lives while a `Ref` holds it, and when
// the last one goes the runtime sends it `dealloc` (a message like any other,
// so it can be hooked); the root implementation destroys it.
//
// Constructors must not send messages to the object under construction: its
// class is set only once construction has finished.
class NSObject {
public:
    static Class staticClass();

    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;

    // The object's runtime class (`object_getClass`).
    Class isa() const noexcept { return isa_; }

    // Messages of the root class.
    bool isKindOfClass(Class cls) const;
    bool respondsToSelector(SEL selector) const;
    Ref<NSObject> init();
    // Value equality where a class defines it, identity otherwise; equal
    // objects have equal hashes.
    bool isEqual(Borrowed<NSObject> other) const;
    std::size_t hash() const;

    // Used by Ref only.
    void retain() const noexcept;
    void release() const noexcept;
    std::uint32_t retainCount() const noexcept { return strong_.load(std::memory_order_relaxed); }

protected:
    // Objects live on the heap and go away through their last Ref.
    virtual ~NSObject();

private:
    friend class objc::ObjectAccess;

    mutable std::atomic<std::uint32_t> strong_{1};
    mutable std::atomic<objc::detail::WeakControl*> weak_{nullptr};
    mutable std::atomic<objc::detail::Associations*> associations_{nullptr};
    Class isa_ = nullptr;

    void deallocImpl();
    Ref<NSObject> initImpl();
    bool isKindOfClassImpl(Class cls) const;
    bool respondsToSelectorImpl(SEL selector) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;
    static Ref<NSObject> allocImpl(Class cls);

public:
    // Its messages, which every object answers.
    using Dealloc = objc::Message<"dealloc", &NSObject::deallocImpl>;
    using Init = objc::Message<"init", &NSObject::initImpl>;
    using IsKindOfClass = objc::Message<"isKindOfClass:", &NSObject::isKindOfClassImpl>;
    using RespondsToSelector =
        objc::Message<"respondsToSelector:", &NSObject::respondsToSelectorImpl>;
    using IsEqual = objc::Message<"isEqual:", &NSObject::isEqualImpl>;
    using Hash = objc::Message<"hash", &NSObject::hashImpl>;
    using Alloc = objc::ClassMessage<"alloc", &NSObject::allocImpl>;
};

using id = NSObject*;

namespace objc {

// An object that is never destroyed: its references are not counted.
void makeImmortal(NSObject* object) noexcept;

template <class T>
T* nilObject() {
    // Made once per type and never destroyed.
    static T* const nil = [] {
        T* object = new T();
        makeImmortal(object);
        return object;
    }();
    return nil;
}

} // namespace objc
