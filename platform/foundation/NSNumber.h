/*
 * Declares the boxed number: a variant holds a bool, a signed or unsigned 64-bit integer or a
 * double, and from fills it. The numberWith class messages reach from through private with helpers
 * that pick the alternative, and each value message answers one reading of what is stored.
 * Equality and hash are overridden so that numbers compare by value and not by identity.
 */
#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <cstdint>
#include <variant>

// A boxed boolean, integer or real with the platform's readings: `intValue`
// truncates a real toward zero, `boolValue` is true for every non-zero number.
class NSNumber : public NSObject {
    LUMIN_OBJECT(NSNumber, NSObject)
public:
    using Value = std::variant<bool, std::int64_t, std::uint64_t, double>;

    static Ref<NSNumber> from(Value value);

    static Ref<NSNumber> numberWithBool(bool value);
    static Ref<NSNumber> numberWithInt(int value);
    static Ref<NSNumber> numberWithLongLong(long long value);
    static Ref<NSNumber> numberWithFloat(float value);
    static Ref<NSNumber> numberWithDouble(double value);

    bool boolValue() const;
    int intValue() const;
    long long longLongValue() const;
    unsigned long long unsignedLongLongValue() const;
    float floatValue() const;
    double doubleValue() const;

    // The plain value, for C++ code (false for none).
    const Value& value() const { return value_; }

private:
    // A number not filled by from reads as false, which is zero in every reading.
    Value value_ = false;

    static Ref<NSNumber> withBool(bool value) { return from(value); }
    static Ref<NSNumber> withInt(int value) { return from(std::int64_t{value}); }
    static Ref<NSNumber> withLongLong(long long value) { return from(std::int64_t{value}); }
    // Widening keeps the float's exact value: numberWithFloat: with 0.1f stores
    // 0.100000001490116..., which is not equal to numberWithDouble: with 0.1.
    static Ref<NSNumber> withFloat(float value) { return from(double{value}); }
    static Ref<NSNumber> withDouble(double value) { return from(value); }
    bool boolValueImpl() const;
    int intValueImpl() const;
    long long longLongValueImpl() const;
    unsigned long long unsignedLongLongValueImpl() const;
    float floatValueImpl() const;
    double doubleValueImpl() const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using NumberWithBool = objc::ClassMessage<"numberWithBool:", &NSNumber::withBool>;
    using NumberWithInt = objc::ClassMessage<"numberWithInt:", &NSNumber::withInt>;
    using NumberWithLongLong = objc::ClassMessage<"numberWithLongLong:", &NSNumber::withLongLong>;
    using NumberWithFloat = objc::ClassMessage<"numberWithFloat:", &NSNumber::withFloat>;
    using NumberWithDouble = objc::ClassMessage<"numberWithDouble:", &NSNumber::withDouble>;
    using BoolValue = objc::Message<"boolValue", &NSNumber::boolValueImpl>;
    using IntValue = objc::Message<"intValue", &NSNumber::intValueImpl>;
    using LongLongValue = objc::Message<"longLongValue", &NSNumber::longLongValueImpl>;
    using UnsignedLongLongValue =
        objc::Message<"unsignedLongLongValue", &NSNumber::unsignedLongLongValueImpl>;
    using FloatValue = objc::Message<"floatValue", &NSNumber::floatValueImpl>;
    using DoubleValue = objc::Message<"doubleValue", &NSNumber::doubleValueImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSNumber::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSNumber::hashImpl>;
};
