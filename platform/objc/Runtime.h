#pragma once

#include "platform/objc/Fatal.h"
#include "platform/objc/Imp.h"
#include "platform/objc/NSObject.h"

#include <functional>
#include <string>
#include <unordered_map>

using IMP = objc::Imp;

// A class of the runtime. A class is itself an object (its class is its
// metaclass, which holds the class methods), so class methods are sent to it
// like any other message. Classes live as long as the process.
struct objc_class : NSObject {
    // Makes a fresh, blank instance of the C++ type behind the class.
    using InstanceFactory = NSObject* (*)();
    // Reads and writes a named private field for key-value coding; the
    // setter answers no for a value of a class the field cannot hold.
    struct FieldAccess {
        std::function<Ref<NSObject>(NSObject*)> get;
        std::function<bool(NSObject*, NSObject*)> set;
    };

    std::string name;
    Class superclass = nullptr;
    bool isMetaclass = false;
    InstanceFactory factory = nullptr;
    std::unordered_map<SEL, IMP> methods;
    std::unordered_map<std::string, FieldAccess> fields;
};

// The platform's runtime calls. Every one is safe from any thread; an absent
// class makes each of them do nothing (or answer none).
Class objc_getClass(const char* name);
Class object_getClass(const NSObject* object);
const char* class_getName(Class cls);
Class class_getSuperclass(Class cls);
bool class_isMetaClass(Class cls);
bool class_respondsToSelector(Class cls, SEL selector);
// What an instance of the class runs for the selector, own or inherited.
IMP class_getMethodImplementation(Class cls, SEL selector);
// Adds a method that the class does not define itself (it may override an
// inherited one); answers no if the class already has it. The type string
// must be the implementation's own.
bool class_addMethod(Class cls, SEL selector, IMP implementation, const char* types);
// A new class at run time, with no C++ type of its own: its instances are
// made by the nearest superclass that has one. Register it before use.
Class objc_allocateClassPair(Class superclass, const char* name, std::size_t extraBytes = 0);
void objc_registerClassPair(Class cls);
// A new instance, not yet initialised (what `alloc` does).
Ref<NSObject> class_createInstance(Class cls);

// The substrate's message hook: the replacement becomes the class's
// implementation of the selector, and what the class ran before, its own or
// an inherited implementation, goes into the slot. The superclass is never
// changed. Hooking a hooked method chains: the new slot gets the previous
// replacement. The replacement must have the replaced method's signature.
void MSHookMessageEx(Class cls, SEL selector, IMP replacement, IMP* replaced);

// The same with typed slots, as hooks are written.
template <class R, class... A>
void MSHookMessageEx(Class cls, SEL selector, R (*replacement)(id, SEL, A...),
                     R (**replaced)(id, SEL, A...)) {
    IMP previous;
    MSHookMessageEx(cls, selector, IMP(replacement), &previous);
    if (previous) {
        *replaced = previous.template as<R, A...>();
    }
}

namespace objc {

// Sets up a class for a C++ type, with its superclass and methods.
Class defineClass(const char* name, Class superclass, objc_class::InstanceFactory factory);
// Instance and class methods of a class being defined; no check for an
// existing method, a later definition replaces an earlier one.
void defineMethod(Class cls, SEL selector, IMP implementation);
void defineClassMethod(Class cls, SEL selector, IMP implementation);
void defineField(Class cls, std::string name, objc_class::FieldAccess access);
// A named private field, looked up through the superclasses; none if no
// class of the chain has it.
const objc_class::FieldAccess* findField(Class cls, const std::string& name);

// Lookup through the superclasses, cached; any change of any method table
// invalidates the cache.
IMP lookUpImp(Class cls, SEL selector);
bool isSubclass(Class cls, Class ancestor);

// What only the runtime does to objects.
class ObjectAccess {
public:
    static void setClass(NSObject* object, Class cls) { object->isa_ = cls; }
    static void makeImmortal(NSObject* object);
    // Clears the object's weak references, drops its associated values and
    // destroys it: the end of the root class's dealloc.
    static void destroy(NSObject* object);
    static std::atomic<detail::WeakControl*>& weakSlot(const NSObject* object) {
        return object->weak_;
    }
    static std::atomic<detail::Associations*>& associationsSlot(const NSObject* object) {
        return object->associations_;
    }
    // Adds an owner unless the object has none left.
    static bool tryRetain(NSObject* object) noexcept;
};

// A fresh object of a runtime C++ type, of its registered class.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    auto object = Ref<T>::adopting(new T(std::forward<Args>(args)...));
    ObjectAccess::setClass(object.get(), T::staticClass());
    return object;
}

} // namespace objc
