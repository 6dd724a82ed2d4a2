#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace lumin::apps {

// What reading standard input to its end gave: its bytes, or the problem
// (a read error, or more than the bound), worded to follow "standard input: ".
struct StandardInputProblem {
    std::string message;
};

// Reads standard input to its end, refusing more than `maxBytes`, so that a
// file handed as "-" costs no more than the same file named.
std::variant<std::string, StandardInputProblem> readStandardInput(std::size_t maxBytes);

} // namespace lumin::apps
