#include "platform/foundation/NSURL.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <functional>

LUMIN_IMPLEMENT_CLASS(NSURL, URLWithStringMessage, AbsoluteString, Scheme, IsEqual, Hash)

namespace {

// ASCII only and independent of locale; bytes from 0x80 up never pass.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What a URL may hold unescaped: the unreserved and reserved characters.
bool isUrlCharacter(char c) {
    if (isAlpha(c) || isDigit(c)) {
        return true;
    }
    // '%' is absent on purpose: the caller checks it with its two hex digits. '#' is listed but
    // the caller counts it before getting here.
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

} // namespace

std::size_t NSURL::schemeLengthOf(std::string_view text) {
    // A scheme needs at least one letter, so 0 can serve as the "not a URL" answer.
    if (text.empty() || !isAlpha(text.front())) {
        return 0;
    }
    std::size_t colon = 1;
    // Scans past the scheme characters after the first letter.
    while (colon < text.size() &&
           (isAlpha(text[colon]) || isDigit(text[colon]) || text[colon] == '+' ||
            text[colon] == '-' || text[colon] == '.')) {
        ++colon;
    }
    // "mailto" with no ':' fails, and so does "ab c:", whose scan stops at the space.
    if (colon == text.size() || text[colon] != ':') {
        return 0;
    }
    // Everything after the ':' must be a URL character, an escape or the single fragment mark.
    bool seenFragment = false;
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // "%41" passes and its two digits are skipped; "%4" at the end, or "%G1", fails.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return 0;
            }
            i += 2;
        } else if (c == '#') {
            if (seenFragment) {
                return 0;
            }
            seenFragment = true;
        } else if (!isUrlCharacter(c)) {
            return 0;
        }
    }
    return colon;
}

Ref<NSURL> NSURL::URLWithString(Borrowed<NSString> string) {
    return URLWithStringMessage::send(staticClass(), string.get());
}
Ref<NSString> NSURL::absoluteString() const {
    return AbsoluteString::send(this);
}
Ref<NSString> NSURL::scheme() const {
    return Scheme::send(this);
}

Ref<NSURL> NSURL::urlWithStringImpl(NSString* string) {
    // None gives none rather than failing.
    if (!string) {
        return nullptr;
    }
    const std::size_t schemeLength = schemeLengthOf(string->utf8());
    if (schemeLength == 0) {
        return nullptr;
    }
    auto url = objc::make<NSURL>();
    url->text_ = string->utf8();
    // Kept so scheme() can slice the text without scanning it again.
    url->schemeLength_ = schemeLength;
    return url;
}
Ref<NSString> NSURL::absoluteStringImpl() const {
    return NSString::from(text_);
}
Ref<NSString> NSURL::schemeImpl() const {
    return NSString::from(schemeText());
}
bool NSURL::isEqualImpl(NSObject* other) const {
    auto url = dynamic_cast<NSURL*>(other);
    // Objects that are not URLs cast to null and compare unequal.
    return url && url->text_ == text_;
}
std::size_t NSURL::hashImpl() const {
    return std::hash<std::string>()(text_);
}
