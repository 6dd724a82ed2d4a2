#pragma once

#include <string>
#include <string_view>

namespace lumin::uikit {

// The UTF-8 text in capitals, by Unicode's case mapping ("ß" becomes "SS"),
// as headers in capitals show it; bytes that are not UTF-8 are dropped.
std::string upperCased(std::string_view text);

} // namespace lumin::uikit
