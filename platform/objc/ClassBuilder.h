#pragma once

#include "platform/objc/MessageSend.h"
#include "platform/objc/Runtime.h"

#include <type_traits>

namespace objc {

namespace binding {

[[noreturn]] void wrongReceiver(const NSObject* receiver, const std::type_info& expected);

template <class T>
T* receiverAs(id self) {
    auto typed = dynamic_cast<T*>(self);
    if (!typed) {
        wrongReceiver(self, typeid(T));
    }
    return typed;
}

template <class Member>
struct MemberTraits;
template <class T, class R, class... A>
struct MemberTraits<R (T::*)(A...)> {
    using Owner = T;
    template <R (T::*M)(A...)>
    static R call(id self, SEL, A... args) {
        return (receiverAs<T>(self)->*M)(std::forward<A>(args)...);
    }
};
template <class T, class R, class... A>
struct MemberTraits<R (T::*)(A...) const> {
    using Owner = T;
    template <R (T::*M)(A...) const>
    static R call(id self, SEL, A... args) {
        return (receiverAs<T>(self)->*M)(std::forward<A>(args)...);
    }
};

template <class Function>
struct StaticTraits;
// A class method that needs the class it was sent to (`alloc` on a subclass).
template <class R, class... A>
struct StaticTraits<R (*)(Class, A...)> {
    template <R (*F)(Class, A...)>
    static R call(id self, SEL, A... args) {
        return F(static_cast<Class>(self), std::forward<A>(args)...);
    }
};
template <class R, class... A>
requires(sizeof...(A) == 0 || !std::is_same_v<std::tuple_element_t<0, std::tuple<A..., void>>,
                                              Class>) struct StaticTraits<R (*)(A...)> {
    template <R (*F)(A...)>
    static R call(id, SEL, A... args) {
        return F(std::forward<A>(args)...);
    }
};

} // namespace binding

// Describes a C++ type's runtime class: its instance methods (member
// functions), class methods (static functions) and named private fields, each
// bound by name with the signature taken from the C++ function.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(Class cls) : class_(cls) {}

    template <auto Member>
    ClassBuilder& method(const char* selector) {
        using Traits = binding::MemberTraits<decltype(Member)>;
        defineMethod(class_, sel_registerName(selector), IMP(&Traits::template call<Member>));
        return *this;
    }

    template <auto Function>
    ClassBuilder& classMethod(const char* selector) {
        using Traits = binding::StaticTraits<decltype(Function)>;
        defineClassMethod(class_, sel_registerName(selector),
                          IMP(&Traits::template call<Function>));
        return *this;
    }

    // A private field that key-value lookup finds under its own name.
    template <auto Field>
    ClassBuilder& field(const char* name) {
        defineField(class_, name, [](NSObject* self) -> Ref<NSObject> {
            return binding::receiverAs<T>(self)->*Field;
        });
        return *this;
    }

    Class cls() const { return class_; }

private:
    Class class_;
};

// The class of a C++ type, made on first use with its superclass first, so
// the order in which libraries' static initialisers run does not matter.
template <class T, class Describe>
Class registerClass(const char* name, Class superclass, Describe describe) {
    Class cls = defineClass(name, superclass, [] { return static_cast<NSObject*>(new T()); });
    ClassBuilder<T> builder(cls);
    describe(builder);
    return cls;
}

} // namespace objc

// Makes sure a library's class exists as soon as the library is loaded, so a
// look-up by name finds it.
#define LUMIN_REGISTER_CLASS(Type)                                                                 \
    namespace {                                                                                    \
    [[maybe_unused]] const Class registered##Type = Type::staticClass();                           \
    }
