#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <string>

namespace lumin::apps {

// Reads standard input to its end, refusing more than `maxBytes`, so that a
// file handed as "-" costs no more than the same file named. The error (a
// read error, or more than the bound) is worded to follow "standard input: ".
Result<std::string> readStandardInput(std::size_t maxBytes);

} // namespace lumin::apps
