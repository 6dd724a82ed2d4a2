/*
 * Implements the boxed number: each class message makes a number holding one of the variant's
 * alternatives, and each reading message visits the variant and converts from whatever kind is
 * stored. Integer readings of a real go through the NumberSemantics conversions; equality and hash
 * work by value across kinds.
 */
#include "platform/foundation/NSNumber.h"

#include "platform/foundation/NumberSemantics.h"
#include "platform/objc/Message.h"

#include <functional>

LUMIN_IMPLEMENT_CLASS(NSNumber, NumberWithBool, NumberWithInt, NumberWithLongLong, NumberWithFloat,
                      NumberWithDouble, BoolValue, IntValue, LongLongValue, UnsignedLongLongValue,
                      FloatValue, DoubleValue, IsEqual, Hash)

Ref<NSNumber> NSNumber::from(Value value) {
    // The only place that fills value_; every class message reaches it through one of the with
    // helpers.
    auto number = objc::make<NSNumber>();
    number->value_ = value;
    return number;
}

Ref<NSNumber> NSNumber::numberWithBool(bool value) {
    return NumberWithBool::send(staticClass(), value);
}
Ref<NSNumber> NSNumber::numberWithInt(int value) {
    return NumberWithInt::send(staticClass(), value);
}
Ref<NSNumber> NSNumber::numberWithLongLong(long long value) {
    return NumberWithLongLong::send(staticClass(), value);
}
Ref<NSNumber> NSNumber::numberWithFloat(float value) {
    return NumberWithFloat::send(staticClass(), value);
}
Ref<NSNumber> NSNumber::numberWithDouble(double value) {
    return NumberWithDouble::send(staticClass(), value);
}

bool NSNumber::boolValue() const {
    return BoolValue::send(this);
}
int NSNumber::intValue() const {
    return IntValue::send(this);
}
long long NSNumber::longLongValue() const {
    return LongLongValue::send(this);
}
unsigned long long NSNumber::unsignedLongLongValue() const {
    return UnsignedLongLongValue::send(this);
}
float NSNumber::floatValue() const {
    return FloatValue::send(this);
}
double NSNumber::doubleValue() const {
    return DoubleValue::send(this);
}

namespace {
// Merges lambdas into one visitor, so the double alternative gets its own lambda and the generic
// one takes the rest.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
} // namespace

bool NSNumber::boolValueImpl() const {
    // Any non-zero value reads true, 0.5 and negative numbers included; so does NaN, since NaN !=
    // 0 holds.
    return std::visit([](auto v) { return v != 0; }, value_);
}

int NSNumber::intValueImpl() const {
    // Only a stored real goes through intFromReal; a bool or integer is converted by static_cast
    // to int.
    return std::visit(Overloaded{[](double v) { return lumin::foundation::intFromReal(v); },
                                 [](auto v) {
                                     return static_cast<int>(v);
                                 }},
                      value_);
}

long long NSNumber::longLongValueImpl() const {
    return std::visit(
        Overloaded{[](double v) -> long long { return lumin::foundation::int64FromReal(v); },
                   [](auto v) {
                       return static_cast<long long>(v);
                   }},
        value_);
}

unsigned long long NSNumber::unsignedLongLongValueImpl() const {
    // A stored negative int64 is converted by static_cast, which wraps modulo 2^64: -1 reads as
    // 18446744073709551615.
    return std::visit(Overloaded{[](double v) -> unsigned long long {
                                     return lumin::foundation::uint64FromReal(v);
                                 },
                                 [](auto v) {
                                     return static_cast<unsigned long long>(v);
                                 }},
                      value_);
}

float NSNumber::floatValueImpl() const {
    return std::visit([](auto v) { return static_cast<float>(v); }, value_);
}

double NSNumber::doubleValueImpl() const {
    return std::visit([](auto v) { return static_cast<double>(v); }, value_);
}

bool NSNumber::isEqualImpl(NSObject* other) const {
    auto number = dynamic_cast<NSNumber*>(other);
    if (!number) {
        return false;
    }
    // Numbers compare by value whatever their storage: 1, 1.0 and true are equal.
    return doubleValueImpl() == number->doubleValueImpl() &&
           longLongValueImpl() == number->longLongValueImpl();
}

std::size_t NSNumber::hashImpl() const {
    // Numbers that are equal share a double reading, so they hash alike: 1, 1.0 and true give the
    // same hash.
    return std::hash<double>()(doubleValueImpl());
}
