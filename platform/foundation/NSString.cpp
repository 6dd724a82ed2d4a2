#include "platform/foundation/NSString.h"

#include "platform/foundation/NumberSemantics.h"
#include "platform/objc/ClassBuilder.h"

using objc::sel;
using objc::send;

Class NSString::staticClass() {
    static const Class cls =
        objc::registerClass<NSString>("NSString", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&NSString::stringWithUTF8StringImpl>("stringWithUTF8String:")
                .template method<&NSString::utf8StringImpl>("UTF8String")
                .template method<&NSString::lengthImpl>("length")
                .template method<&NSString::isEqualToStringImpl>("isEqualToString:")
                .template method<&NSString::isEqualImpl>("isEqual:")
                .template method<&NSString::hashImpl>("hash")
                .template method<&NSString::appendingImpl>("stringByAppendingString:")
                .template method<&NSString::intValueImpl>("intValue")
                .template method<&NSString::floatValueImpl>("floatValue")
                .template method<&NSString::doubleValueImpl>("doubleValue")
                .template method<&NSString::boolValueImpl>("boolValue");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSString)

Ref<NSString> NSString::from(std::string_view utf8) {
    auto string = objc::make<NSString>();
    string->text_ = utf8;
    return string;
}

Ref<NSString> NSString::stringWithUTF8String(const char* utf8) {
    return send<Ref<NSString>(const char*)>(staticClass(), sel<"stringWithUTF8String:">(), utf8);
}
const char* NSString::UTF8String() const {
    return send<const char*()>(this, sel<"UTF8String">());
}
std::size_t NSString::length() const {
    return send<std::size_t()>(this, sel<"length">());
}
bool NSString::isEqualToString(Borrowed<NSString> other) const {
    return send<bool(NSString*)>(this, sel<"isEqualToString:">(), other.get());
}
Ref<NSString> NSString::stringByAppendingString(Borrowed<NSString> other) const {
    return send<Ref<NSString>(NSString*)>(this, sel<"stringByAppendingString:">(), other.get());
}
int NSString::intValue() const {
    return send<int()>(this, sel<"intValue">());
}
float NSString::floatValue() const {
    return send<float()>(this, sel<"floatValue">());
}
double NSString::doubleValue() const {
    return send<double()>(this, sel<"doubleValue">());
}
bool NSString::boolValue() const {
    return send<bool()>(this, sel<"boolValue">());
}

Ref<NSString> NSString::stringWithUTF8StringImpl(const char* utf8) {
    return utf8 ? from(utf8) : nullptr;
}
bool NSString::isEqualToStringImpl(NSString* other) const {
    return other && other->text_ == text_;
}
bool NSString::isEqualImpl(NSObject* other) const {
    return isEqualToStringImpl(dynamic_cast<NSString*>(other));
}
std::size_t NSString::hashImpl() const {
    return std::hash<std::string>()(text_);
}
Ref<NSString> NSString::appendingImpl(NSString* other) const {
    return from(text_ + (other ? other->text_ : std::string()));
}
int NSString::intValueImpl() const {
    return lumin::foundation::intFromText(text_);
}
float NSString::floatValueImpl() const {
    return static_cast<float>(lumin::foundation::doubleFromText(text_));
}
double NSString::doubleValueImpl() const {
    return lumin::foundation::doubleFromText(text_);
}
bool NSString::boolValueImpl() const {
    return lumin::foundation::boolFromText(text_);
}
