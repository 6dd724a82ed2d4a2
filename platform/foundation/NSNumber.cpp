#include "platform/foundation/NSNumber.h"

#include "platform/foundation/NumberSemantics.h"
#include "platform/objc/ClassBuilder.h"

#include <functional>

using objc::sel;
using objc::send;

Class NSNumber::staticClass() {
    static const Class cls =
        objc::registerClass<NSNumber>("NSNumber", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&NSNumber::withBool>("numberWithBool:")
                .template classMethod<&NSNumber::withInt>("numberWithInt:")
                .template classMethod<&NSNumber::withLongLong>("numberWithLongLong:")
                .template classMethod<&NSNumber::withFloat>("numberWithFloat:")
                .template classMethod<&NSNumber::withDouble>("numberWithDouble:")
                .template method<&NSNumber::boolValueImpl>("boolValue")
                .template method<&NSNumber::intValueImpl>("intValue")
                .template method<&NSNumber::longLongValueImpl>("longLongValue")
                .template method<&NSNumber::unsignedLongLongValueImpl>("unsignedLongLongValue")
                .template method<&NSNumber::floatValueImpl>("floatValue")
                .template method<&NSNumber::doubleValueImpl>("doubleValue")
                .template method<&NSNumber::isEqualImpl>("isEqual:")
                .template method<&NSNumber::hashImpl>("hash");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSNumber)

Ref<NSNumber> NSNumber::from(Value value) {
    auto number = objc::make<NSNumber>();
    number->value_ = value;
    return number;
}

Ref<NSNumber> NSNumber::numberWithBool(bool value) {
    return send<Ref<NSNumber>(bool)>(staticClass(), sel<"numberWithBool:">(), value);
}
Ref<NSNumber> NSNumber::numberWithInt(int value) {
    return send<Ref<NSNumber>(int)>(staticClass(), sel<"numberWithInt:">(), value);
}
Ref<NSNumber> NSNumber::numberWithLongLong(long long value) {
    return send<Ref<NSNumber>(long long)>(staticClass(), sel<"numberWithLongLong:">(), value);
}
Ref<NSNumber> NSNumber::numberWithFloat(float value) {
    return send<Ref<NSNumber>(float)>(staticClass(), sel<"numberWithFloat:">(), value);
}
Ref<NSNumber> NSNumber::numberWithDouble(double value) {
    return send<Ref<NSNumber>(double)>(staticClass(), sel<"numberWithDouble:">(), value);
}

bool NSNumber::boolValue() const {
    return send<bool()>(this, sel<"boolValue">());
}
int NSNumber::intValue() const {
    return send<int()>(this, sel<"intValue">());
}
long long NSNumber::longLongValue() const {
    return send<long long()>(this, sel<"longLongValue">());
}
unsigned long long NSNumber::unsignedLongLongValue() const {
    return send<unsigned long long()>(this, sel<"unsignedLongLongValue">());
}
float NSNumber::floatValue() const {
    return send<float()>(this, sel<"floatValue">());
}
double NSNumber::doubleValue() const {
    return send<double()>(this, sel<"doubleValue">());
}

namespace {
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
} // namespace

bool NSNumber::boolValueImpl() const {
    return std::visit([](auto v) { return v != 0; }, value_);
}

int NSNumber::intValueImpl() const {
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
    return std::hash<double>()(doubleValueImpl());
}
