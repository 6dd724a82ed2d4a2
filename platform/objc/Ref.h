#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace objc {
// The object that stands for "none" behind a handle's `->`: a real object of
// the type, without a class, so a message sent to it through a face method
// answers the zero value exactly as a message to nothing does.
template <class T>
T* nilObject();
} // namespace objc

// A strong, reference-counting handle to a runtime object. Nobody retains or
// releases by hand: a reference lives exactly as long as its handles.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(const Ref& other) noexcept : object_(other.object_) { retainIfAny(); }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
    noexcept : object_(other.get()) { retainIfAny(); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
    noexcept : object_(other.leak()) {}
    ~Ref() { releaseIfAny(); }

    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // A new owner of an object that somebody else already owns.
    static Ref retaining(T* object) noexcept {
        Ref ref;
        ref.object_ = object;
        ref.retainIfAny();
        return ref;
    }
    // Takes over the one reference a freshly made object starts with.
    [[nodiscard]] static Ref adopting(T* object) noexcept {
        Ref ref;
        ref.object_ = object;
        return ref;
    }
    // Gives up ownership without releasing; the caller must adopt it again.
    [[nodiscard]] T* leak() noexcept { return std::exchange(object_, nullptr); }

    T* get() const noexcept { return object_; }
    // Messages through an empty handle go to nothing and answer zero.
    T* operator->() const noexcept { return object_ ? object_ : objc::nilObject<T>(); }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.object_ == b.object_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.object_ == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.object_ == b; }

private:
    void retainIfAny() const noexcept {
        if (object_) {
            object_->retain();
        }
    }
    void releaseIfAny() noexcept {
        if (object_) {
            std::exchange(object_, nullptr)->release();
        }
    }

    T* object_ = nullptr;
};

// An object passed into a call: the caller keeps it alive for the call's
// duration, so the callee borrows it without taking a reference. Accepts a
// raw pointer, a Ref or nothing, which keeps call sites free of `.get()`.
template <class T>
class Borrowed {
public:
    Borrowed(std::nullptr_t) noexcept {}
    Borrowed(T* object) noexcept : object_(object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Borrowed(U* object)
    noexcept : object_(object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Borrowed(const Ref<U>& ref)
    noexcept : object_(ref.get()) {}

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_ ? object_ : objc::nilObject<T>(); }
    operator T*() const noexcept { return object_; }

private:
    T* object_ = nullptr;
};
