#pragma once

#include <string_view>
#include <typeinfo>

namespace objc {

// A programming error in the use of the runtime (an unknown selector, a
// message sent with the wrong types): reported loudly, then the process stops.
[[noreturn]] void fatal(std::string_view message);

// A readable name for a C++ type, for such reports.
std::string demangledName(const std::type_info& type);

} // namespace objc
