/*
 * Implements the runtime: a shared registry of classes, metaclasses and method tables, method
 * lookup with a cache, weak-reference control blocks, root reference counting and root methods,
 * fatal error reports, and the platform-style C calls. Each change to a method table clears the
 * lookup cache, so a cached answer never outlives defineMethod, class_addMethod or a hook. Objects
 * die through ObjectAccess::destroy, which first clears the weak control block's target under that
 * block's mutex, so lockControl either retains a live object or answers nothing. Classes are made
 * in pairs with a metaclass, and class methods are instance methods of the metaclass, found by the
 * same lookup.
 */
#include "platform/objc/Runtime.h"

#include "platform/objc/AssociatedValue.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/WeakRef.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <vector>

namespace objc {
namespace {

// A reference count no object reaches: classes and other process-long
// objects carry it and are never destroyed.
constexpr std::uint32_t immortalCount = 0x4000'0000;

// The answer depends on the class where the lookup starts, not on the class where the method was
// found, so the start class is part of the key.
struct CacheKey {
    Class cls;
    SEL selector;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const noexcept {
        // Multiplying the class hash by 31 keeps (A, B) and (B, A) from colliding trivially.
        return std::hash<const void*>()(key.cls) * 31 + std::hash<const void*>()(key.selector);
    }
};

// The process's class table, method tables and lookup cache. Shared by every
// thread; one mutex guards all of it, and implementations are always called
// outside it.
class Registry {
public:
    static Registry& shared() {
        // Never destroyed: libraries may still send messages while the
        // process shuts down.
        static Registry* registry = new Registry;
        return *registry;
    }

    std::mutex mutex;
    // Owns each class under its name; its metaclass is owned by metaclasses alone, so the name
    // table finds classes only.
    std::unordered_map<std::string, std::unique_ptr<objc_class>> classes;
    std::vector<std::unique_ptr<objc_class>> metaclasses;
    std::unordered_map<CacheKey, IMP, CacheKeyHash> cache;

    // The name is turned into a std::string for the look-up; the caller must hold the mutex.
    Class findLocked(const char* name) {
        auto found = classes.find(name);
        return found == classes.end() ? nullptr : found->second.get();
    }

    // Makes a class and its metaclass; the caller holds the mutex.
    Class createLocked(const char* name, Class superclass, objc_class::InstanceFactory factory) {
        auto meta = std::make_unique<objc_class>();
        meta->name = name;
        meta->isMetaclass = true;
        auto cls = std::make_unique<objc_class>();
        // As on the platform, the root metaclass inherits from the root class,
        // so classes answer the root's instance methods too.
        meta->superclass = superclass ? superclass->isa() : cls.get();
        cls->name = name;
        cls->superclass = superclass;
        cls->factory = factory;
        // The class object's isa is its metaclass, which is how a message sent to a class finds
        // class methods.
        ObjectAccess::setClass(cls.get(), meta.get());
        // Classes and metaclasses carry the immortal count, so Refs to them never free them.
        ObjectAccess::makeImmortal(cls.get());
        ObjectAccess::makeImmortal(meta.get());
        Class result = cls.get();
        metaclasses.push_back(std::move(meta));
        // Callers check the name first: defineClass stops the program on a duplicate,
        // objc_allocateClassPair answers nullptr.
        classes.emplace(name, std::move(cls));
        cache.clear();
        return result;
    }

    IMP lookUpLocked(Class cls, SEL selector) {
        // A miss is cached too, as an empty IMP, so repeated sends of an unknown selector do not
        // walk the chain again.
        auto cached = cache.find({cls, selector});
        if (cached != cache.end()) {
            return cached->second;
        }
        IMP found;
        // The first class up the chain with the selector wins, so a subclass's entry hides the
        // inherited one.
        for (Class c = cls; c; c = c->superclass) {
            auto method = c->methods.find(selector);
            if (method != c->methods.end()) {
                found = method->second;
                break;
            }
        }
        cache.emplace(CacheKey{cls, selector}, found);
        return found;
    }

private:
    Registry() = default;
};

// A metaclass carries its class's name, so a class receiver reads as "class X".
std::string describeReceiver(const NSObject* receiver) {
    Class cls = receiver->isa();
    if (!cls) {
        return "an object without a class";
    }
    if (cls->isMetaclass) {
        return "class " + cls->name;
    }
    return "an instance of " + cls->name;
}

} // namespace

// ---- weak references -------------------------------------------------------

namespace detail {

// The mutex guards target, which destroy clears; references starts at 1 for the object's own hold,
// and each further holder adds one through retainControl.
struct WeakControl {
    std::mutex mutex;
    NSObject* target = nullptr;
    std::atomic<std::uint32_t> references{1}; // the object's own
};

// Made lazily; if two threads race, the loser's compare_exchange_strong loads the winner's block
// into control and the loser's fresh block is freed by its unique_ptr.
WeakControl* weakControlOf(const NSObject* object) {
    auto& slot = ObjectAccess::weakSlot(object);
    WeakControl* control = slot.load(std::memory_order_acquire);
    if (control) {
        return control;
    }
    auto fresh = std::make_unique<WeakControl>();
    fresh->target = const_cast<NSObject*>(object);
    if (slot.compare_exchange_strong(control, fresh.get(), std::memory_order_acq_rel)) {
        // The slot keeps the fresh block, which is owned by the initial reference.
        return fresh.release();
    }
    return control; // another thread made it first
}

void retainControl(WeakControl* control) noexcept {
    control->references.fetch_add(1, std::memory_order_relaxed);
}

void releaseControl(WeakControl* control) noexcept {
    // The holder that drops the count from 1 to 0 deletes the block.
    if (control->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::unique_ptr<WeakControl> last(control);
    }
}

Ref<NSObject> lockControl(WeakControl* control) {
    // Holding the mutex keeps destroy from clearing target and deleting the object between reading
    // it and retaining it.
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
    // tryRetain already added the reference, so it is adopted rather than retained again.
    return Ref<NSObject>::adopting(target);
}

} // namespace detail
} // namespace objc

// ---- objects ----------------------------------------------------------------

namespace objc {

void ObjectAccess::makeImmortal(NSObject* object) {
    object->strong_.store(immortalCount, std::memory_order_relaxed);
}

void makeImmortal(NSObject* object) noexcept {
    ObjectAccess::makeImmortal(object);
}

bool ObjectAccess::tryRetain(NSObject* object) noexcept {
    std::uint32_t count = object->strong_.load(std::memory_order_relaxed);
    while (count != 0) {
        if (object->strong_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
            return true;
        }
    }
    return false;
}

void ObjectAccess::destroy(NSObject* object) {
    // exchange makes sure only one destroy detaches the block; clearing target under the lock
    // makes every later lockControl answer nothing.
    if (detail::WeakControl* control = object->weak_.exchange(nullptr)) {
        {
            std::lock_guard lock(control->mutex);
            control->target = nullptr;
        }
        // Drops the object's own hold; the block lives on while weak holders still reference it.
        detail::releaseControl(control);
    }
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
    if (strong_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        auto self = const_cast<NSObject*>(this);
        if (!isa_) {
            objc::ObjectAccess::destroy(self);
            return;
        }
        // Sent by selector, so an override of dealloc, or a hook, runs; the root implementation
        // calls destroy.
        objc::send<void()>(self, objc::sel<"dealloc">());
    }
}

// Each face sends its selector rather than calling RootMethods, so a subclass's implementation
// answers.
bool NSObject::isKindOfClass(Class cls) const {
    return objc::send<bool(Class)>(this, objc::sel<"isKindOfClass:">(), cls);
}

bool NSObject::respondsToSelector(SEL selector) const {
    return objc::send<bool(SEL)>(this, objc::sel<"respondsToSelector:">(), selector);
}

bool NSObject::isEqual(Borrowed<NSObject> other) const {
    return objc::send<bool(NSObject*)>(this, objc::sel<"isEqual:">(), other.get());
}

std::size_t NSObject::hash() const {
    return objc::send<std::size_t()>(this, objc::sel<"hash">());
}

Ref<NSObject> NSObject::init() {
    return objc::send<Ref<NSObject>()>(this, objc::sel<"init">());
}

namespace {

// Each function has the (id, SEL, arguments...) shape of an implementation, so IMP can hold it
// directly.
struct RootMethods {
    static void dealloc(id self, SEL) { objc::ObjectAccess::destroy(self); }
    static Ref<NSObject> init(id self, SEL) { return Ref<NSObject>::retaining(self); }
    static bool isKindOfClass(id self, SEL, Class cls) {
        return objc::isSubclass(self->isa(), cls);
    }
    static bool respondsToSelector(id self, SEL, SEL selector) {
        return static_cast<bool>(objc::lookUpImp(self->isa(), selector));
    }
    static bool isEqual(id self, SEL, NSObject* other) { return self == other; }
    static std::size_t hash(id self, SEL) { return std::hash<const void*>()(self); }
    // alloc is a class method, so self is the class it was sent to.
    static Ref<NSObject> alloc(id self, SEL) {
        return class_createInstance(static_cast<Class>(self));
    }
};

} // namespace

Class NSObject::staticClass() {
    // Built once; the lambda runs on the first call only, and LUMIN_REGISTER_CLASS makes that call
    // when the library loads.
    static const Class cls = [] {
        Class root = objc::defineClass("NSObject", nullptr, [] { return new NSObject(); });
        objc::defineMethod(root, objc::sel<"dealloc">(), IMP(&RootMethods::dealloc));
        objc::defineMethod(root, objc::sel<"init">(), IMP(&RootMethods::init));
        objc::defineMethod(root, objc::sel<"isKindOfClass:">(), IMP(&RootMethods::isKindOfClass));
        objc::defineMethod(root, objc::sel<"respondsToSelector:">(),
                           IMP(&RootMethods::respondsToSelector));
        objc::defineMethod(root, objc::sel<"isEqual:">(), IMP(&RootMethods::isEqual));
        objc::defineMethod(root, objc::sel<"hash">(), IMP(&RootMethods::hash));
        objc::defineClassMethod(root, objc::sel<"alloc">(), IMP(&RootMethods::alloc));
        return root;
    }();
    return cls;
}

LUMIN_REGISTER_CLASS(NSObject)

// ---- classes and methods ------------------------------------------------------

namespace objc {

// A second class with the same name stops the program rather than replacing the first.
Class defineClass(const char* name, Class superclass, objc_class::InstanceFactory factory) {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    if (registry.findLocked(name)) {
        fatal(std::string("class ") + name + " is defined twice");
    }
    return registry.createLocked(name, superclass, factory);
}

void defineMethod(Class cls, SEL selector, IMP implementation) {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    // Replaces any entry already in this class, unlike class_addMethod; the cache is cleared so
    // lookups from subclasses see it.
    cls->methods[selector] = implementation;
    registry.cache.clear();
}

void defineClassMethod(Class cls, SEL selector, IMP implementation) {
    // Class methods live in the metaclass's method table.
    defineMethod(cls->isa(), selector, implementation);
}

void defineField(Class cls, std::string name, objc_class::FieldGetter getter) {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    // Fields are looked up directly rather than through the cache, so nothing is cleared.
    cls->fields[std::move(name)] = std::move(getter);
}

// Walks up from cls, so a subclass sees its ancestors' fields and its own entry hides one of the
// same name; answers nullptr when none is found.
objc_class::FieldGetter fieldGetter(Class cls, const std::string& name) {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    for (Class c = cls; c; c = c->superclass) {
        auto found = c->fields.find(name);
        if (found != c->fields.end()) {
            return found->second;
        }
    }
    return nullptr;
}

IMP lookUpImp(Class cls, SEL selector) {
    // A null class answers no implementation without taking the lock.
    if (!cls) {
        return {};
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    return registry.lookUpLocked(cls, selector);
}

// A class counts as a subclass of itself: isSubclass(X, X) is true at the first step. A null
// ancestor never matches, since the loop stops before c is null.
bool isSubclass(Class cls, Class ancestor) {
    for (Class c = cls; c; c = c->superclass) {
        if (c == ancestor) {
            return true;
        }
    }
    return false;
}

void fatal(std::string_view message) {
    std::fprintf(stderr, "lumin: programming error: %.*s\n", static_cast<int>(message.size()),
                 message.data());
    // Flushed so the message is seen before abort ends the process.
    std::fflush(stderr);
    std::abort();
}

std::string demangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type.name();
}

void unrecognizedSelector(const NSObject* receiver, SEL selector) {
    fatal(std::string("unrecognized selector ") + sel_getName(selector) + " sent to " +
          describeReceiver(receiver));
}

void signatureMismatch(const NSObject* receiver, SEL selector, const IMP& found,
                       const std::type_info& asked) {
    fatal(std::string("message ") + sel_getName(selector) + " sent to " +
          describeReceiver(receiver) + " as " + demangledName(asked) +
          ", but its implementation is " +
          (found.signature() ? demangledName(*found.signature()) : std::string("untyped")));
}

namespace binding {
void wrongReceiver(const NSObject* receiver, const std::type_info& expected) {
    fatal("a method of " + demangledName(expected) + " was run on " + describeReceiver(receiver));
}
} // namespace binding

const std::string& Imp::types() const noexcept {
    // A method without types gives an empty string that lives for the process, so the returned
    // reference stays valid.
    static const std::string none;
    return types_ ? *types_ : none;
}

} // namespace objc

// ---- the platform's calls ------------------------------------------------------

using objc::Registry;

Class objc_getClass(const char* name) {
    if (!name) {
        return nullptr;
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    Class cls = registry.findLocked(name);
    // Metaclasses are never answered, only classes.
    return cls && !cls->isMetaclass ? cls : nullptr;
}

Class object_getClass(const NSObject* object) {
    return object ? object->isa() : nullptr;
}

const char* class_getName(Class cls) {
    // A null class reads as "nil" rather than a null pointer.
    return cls ? cls->name.c_str() : "nil";
}

Class class_getSuperclass(Class cls) {
    return cls ? cls->superclass : nullptr;
}

bool class_isMetaClass(Class cls) {
    return cls && cls->isMetaclass;
}

bool class_respondsToSelector(Class cls, SEL selector) {
    return static_cast<bool>(objc::lookUpImp(cls, selector));
}

IMP class_getMethodImplementation(Class cls, SEL selector) {
    return objc::lookUpImp(cls, selector);
}

bool class_addMethod(Class cls, SEL selector, IMP implementation, const char* types) {
    if (!cls || !implementation) {
        return false;
    }
    // The declared types must be given and must equal the implementation's; any difference stops
    // the program instead of returning false.
    if (!types || implementation.types() != types) {
        objc::fatal(std::string("class_addMethod: ") + sel_getName(selector) + " declared as \"" +
                    (types ? types : "") + "\" but its implementation is \"" +
                    implementation.types() + "\"");
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    // Only an entry in this class's own table blocks the add; an inherited method can still be
    // overridden here, and false means no change.
    if (cls->methods.contains(selector)) {
        return false;
    }
    cls->methods.emplace(selector, implementation);
    registry.cache.clear();
    return true;
}

void MSHookMessageEx(Class cls, SEL selector, IMP replacement, IMP* replaced) {
    if (!cls || !replacement) {
        return;
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    // The previous implementation is looked up from cls, so it may be inherited; a replacement
    // must keep its signature.
    IMP previous = registry.lookUpLocked(cls, selector);
    if (previous && !previous.sameSignature(replacement)) {
        objc::fatal(std::string("MSHookMessageEx: the replacement of ") + sel_getName(selector) +
                    " on " + cls->name + " is " + objc::demangledName(*replacement.signature()) +
                    ", but the method is " + objc::demangledName(*previous.signature()));
    }
    // An inherited method is overridden in this class alone.
    cls->methods[selector] = replacement;
    registry.cache.clear();
    // The caller gets the previous implementation, so the hook can call on to it.
    if (replaced) {
        *replaced = previous;
    }
}

// A taken name answers nullptr rather than stopping the program. The class has no factory, so its
// instances come from the nearest superclass's factory.
Class objc_allocateClassPair(Class superclass, const char* name, std::size_t) {
    if (!name) {
        return nullptr;
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    if (registry.findLocked(name)) {
        return nullptr;
    }
    return registry.createLocked(name, superclass, nullptr);
}

void objc_registerClassPair(Class) {
    // Classes are usable as soon as they are made; nothing more to do.
}

Ref<NSObject> class_createInstance(Class cls) {
    if (!cls) {
        return nullptr;
    }
    // Example: for a class made by objc_allocateClassPair under a defined class, the loop uses the
    // superclass's factory and then sets isa to cls, so the object answers cls's methods. Nullptr
    // when no class up the chain has a factory.
    for (Class c = cls; c; c = c->superclass) {
        if (c->factory) {
            auto object = Ref<NSObject>::adopting(c->factory());
            objc::ObjectAccess::setClass(object.get(), cls);
            return object;
        }
    }
    return nullptr;
}
