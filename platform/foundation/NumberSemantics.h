#pragma once

#include <cstdint>
#include <string_view>

// How the platform's numbers read as other C types. Out-of-range reals
// saturate and NaN reads as 0, as the phone's processor converts them;
// integers narrow by keeping their low bits, as C does.
namespace lumin::foundation {

int intFromReal(double value);
std::int64_t int64FromReal(double value);
std::uint64_t uint64FromReal(double value);

// The readings of a string: leading white space skipped, then an optional
// sign and digits; no digits read as 0. `intValue` saturates on overflow.
int intFromText(std::string_view text);
double doubleFromText(std::string_view text);
// True on "Y", "y", "T", "t" or a non-zero digit after white space, sign
// and leading zeros.
bool boolFromText(std::string_view text);

} // namespace lumin::foundation
