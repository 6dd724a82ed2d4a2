#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <cstddef>
#include <string>
#include <string_view>

class NSString;

// An absolute address such as "https://example.com/a?b#c" or
// "tweetbot://user_profile/diva". Only what the platform's code needs is
// here: a URL is its text, checked once when it is made, and its scheme.
//
// A string makes a URL when it starts with a scheme (a letter, then letters,
// digits, "+", "-" or ".", then ":") and holds nothing a URL cannot carry
// unescaped: no space, control or non-ASCII character, none of " < > \ ^ `
// { | }, no "%" without two hex digits after it, and at most one "#".
class NSURL : public NSObject {
    LUMIN_OBJECT(NSURL, NSObject)
public:
    // None for none, or for a string that is not a URL as above.
    static Ref<NSURL> URLWithString(Borrowed<NSString> string);

    // The text it was made from.
    Ref<NSString> absoluteString() const;
    // The scheme as written, without its ":" ("HTTP" stays "HTTP").
    Ref<NSString> scheme() const;

    // The plain values, for C++ code.
    const std::string& text() const { return text_; }
    std::string_view schemeText() const { return std::string_view(text_).substr(0, schemeLength_); }

    // The length of the scheme a string starts with and the URL is made
    // from, or 0 when the string does not make a URL.
    static std::size_t schemeLengthOf(std::string_view text);

private:
    std::string text_;
    std::size_t schemeLength_ = 0;

    static Ref<NSURL> urlWithStringImpl(NSString* string);
    Ref<NSString> absoluteStringImpl() const;
    Ref<NSString> schemeImpl() const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using URLWithStringMessage = objc::ClassMessage<"URLWithString:", &NSURL::urlWithStringImpl>;
    using AbsoluteString = objc::Message<"absoluteString", &NSURL::absoluteStringImpl>;
    using Scheme = objc::Message<"scheme", &NSURL::schemeImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSURL::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSURL::hashImpl>;
};
