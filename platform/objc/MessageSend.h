#pragma once

#include "platform/objc/Runtime.h"

#include <string>
#include <type_traits>
#include <utility>

namespace objc {

[[noreturn]] void unrecognizedSelector(const NSObject* receiver, SEL selector);
[[noreturn]] void signatureMismatch(const NSObject* receiver, SEL selector, const IMP& found,
                                    const std::type_info& asked);

template <class Signature>
struct Send;

template <class R, class... A>
struct Send<R(A...)> {
    template <class... Given>
    static R to(const NSObject* receiver, SEL selector, Given&&... given) {
        return startingAt(receiver, receiver ? receiver->isa() : nullptr, selector,
                          std::forward<Given>(given)...);
    }

    // Looks the method up from `cls` rather than from the receiver's class:
    // how an override reaches its superclass's implementation.
    template <class... Given>
    static R startingAt(const NSObject* receiver, Class cls, SEL selector, Given&&... given) {
        static_assert(sizeof...(Given) == sizeof...(A),
                      "wrong number of arguments for the message");
        if (!receiver || !receiver->isa()) {
            // A message to nothing answers nothing: none, zero, false.
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        auto self = const_cast<NSObject*>(receiver);
        IMP imp = lookUpImp(cls, selector);
        if (!imp) {
            unrecognizedSelector(self, selector);
        }
        return call(imp, self, selector, std::forward<Given>(given)...);
    }

    // Runs an implementation found for the selector: directly when the types
    // are its own, through its caller when only their kinds agree (an object
    // where it names a subclass, or a result of another object class).
    template <class... Given>
    static R call(const IMP& imp, id self, SEL selector, Given&&... given) {
        if (auto function = imp.template as<R, A...>()) {
            return function(self, selector, static_cast<A>(std::forward<Given>(given))...);
        }
        if (!imp.template acceptsKinds<R, A...>()) {
            signatureMismatch(self, selector, imp, typeid(R(*)(id, SEL, A...)));
        }
        if constexpr (std::is_void_v<R>) {
            imp.template callWithKinds<R, A...>(self, selector,
                                                static_cast<A>(std::forward<Given>(given))...);
        } else {
            return detail::resultOfKind<R>(
                imp.template callWithKinds<R, A...>(self, selector,
                                                    static_cast<A>(std::forward<Given>(given))...),
                self, selector);
        }
    }
};

// Sends a message: `send<void(UIColor*)>(view, sel<"setBackgroundColor:">(), colour)`.
// The signature is the method's C++ type, with any object class where the
// method takes or gives an object; a receiver whose method takes or gives
// values of other kinds is a programming error, reported loudly, and so is an
// object of a class the method cannot take.
template <class Signature, class... Given>
decltype(auto) send(const NSObject* receiver, SEL selector, Given&&... given) {
    return Send<Signature>::to(receiver, selector, std::forward<Given>(given)...);
}

// `[super message]` from an implementation of class `Owner`: the method as
// Owner's superclass has it, sent to the same receiver.
template <class Signature, class Owner, class... Given>
decltype(auto) sendSuper(const Owner* receiver, SEL selector, Given&&... given) {
    return Send<Signature>::startingAt(receiver, class_getSuperclass(Owner::staticClass()),
                                       selector, std::forward<Given>(given)...);
}

// Sends only if the receiver answers the selector; otherwise, like a message
// to nothing, answers the zero value. For code that talks to classes it does
// not know for sure (a host's), where a missing method is not a bug of its own.
template <class Signature, class... Given>
decltype(auto) sendIfImplemented(const NSObject* receiver, SEL selector, Given&&... given) {
    bool answers = receiver && receiver->isa() && lookUpImp(receiver->isa(), selector);
    return Send<Signature>::to(answers ? receiver : nullptr, selector,
                               std::forward<Given>(given)...);
}

// A checked downcast of an object to a C++ type of the runtime.
template <class T>
T* cast(NSObject* object) {
    return dynamic_cast<T*>(object);
}
template <class T, class U>
Ref<T> cast(const Ref<U>& object) {
    return Ref<T>::retaining(dynamic_cast<T*>(object.get()));
}

} // namespace objc

namespace objc {

// `[T alloc]`: a blank instance of the class, to be sent an initialiser.
template <class T>
Ref<T> alloc() {
    return cast<T>(send<Ref<NSObject>()>(T::staticClass(), sel<"alloc">()));
}

} // namespace objc
