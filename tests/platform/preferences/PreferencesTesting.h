#pragma once

// What the list-controller tests share: a row's value as text to compare.

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"

#include <cstdio>
#include <string>

namespace lumin::preferences_test {

// "(nil)", the text itself, "#" and the number, or "(object)".
inline std::string textOf(const Ref<NSObject>& object) {
    if (!object) {
        return "(nil)";
    }
    if (auto text = objc::cast<NSString>(object)) {
        return text->utf8();
    }
    if (auto number = objc::cast<NSNumber>(object)) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "#%g", number->doubleValue());
        return shown;
    }
    return "(object)";
}

} // namespace lumin::preferences_test
