#pragma once

#include "platform/objc/Fatal.h"
#include "platform/objc/NSObject.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace objc {

template <class T>
struct IsObjectHandle : std::false_type {};
template <class T>
struct IsObjectHandle<Ref<T>> : std::true_type {};
template <class T>
struct IsObjectHandle<Borrowed<T>> : std::true_type {};

// Pointers to class types that are not runtime objects of their own kind:
// selectors, and classes (objects too, but they travel as `Class`).
template <class T>
struct IsOpaqueHandle : std::false_type {};
template <>
struct IsOpaqueHandle<objc_class> : std::true_type {};
template <>
struct IsOpaqueHandle<objc_selector> : std::true_type {};

// A pointer to a runtime object: any other class type will do, so a header
// may name a forward-declared class in a signature; binding a method that
// takes a pointer to a class that is not an object fails to compile.
template <class T>
concept ObjectPointer = std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>> &&
    !IsOpaqueHandle<std::remove_cv_t<std::remove_pointer_t<T>>>::value;

// What a value is to the runtime: every object pointer is of one kind, as on
// the phone, where any object may be passed where an object is expected; every
// other type is a kind of its own. A send is accepted when the kinds of its
// result and arguments are those of the implementation.
template <class T>
struct KindOf {
    using type = T;
};
template <ObjectPointer T>
struct KindOf<T> {
    using type = NSObject*;
};
template <class T>
struct KindOf<Ref<T>> {
    using type = Ref<NSObject>;
};
template <class T>
using Kind = typename KindOf<T>::type;

// The one-letter codes of the platform's type encodings, for the type string
// a method is added with ("v@:" is a method returning nothing and taking no
// argument besides the receiver and the selector).
template <class T>
constexpr const char* typeCode() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>) {
        return "v";
    } else if constexpr (std::is_same_v<U, bool>) {
        return "B";
    } else if constexpr (std::is_same_v<U, SEL>) {
        return ":";
    } else if constexpr (std::is_same_v<U, Class>) {
        return "#";
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return "*";
    } else if constexpr (ObjectPointer<U> || IsObjectHandle<U>::value) {
        return "@";
    } else if constexpr (std::is_same_v<U, float>) {
        return "f";
    } else if constexpr (std::is_same_v<U, double>) {
        return "d";
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return sizeof(U) == 8 ? "q" : sizeof(U) == 4 ? "i" : sizeof(U) == 2 ? "s" : "c";
    } else if constexpr (std::is_integral_v<U>) {
        return sizeof(U) == 8 ? "Q" : sizeof(U) == 4 ? "I" : sizeof(U) == 2 ? "S" : "C";
    } else {
        return "{}"; // a structure or another value type
    }
}

template <class R, class... A>
const std::string& typeEncoding() {
    static const std::string encoding = [] {
        std::string text = typeCode<R>();
        text += "@:";
        ((text += typeCode<A>()), ...);
        return text;
    }();
    return encoding;
}

namespace detail {

[[noreturn]] void wrongArgument(const NSObject* receiver, SEL selector, const NSObject* argument,
                                const std::type_info& expected);
[[noreturn]] void wrongResult(const NSObject* receiver, SEL selector, const NSObject* result,
                              const std::type_info& expected);

// An object handed to an implementation that names a subclass: checked, as
// the receiver is.
template <class A>
A argumentOfKind(Kind<A> value, const NSObject* receiver, SEL selector) {
    if constexpr (ObjectPointer<A>) {
        if (!value) {
            return nullptr;
        }
        static_assert(std::is_base_of_v<NSObject, std::remove_cv_t<std::remove_pointer_t<A>>>,
                      "an object argument must be a runtime object");
        auto typed = dynamic_cast<A>(value);
        if (!typed) {
            wrongArgument(receiver, selector, value, typeid(A));
        }
        return typed;
    } else {
        return static_cast<A>(value);
    }
}

// A result as the caller asked for it: an object of the class the caller
// names, or a loud failure.
template <class R>
R resultOfKind(Kind<R> value, const NSObject* receiver, SEL selector) {
    if constexpr (IsObjectHandle<R>::value) {
        using Object = std::remove_pointer_t<decltype(R().get())>;
        if (!value) {
            return nullptr;
        }
        auto typed = dynamic_cast<Object*>(value.get());
        if (!typed) {
            wrongResult(receiver, selector, value.get(), typeid(R));
        }
        return R::retaining(typed);
    } else if constexpr (ObjectPointer<R>) {
        if (!value) {
            return nullptr;
        }
        auto typed = dynamic_cast<R>(value);
        if (!typed) {
            wrongResult(receiver, selector, value, typeid(R));
        }
        return typed;
    } else {
        return value;
    }
}

} // namespace detail

// A method implementation: a plain function taking the receiver and the
// selector first, with its exact C++ signature kept beside it, and a caller
// that takes every object as an object and hands it over as the class the
// function names. A send whose types are of other kinds gets nothing, so a
// mismatch is caught instead of being undefined.
class Imp {
public:
    Imp() noexcept = default;
    template <class R, class... A>
    Imp(R (*function)(id, SEL, A...)) noexcept
        : function_(reinterpret_cast<Erased>(function)),
          caller_(reinterpret_cast<Erased>(&callAs<R, A...>)),
          signature_(&typeid(R(*)(id, SEL, A...))),
          kinds_(&typeid(Kind<R>(*)(id, SEL, Kind<A>...))), types_(&typeEncoding<R, A...>()) {}

    template <class R, class... A>
    bool hasSignature() const noexcept {
        return signature_ && *signature_ == typeid(R(*)(id, SEL, A...));
    }
    template <class R, class... A>
    bool acceptsKinds() const noexcept {
        return kinds_ && *kinds_ == typeid(Kind<R>(*)(id, SEL, Kind<A>...));
    }

    // The function under its real type, or null if the signature differs.
    template <class R, class... A>
    auto as() const noexcept -> R (*)(id, SEL, A...) {
        if (!hasSignature<R, A...>()) {
            return nullptr;
        }
        return reinterpret_cast<R (*)(id, SEL, A...)>(function_);
    }

    // Calls the function with arguments of the same kinds as its own; the
    // caller has checked `acceptsKinds<R, A...>()`.
    template <class R, class... A>
    Kind<R> callWithKinds(id self, SEL selector, Kind<A>... arguments) const {
        using Caller = Kind<R> (*)(Erased, id, SEL, Kind<A>...);
        return reinterpret_cast<Caller>(caller_)(function_, self, selector,
                                                 static_cast<Kind<A>>(arguments)...);
    }

    bool sameSignature(const Imp& other) const noexcept {
        return signature_ && other.signature_ && *signature_ == *other.signature_;
    }
    const std::type_info* signature() const noexcept { return signature_; }
    // The platform's type string, e.g. "v@:".
    const std::string& types() const noexcept;

    explicit operator bool() const noexcept { return function_ != nullptr; }
    friend bool operator==(const Imp& a, const Imp& b) noexcept {
        return a.function_ == b.function_;
    }

private:
    using Erased = void (*)();

    template <class R, class... A>
    static Kind<R> callAs(Erased function, id self, SEL selector, Kind<A>... arguments) {
        auto typed = reinterpret_cast<R (*)(id, SEL, A...)>(function);
        if constexpr (std::is_void_v<R>) {
            typed(self, selector, detail::argumentOfKind<A>(arguments, self, selector)...);
        } else {
            return typed(self, selector, detail::argumentOfKind<A>(arguments, self, selector)...);
        }
    }

    Erased function_ = nullptr;
    Erased caller_ = nullptr;
    const std::type_info* signature_ = nullptr;
    const std::type_info* kinds_ = nullptr;
    const std::string* types_ = nullptr;
};

} // namespace objc
