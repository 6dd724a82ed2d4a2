/*
 * Converts doubles and text into C numbers and booleans. All three real conversions share one
 * saturating template that clamps to the target's range and reads NaN as 0. The text readers first
 * skip white space with skipSpace, then take an optional sign, then read as much of a number as
 * they can and ignore what follows. Text that starts with no number reads as 0 or false.
 */
#include "platform/foundation/NumberSemantics.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace lumin::foundation {
namespace {

template <class Integer>
Integer saturatingFromReal(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // For unsigned targets this is 0, so every negative value saturates to 0: uint64FromReal(-1.5)
    // is 0.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    // The largest integer value plus one is a power of two, exact in double.
    constexpr double beyondHighest =
        static_cast<double>(std::numeric_limits<Integer>::max() / 2 + 1) * 2.0;
    if (value <= lowest) {
        return std::numeric_limits<Integer>::min();
    }
    // 2147483647.9 is below 2^31 and truncates to INT_MAX; 2^31 saturates to it.
    if (value >= beyondHighest) {
        return std::numeric_limits<Integer>::max();
    }
    // -2.7 becomes -2.
    return static_cast<Integer>(value); // truncates toward zero
}

std::string_view skipSpace(std::string_view text) {
    std::size_t i = 0;
    // isspace needs a value an unsigned char can hold, hence the cast.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return text.substr(i);
}

} // namespace

int intFromReal(double value) {
    return saturatingFromReal<int>(value);
}

std::int64_t int64FromReal(double value) {
    return saturatingFromReal<std::int64_t>(value);
}

std::uint64_t uint64FromReal(double value) {
    return saturatingFromReal<std::uint64_t>(value);
}

int intFromText(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // long long cannot overflow here, because the loop stops once the magnitude passes INT_MAX +
    // 1.
    long long magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        magnitude = magnitude * 10 + (c - '0');
        // INT_MAX + 1 is allowed so "-2147483648" reads exactly as INT_MIN; "99999999999" stops
        // after ten digits and saturates.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            return negative ? INT_MIN : INT_MAX;
        }
    }
    long long value = negative ? -magnitude : magnitude;
    // Only "2147483648" with no minus sign reaches here above range; it becomes INT_MAX.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

double doubleFromText(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The sign is taken off first because from_chars rejects a leading '+'. A leading '.' is
    // allowed: ".5" reads 0.5.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
        return 0.0; // words such as "inf" or "nan" are not numbers here
    }
    double value = 0.0;
    // from_chars reads the longest number it can and ignores the rest, so "3.5kg" is 3.5.
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // "1e999" becomes infinity, and "-1e999" minus infinity after the sign below.
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; the platform answers the limit.
        value = std::numeric_limits<double>::infinity();
    } else if (error != std::errc() || std::isnan(value)) {
        // A lone "." and any other failure read as 0.
        return 0.0;
    }
    (void)end;
    return negative ? -value : value;
}

bool boolFromText(std::string_view text) {
    text = skipSpace(text);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.remove_prefix(1);
    }
    // Leading zeros are skipped so "007" is decided by its '7'; "0", "-0" and "000" end up empty
    // and read false.
    while (!text.empty() && text[0] == '0') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    char c = text[0];
    // "0x1" stops at 'x' and reads false; "00.5" stops at '.' and reads false.
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace lumin::foundation
