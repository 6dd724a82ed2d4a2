/*
 * Implements the root object's life cycle and the messages every object answers. Ref calls retain
 * and release. When the count falls to zero, release sends dealloc through the runtime if the
 * object has a class, so an override or hook sees it; the root implementation hands the object to
 * ObjectAccess::destroy. The face methods send through the declarations in NSObject.h rather than
 * calling the Impl members directly, so an override answers for them. staticClass binds those
 * declarations to the runtime class named NSObject on its first call.
 */
#include "platform/objc/NSObject.h"

#include "platform/objc/AssociatedValue.h"
#include "platform/objc/Message.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/WeakRef.h"

#include <functional>

// The root object: reference counting, the end of an object's life, and the
// messages every object answers.

namespace objc {
namespace {

// A reference count no object reaches: classes and other process-long
// objects carry it and are never destroyed.
constexpr std::uint32_t immortalCount = 0x4000'0000;

} // namespace
} // namespace objc

namespace objc {

// Any count at or above immortalCount makes retain and release return early, so such an object is
// never destroyed.
void ObjectAccess::makeImmortal(NSObject* object) {
    object->strong_.store(immortalCount, std::memory_order_relaxed);
}

void makeImmortal(NSObject* object) noexcept {
    ObjectAccess::makeImmortal(object);
}

// Adds an owner only while the count is not zero. On failure compare_exchange_weak reloads count,
// so the loop retries with the current value until it succeeds or sees zero. An object already at
// zero is being destroyed and cannot be revived.
bool ObjectAccess::tryRetain(NSObject* object) noexcept {
    std::uint32_t count = object->strong_.load(std::memory_order_relaxed);
    while (count != 0) {
        if (object->strong_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
            return true;
        }
    }
    return false;
}

// Weak references are detached before anything is torn down, so no weak handle can reach the
// object while its associations go and it is deleted.
void ObjectAccess::destroy(NSObject* object) {
    detail::detachWeakReferences(object);
    if (detail::Associations* associations = object->associations_.exchange(nullptr)) {
        detail::destroyAssociations(associations);
    }
    delete object;
}

} // namespace objc

NSObject::~NSObject() = default;

void NSObject::retain() const noexcept {
    if (strong_.load(std::memory_order_relaxed) >= objc::immortalCount) {
        return;
    }
    strong_.fetch_add(1, std::memory_order_relaxed);
}

void NSObject::release() const noexcept {
    if (strong_.load(std::memory_order_relaxed) >= objc::immortalCount) {
        return;
    }
    // fetch_sub answers the previous value, so 1 means this call dropped the last reference.
    if (strong_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        auto self = const_cast<NSObject*>(this);
        // An object without a class cannot be sent dealloc, so it is destroyed directly.
        if (!isa_) {
            objc::ObjectAccess::destroy(self);
            return;
        }
        // Sending rather than destroying lets a subclass or hook run first; the chain must end in
        // the root deallocImpl, or the object is never freed.
        Dealloc::send(self);
    }
}

bool NSObject::isKindOfClass(Class cls) const {
    return IsKindOfClass::send(this, cls);
}

bool NSObject::respondsToSelector(SEL selector) const {
    return RespondsToSelector::send(this, selector);
}

bool NSObject::isEqual(Borrowed<NSObject> other) const {
    return IsEqual::send(this, other.get());
}

std::size_t NSObject::hash() const {
    return Hash::send(this);
}

Ref<NSObject> NSObject::init() {
    return Init::send(this);
}

void NSObject::deallocImpl() {
    objc::ObjectAccess::destroy(this);
}

// The receiver is already initialised, so init answers the receiver itself with one more
// reference.
Ref<NSObject> NSObject::initImpl() {
    return Ref<NSObject>::retaining(this);
}

bool NSObject::isKindOfClassImpl(Class cls) const {
    return objc::isSubclass(isa(), cls);
}

bool NSObject::respondsToSelectorImpl(SEL selector) const {
    return static_cast<bool>(objc::lookUpImp(isa(), selector));
}

bool NSObject::isEqualImpl(NSObject* other) const {
    return this == other;
}

std::size_t NSObject::hashImpl() const {
    return std::hash<const void*>()(this);
}

// The class arrives as the receiver, so alloc sent to a subclass makes an instance of that
// subclass.
Ref<NSObject> NSObject::allocImpl(Class cls) {
    return class_createInstance(cls);
}

// The root has no superclass; each listed declaration is bound once, on the first call.
Class NSObject::staticClass() {
    static const Class cls =
        objc::defineClassOf<NSObject, Dealloc, Init, IsKindOfClass, RespondsToSelector, IsEqual,
                            Hash, Alloc>("NSObject", nullptr);
    return cls;
}

LUMIN_REGISTER_CLASS(NSObject)
