#pragma once

#include "platform/objc/MessageSend.h"
#include "platform/objc/Runtime.h"

#include <tuple>
#include <type_traits>
#include <utility>

// A message is declared once, in the class that implements it:
//
//     Ref<UIImage> imageImpl() const;
//     using Image = objc::Message<"image", &UIImageView::imageImpl>;
//
// The declaration carries the selector and the signature, taken from the
// implementation, so the face that sends the message (`Image::send(this)`) and
// the class that binds it (`LUMIN_IMPLEMENT_CLASS(UIImageView, Image, ...)`)
// cannot disagree: a mismatch fails to compile.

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
    using Signature = R(A...);
    template <R (T::*M)(A...)>
    static R call(id self, SEL, A... args) {
        return (receiverAs<T>(self)->*M)(std::forward<A>(args)...);
    }
};
template <class T, class R, class... A>
struct MemberTraits<R (T::*)(A...) const> {
    using Owner = T;
    using Signature = R(A...);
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
    using Signature = R(A...);
    template <R (*F)(Class, A...)>
    static R call(id self, SEL, A... args) {
        return F(static_cast<Class>(self), std::forward<A>(args)...);
    }
};
template <class R, class... A>
requires(sizeof...(A) == 0 || !std::is_same_v<std::tuple_element_t<0, std::tuple<A..., void>>,
                                              Class>) struct StaticTraits<R (*)(A...)> {
    using Signature = R(A...);
    template <R (*F)(A...)>
    static R call(id, SEL, A... args) {
        return F(std::forward<A>(args)...);
    }
};

} // namespace binding

// An instance method: its selector and the member function that implements
// it for the class that declares it.
template <SelectorName Name, auto Implementation>
struct Message {
    using Traits = binding::MemberTraits<decltype(Implementation)>;
    using Owner = typename Traits::Owner;
    using Signature = typename Traits::Signature;

    static SEL selector() { return sel<Name>(); }

    template <class... Given>
    static decltype(auto) send(const NSObject* receiver, Given&&... given) {
        return Send<Signature>::to(receiver, selector(), std::forward<Given>(given)...);
    }
    // `[super message]` from an implementation of the class `From`.
    template <class From, class... Given>
    static decltype(auto) sendSuper(const From* receiver, Given&&... given) {
        return Send<Signature>::startingAt(receiver, class_getSuperclass(From::staticClass()),
                                           selector(), std::forward<Given>(given)...);
    }

    static void bind(Class cls) {
        defineMethod(cls, selector(), IMP(&Traits::template call<Implementation>));
    }
};

template <class Signature>
struct KindsOf;
template <class R, class... A>
struct KindsOf<R(A...)> {
    using type = Kind<R>(Kind<A>...);
};

// A subclass's own implementation of a message its superclass declares: the
// same selector, and a signature the compiler holds to the inherited one (an
// object of any class where the inherited one has an object).
template <class Inherited, auto Implementation>
struct Override : Inherited {
    using Traits = binding::MemberTraits<decltype(Implementation)>;
    static_assert(std::is_same_v<typename KindsOf<typename Traits::Signature>::type,
                                 typename KindsOf<typename Inherited::Signature>::type>,
                  "an override must keep the signature of the message it overrides");

    static void bind(Class cls) {
        defineMethod(cls, Inherited::selector(), IMP(&Traits::template call<Implementation>));
    }
};

// A class method, implemented by a static member function; one whose first
// parameter is a `Class` receives the class the message was sent to.
template <SelectorName Name, auto Implementation>
struct ClassMessage {
    using Traits = binding::StaticTraits<decltype(Implementation)>;
    using Signature = typename Traits::Signature;

    static SEL selector() { return sel<Name>(); }

    template <class... Given>
    static decltype(auto) send(Class receiver, Given&&... given) {
        return Send<Signature>::to(receiver, selector(), std::forward<Given>(given)...);
    }

    static void bind(Class cls) {
        defineClassMethod(cls, selector(), IMP(&Traits::template call<Implementation>));
    }
};

template <class Member>
struct FieldTraits;
template <class T, class V>
struct FieldTraits<V T::*> {
    using Owner = T;
    using Value = V;
};

// A private field that key-value coding finds under its own name
// ("_platterView"), read and written through its object handle.
template <SelectorName Name, auto Member>
struct Field {
    using Traits = FieldTraits<decltype(Member)>;
    using Owner = typename Traits::Owner;
    using Value = typename Traits::Value;

    static void bind(Class cls) {
        defineField(cls, Name.chars,
                    {[](NSObject* self) -> Ref<NSObject> {
                         return binding::receiverAs<Owner>(self)->*Member;
                     },
                     [](NSObject* self, NSObject* value) {
                         using Object = std::remove_pointer_t<decltype(Value().get())>;
                         auto typed = dynamic_cast<Object*>(value);
                         if (value && !typed) {
                             return false;
                         }
                         binding::receiverAs<Owner>(self)->*Member = Value::retaining(typed);
                         return true;
                     }});
    }
};

// The class of a C++ type with the messages and fields it declares, made on
// first use with its superclass first, so the order in which libraries'
// static initialisers run does not matter.
template <class T, class... Declarations>
Class defineClassOf(const char* name, Class superclass) {
    Class cls = defineClass(name, superclass, [] { return static_cast<NSObject*>(new T()); });
    (Declarations::bind(cls), ...);
    return cls;
}

// Adds the messages a category declares to a class that exists already.
template <class... Declarations>
void addCategory(Class cls) {
    (Declarations::bind(cls), ...);
}

} // namespace objc

// In a class's body: its runtime class and its superclass's C++ type.
#define LUMIN_OBJECT(Type, SuperType)                                                              \
public:                                                                                            \
    using Super = SuperType;                                                                       \
    static Class staticClass();

// In the class's source file: its runtime class, named `Name`, with the
// messages and fields it declares, made on first use.
#define LUMIN_DEFINE_CLASS_NAMED(Type, Name, ...)                                                  \
    Class Type::staticClass() {                                                                    \
        static const Class cls =                                                                   \
            objc::defineClassOf<Type __VA_OPT__(, ) __VA_ARGS__>(Name, Super::staticClass());      \
        return cls;                                                                                \
    }

// The same, made as soon as the library is loaded, so a look-up by name finds
// it: how the platform's classes are implemented.
#define LUMIN_IMPLEMENT_CLASS_NAMED(Type, Name, ...)                                               \
    LUMIN_DEFINE_CLASS_NAMED(Type, Name __VA_OPT__(, ) __VA_ARGS__)                                \
    LUMIN_REGISTER_CLASS(Type)

// The same for a class whose runtime name is its C++ name.
#define LUMIN_IMPLEMENT_CLASS(Type, ...) LUMIN_IMPLEMENT_CLASS_NAMED(Type, #Type, __VA_ARGS__)

// Makes sure a library's class exists as soon as the library is loaded, so a
// look-up by name finds it.
#define LUMIN_REGISTER_CLASS(Type)                                                                 \
    namespace {                                                                                    \
    [[maybe_unused]] const Class registered##Type = Type::staticClass();                           \
    }
