#pragma once

#include "platform/foundation/PropertyListValue.h"

#include <string>
#include <string_view>

namespace lumin::apps {

// A property list value's kind in a sentence: "a string", "an integer".
inline std::string aKind(plist::Kind kind) {
    const std::string_view name = plist::kindName(kind);
    const bool vowel = std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}

} // namespace lumin::apps
