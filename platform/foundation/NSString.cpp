/*
 * Gives NSString its behaviour: each public method sends its named message type (declared in the
 * header) to this object or to the class, and the message lands in the matching private Impl
 * function. The Impl functions work only on the UTF-8 bytes kept in text_, which `from` fills once
 * when the object is made. Equality and hashing both use those bytes, so equal strings hash alike.
 * The number readings hand the text to the NumberSemantics readers.
 */
#include "platform/foundation/NSString.h"

#include "platform/foundation/NumberSemantics.h"
#include "platform/objc/Message.h"

LUMIN_IMPLEMENT_CLASS(NSString, StringWithUTF8String, UTF8StringMessage, Length, IsEqualToString,
                      IsEqual, Hash, StringByAppendingString, IntValue, FloatValue, DoubleValue,
                      BoolValue)

Ref<NSString> NSString::from(std::string_view utf8) {
    // Made without a message, so `from` is also what the Impl functions use to build their
    // results.
    auto string = objc::make<NSString>();
    // Assigning the view copies its bytes into text_, so the caller's buffer need not outlive the
    // string.
    string->text_ = utf8;
    return string;
}

Ref<NSString> NSString::stringWithUTF8String(const char* utf8) {
    // A class message, so it is sent to the class object rather than to an instance.
    return StringWithUTF8String::send(staticClass(), utf8);
}
const char* NSString::UTF8String() const {
    return UTF8StringMessage::send(this);
}
std::size_t NSString::length() const {
    return Length::send(this);
}
bool NSString::isEqualToString(Borrowed<NSString> other) const {
    // The borrowed string goes on as a raw pointer; the Impl treats null as unequal.
    return IsEqualToString::send(this, other.get());
}
Ref<NSString> NSString::stringByAppendingString(Borrowed<NSString> other) const {
    return StringByAppendingString::send(this, other.get());
}
int NSString::intValue() const {
    return IntValue::send(this);
}
float NSString::floatValue() const {
    return FloatValue::send(this);
}
double NSString::doubleValue() const {
    return DoubleValue::send(this);
}
bool NSString::boolValue() const {
    return BoolValue::send(this);
}

Ref<NSString> NSString::stringWithUTF8StringImpl(const char* utf8) {
    // A null pointer gives no string at all, not an empty one.
    return utf8 ? from(utf8) : nullptr;
}
bool NSString::isEqualToStringImpl(NSString* other) const {
    // The bytes are compared exactly, so two spellings of one character (precomposed or not) are
    // unequal.
    return other && other->text_ == text_;
}
bool NSString::isEqualImpl(NSObject* other) const {
    // The cast yields null for any object that is not an NSString, such as an NSURL, and the null
    // check then answers false.
    return isEqualToStringImpl(dynamic_cast<NSString*>(other));
}
std::size_t NSString::hashImpl() const {
    // Hashes the same bytes that equality compares, so equal strings always get equal hashes.
    return std::hash<std::string>()(text_);
}
Ref<NSString> NSString::appendingImpl(NSString* other) const {
    // A null argument appends nothing; the result is still a new string.
    return from(text_ + (other ? other->text_ : std::string()));
}
int NSString::intValueImpl() const {
    return lumin::foundation::intFromText(text_);
}
float NSString::floatValueImpl() const {
    // Reads as a double, then narrows: "0.1" rounds to the nearest float.
    return static_cast<float>(lumin::foundation::doubleFromText(text_));
}
double NSString::doubleValueImpl() const {
    return lumin::foundation::doubleFromText(text_);
}
bool NSString::boolValueImpl() const {
    return lumin::foundation::boolFromText(text_);
}
