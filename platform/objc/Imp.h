#pragma once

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
    } else if constexpr (std::is_pointer_v<U> &&
                         std::is_base_of_v<NSObject, std::remove_cv_t<std::remove_pointer_t<U>>>) {
        return "@";
    } else if constexpr (IsObjectHandle<U>::value) {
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

// A method implementation: a plain function taking the receiver and the
// selector first, with its exact C++ signature kept beside it. It can be
// called only through that same signature; a caller asking for another gets
// nothing, so a mismatched send is caught instead of being undefined.
class Imp {
public:
    Imp() noexcept = default;
    template <class R, class... A>
    Imp(R (*function)(id, SEL, A...)) noexcept
        : function_(reinterpret_cast<Erased>(function)), signature_(&typeid(R(*)(id, SEL, A...))),
          types_(&typeEncoding<R, A...>()) {}

    template <class R, class... A>
    bool hasSignature() const noexcept {
        return signature_ && *signature_ == typeid(R(*)(id, SEL, A...));
    }

    // The function under its real type, or null if the signature differs.
    template <class R, class... A>
    auto as() const noexcept -> R (*)(id, SEL, A...) {
        if (!hasSignature<R, A...>()) {
            return nullptr;
        }
        return reinterpret_cast<R (*)(id, SEL, A...)>(function_);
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
    Erased function_ = nullptr;
    const std::type_info* signature_ = nullptr;
    const std::string* types_ = nullptr;
};

} // namespace objc
