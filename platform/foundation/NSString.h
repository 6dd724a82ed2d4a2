/*
 * Declares a UTF-8 string object whose only state is text_, written once when `from` makes it.
 * Each public method has a private Impl partner, and the aliases at the end bind every Impl to a
 * message name; the Override aliases replace NSObject's equality and hash. C++ code may read the
 * bytes directly through utf8() and skip messaging.
 */
#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <string>
#include <string_view>

// An immutable UTF-8 string.
class NSString : public NSObject {
    LUMIN_OBJECT(NSString, NSObject)
public:
    // A string made directly, as a literal is.
    static Ref<NSString> from(std::string_view utf8);

    // Answers none for a null pointer.
    static Ref<NSString> stringWithUTF8String(const char* utf8);

    // Points into text_, so it stays usable while the string object lives.
    const char* UTF8String() const;
    // The length in bytes of the UTF-8 form.
    std::size_t length() const;
    // False for none; compares bytes, not characters.
    bool isEqualToString(Borrowed<NSString> other) const;
    // Appending none gives a copy of this string.
    Ref<NSString> stringByAppendingString(Borrowed<NSString> other) const;
    // Reads leading digits only: "12abc" is 12, "abc" is 0, and "99999999999" saturates at
    // INT_MAX.
    int intValue() const;
    float floatValue() const;
    // "3.5kg" is 3.5; "inf" and "nan" read as 0.
    double doubleValue() const;
    // "YES", "true" and "7" are true; "0", "no" and "" are false.
    bool boolValue() const;

    // The plain value, for C++ code (empty for none).
    const std::string& utf8() const { return text_; }

private:
    // Set only in `from`; nothing later changes it.
    std::string text_;

    static Ref<NSString> stringWithUTF8StringImpl(const char* utf8);
    // c_str() keeps a terminating NUL after the bytes.
    const char* utf8StringImpl() const { return text_.c_str(); }
    // Counts bytes, so "é" has length 2.
    std::size_t lengthImpl() const { return text_.size(); }
    bool isEqualToStringImpl(NSString* other) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;
    Ref<NSString> appendingImpl(NSString* other) const;
    int intValueImpl() const;
    float floatValueImpl() const;
    double doubleValueImpl() const;
    bool boolValueImpl() const;

public:
    // Its messages and named fields.
    using StringWithUTF8String =
        objc::ClassMessage<"stringWithUTF8String:", &NSString::stringWithUTF8StringImpl>;
    using UTF8StringMessage = objc::Message<"UTF8String", &NSString::utf8StringImpl>;
    using Length = objc::Message<"length", &NSString::lengthImpl>;
    using IsEqualToString = objc::Message<"isEqualToString:", &NSString::isEqualToStringImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSString::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSString::hashImpl>;
    using StringByAppendingString =
        objc::Message<"stringByAppendingString:", &NSString::appendingImpl>;
    using IntValue = objc::Message<"intValue", &NSString::intValueImpl>;
    using FloatValue = objc::Message<"floatValue", &NSString::floatValueImpl>;
    using DoubleValue = objc::Message<"doubleValue", &NSString::doubleValueImpl>;
    using BoolValue = objc::Message<"boolValue", &NSString::boolValueImpl>;
};
