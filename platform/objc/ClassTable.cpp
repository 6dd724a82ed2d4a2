#include "platform/objc/Fatal.h"
#include "platform/objc/Runtime.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The process's class table: classes by name, their method tables and
// fields, and the lookup cache.

namespace objc {
namespace {

struct CacheKey {
    Class cls;
    SEL selector;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const noexcept {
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
    std::unordered_map<std::string, std::unique_ptr<objc_class>> classes;
    std::vector<std::unique_ptr<objc_class>> metaclasses;
    std::unordered_map<CacheKey, IMP, CacheKeyHash> cache;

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
        ObjectAccess::setClass(cls.get(), meta.get());
        ObjectAccess::makeImmortal(cls.get());
        ObjectAccess::makeImmortal(meta.get());
        Class result = cls.get();
        metaclasses.push_back(std::move(meta));
        classes.emplace(name, std::move(cls));
        cache.clear();
        return result;
    }

    IMP lookUpLocked(Class cls, SEL selector) {
        auto cached = cache.find({cls, selector});
        if (cached != cache.end()) {
            return cached->second;
        }
        IMP found;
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

} // namespace
} // namespace objc

namespace objc {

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
    cls->methods[selector] = implementation;
    registry.cache.clear();
}

void defineClassMethod(Class cls, SEL selector, IMP implementation) {
    defineMethod(cls->isa(), selector, implementation);
}

void defineField(Class cls, std::string name, objc_class::FieldAccess access) {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    cls->fields[std::move(name)] = std::move(access);
}

const objc_class::FieldAccess* findField(Class cls, const std::string& name) {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    for (Class c = cls; c; c = c->superclass) {
        auto found = c->fields.find(name);
        if (found != c->fields.end()) {
            // Fields are defined with their class and never removed.
            return &found->second;
        }
    }
    return nullptr;
}

IMP lookUpImp(Class cls, SEL selector) {
    if (!cls) {
        return {};
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    return registry.lookUpLocked(cls, selector);
}

bool isSubclass(Class cls, Class ancestor) {
    for (Class c = cls; c; c = c->superclass) {
        if (c == ancestor) {
            return true;
        }
    }
    return false;
}

const std::string& Imp::types() const noexcept {
    static const std::string none;
    return types_ ? *types_ : none;
}

} // namespace objc

using objc::Registry;

Class objc_getClass(const char* name) {
    if (!name) {
        return nullptr;
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    Class cls = registry.findLocked(name);
    return cls && !cls->isMetaclass ? cls : nullptr;
}

Class object_getClass(const NSObject* object) {
    return object ? object->isa() : nullptr;
}

const char* class_getName(Class cls) {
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
    if (!types || implementation.types() != types) {
        objc::fatal(std::string("class_addMethod: ") + sel_getName(selector) + " declared as \"" +
                    (types ? types : "") + "\" but its implementation is \"" +
                    implementation.types() + "\"");
    }
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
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
    IMP previous = registry.lookUpLocked(cls, selector);
    if (previous && !previous.sameSignature(replacement)) {
        objc::fatal(std::string("MSHookMessageEx: the replacement of ") + sel_getName(selector) +
                    " on " + cls->name + " is " + objc::demangledName(*replacement.signature()) +
                    ", but the method is " + objc::demangledName(*previous.signature()));
    }
    // An inherited method is overridden in this class alone.
    cls->methods[selector] = replacement;
    registry.cache.clear();
    if (replaced) {
        *replaced = previous;
    }
}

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
    for (Class c = cls; c; c = c->superclass) {
        if (c->factory) {
            auto object = Ref<NSObject>::adopting(c->factory());
            objc::ObjectAccess::setClass(object.get(), cls);
            return object;
        }
    }
    return nullptr;
}
