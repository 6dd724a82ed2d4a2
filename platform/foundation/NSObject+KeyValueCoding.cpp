/*
 * Adds valueForKey: and setValue:forKey: to NSObject when the program loads, and gives C++
 * wrappers that send those messages. Getting tries the accessor named by the key, then its
 * is-form, boxing a numeric result by its kind, and falls back to a registered field; setting
 * tries the set-form setter, then a writable field. NumberKinds tests each listed C++ number kind
 * against the method's signature in order and uses the first that fits.
 */
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"

#include <string>

namespace {

std::string capitalised(std::string key) {
    // Only an ASCII lowercase first letter is raised: "name" becomes "Name", while "URL" and "_x"
    // stay as they are.
    if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') {
        key[0] = static_cast<char>(key[0] - 'a' + 'A');
    }
    return key;
}

// The numbers and truth values an accessor may take or give, with their boxes.
template <class Number>
Ref<NSNumber> boxed(Number value) {
    // Floats and doubles are boxed as doubles; every other integer kind goes through long long.
    if constexpr (std::is_same_v<Number, bool>) {
        return NSNumber::numberWithBool(value);
    } else if constexpr (std::is_floating_point_v<Number>) {
        return NSNumber::numberWithDouble(value);
    } else {
        return NSNumber::numberWithLongLong(static_cast<long long>(value));
    }
}

template <class Number>
Number unboxed(const NSNumber* number) {
    if constexpr (std::is_same_v<Number, bool>) {
        return number->boolValue();
    } else if constexpr (std::is_same_v<Number, float>) {
        return number->floatValue();
    } else if constexpr (std::is_same_v<Number, double>) {
        return number->doubleValue();
    } else if constexpr (std::is_unsigned_v<Number>) {
        // Unsigned kinds take the unsigned reading and signed kinds the signed one, each then cast
        // to the exact kind.
        return static_cast<Number>(number->unsignedLongLongValue());
    } else {
        return static_cast<Number>(number->longLongValue());
    }
}

template <class... Numbers>
struct NumberKinds {
    // The getter's result, boxed when it is a number; none when the getter
    // gives something that is neither an object nor a number.
    static Ref<NSObject> get(id self, SEL getter, const IMP& imp) {
        // Object results are tried first: a Ref is used as it is, while a bare pointer is retained
        // here; number kinds come only after these.
        if (imp.acceptsKinds<Ref<NSObject>>()) {
            return objc::send<Ref<NSObject>()>(self, getter);
        }
        if (imp.acceptsKinds<NSObject*>()) {
            return Ref<NSObject>::retaining(objc::send<NSObject*()>(self, getter));
        }
        Ref<NSObject> result;
        ((imp.acceptsKinds<Numbers>() ? (result = boxed(objc::send<Numbers()>(self, getter)), true)
                                      : false) ||
         ...);
        return result;
    }

    // Sends the setter if it takes what the value is; says whether it did.
    static bool set(id self, SEL setter, const IMP& imp, NSObject* value) {
        // A setter taking an object is sent the value as it is, nil or non-number included; only
        // otherwise must the value be an NSNumber.
        if (imp.acceptsKinds<void, NSObject*>()) {
            objc::send<void(NSObject*)>(self, setter, value);
            return true;
        }
        auto number = dynamic_cast<NSNumber*>(value);
        if (!number) {
            return false;
        }
        // setValueForKeyImpl ignores this answer: once a setter exists, no field is tried, even
        // when the setter took nothing.
        return ((imp.acceptsKinds<void, Numbers>()
                     ? (objc::send<void(Numbers)>(self, setter, unboxed<Numbers>(number)), true)
                     : false) ||
                ...);
    }
};
using Numbers = NumberKinds<bool, int, long, long long, unsigned, unsigned long, unsigned long long,
                            float, double>;

// `_key` before `key`, as the platform looks instance variables up.
const objc_class::FieldAccess* fieldFor(Class cls, const std::string& key) {
    // Example: key "title" tries the field "_title" and then "title".
    if (auto field = objc::findField(cls, "_" + key)) {
        return field;
    }
    return objc::findField(cls, key);
}

Ref<NSObject> valueForKeyImpl(id self, SEL, NSString* key) {
    // A nil or empty key answers none before any lookup.
    if (!key || key->utf8().empty()) {
        return nullptr;
    }
    const std::string name = key->utf8();
    // Example: key "hidden" tries hidden and then isHidden; the first with an implementation
    // decides, even when its answer is none.
    for (const std::string& getterName : {name, "is" + capitalised(name)}) {
        SEL getter = sel_registerName(getterName.c_str());
        if (IMP imp = objc::lookUpImp(self->isa(), getter)) {
            return Numbers::get(self, getter, imp);
        }
    }
    auto field = fieldFor(self->isa(), name);
    return field ? field->get(self) : nullptr;
}

void setValueForKeyImpl(id self, SEL, NSObject* value, NSString* key) {
    if (!key || key->utf8().empty()) {
        return;
    }
    const std::string name = key->utf8();
    // Example: key "title" becomes the selector "setTitle:".
    SEL setter = sel_registerName(("set" + capitalised(name) + ":").c_str());
    if (IMP imp = objc::lookUpImp(self->isa(), setter)) {
        Numbers::set(self, setter, imp, value);
        return;
    }
    // Only a field that has a set function is written; a read-only field or an unknown key leaves
    // the object unchanged.
    if (auto field = fieldFor(self->isa(), name); field && field->set) {
        field->set(self, value);
    }
}

// The category joins NSObject when Foundation loads.
[[maybe_unused]] const bool registered = [] {
    // Both methods are defined on NSObject during static initialisation, so every subclass
    // inherits them.
    objc::defineMethod(NSObject::staticClass(), objc::sel<"valueForKey:">(), IMP(&valueForKeyImpl));
    objc::defineMethod(NSObject::staticClass(), objc::sel<"setValue:forKey:">(),
                       IMP(&setValueForKeyImpl));
    return true;
}();

} // namespace

Ref<NSObject> valueForKey(const NSObject* object, Borrowed<NSString> key) {
    // The wrappers send the message rather than calling the Impls, so a class defining its own
    // valueForKey: is used instead.
    return objc::send<Ref<NSObject>(NSString*)>(object, objc::sel<"valueForKey:">(), key.get());
}

Ref<NSObject> valueForKey(const NSObject* object, std::string_view key) {
    // The string_view forms first box the key in an NSString.
    return valueForKey(object, NSString::from(key));
}

void setValueForKey(NSObject* object, Borrowed<NSObject> value, Borrowed<NSString> key) {
    objc::send<void(NSObject*, NSString*)>(object, objc::sel<"setValue:forKey:">(), value.get(),
                                           key.get());
}

void setValueForKey(NSObject* object, Borrowed<NSObject> value, std::string_view key) {
    setValueForKey(object, value, NSString::from(key));
}
