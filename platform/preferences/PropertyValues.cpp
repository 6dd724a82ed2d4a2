/*
 * Turns an NSNumber or an NSString into a boolean or a double. Every other kind of value,
 * including null, gives nullopt.
 */
#include "platform/preferences/PropertyValues.h"

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"

#include <cmath>
#include <cstdlib>

namespace lumin::preferences {

std::optional<bool> boolFrom(const NSObject* value) {
    // const_cast is needed only because objc::cast takes a non-const pointer; the value is not
    // changed.
    auto* object = const_cast<NSObject*>(value);
    if (auto number = objc::cast<NSNumber>(object)) {
        return number->boolValue();
    }
    if (auto string = objc::cast<NSString>(object)) {
        return string->boolValue();
    }
    return std::nullopt;
}

std::optional<double> numberFrom(const NSObject* value) {
    auto* object = const_cast<NSObject*>(value);
    if (auto number = objc::cast<NSNumber>(object)) {
        return number->doubleValue();
    }
    if (auto string = objc::cast<NSString>(object)) {
        const char* text = string->UTF8String();
        char* end = nullptr;
        // strtod reads the leading number and ignores the rest, so "0.5" gives 0.5 and "3px" gives
        // 3. For "abc", end stays at text and the result is nullopt. Infinities, NaN and
        // overflowing input such as "1e999" fail the isfinite check.
        const double parsed = std::strtod(text, &end);
        if (end != text && std::isfinite(parsed)) {
            return parsed;
        }
    }
    return std::nullopt;
}

} // namespace lumin::preferences
