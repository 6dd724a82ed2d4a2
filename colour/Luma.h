#pragma once

#include <cstdint>

namespace lumin::colour {

// BT.601 luma of an 8-bit pixel on the 0..255 scale, as the double expression
// (R × 0.299 + G × 0.587) + B × 0.114 evaluated in exactly that order, each operation rounded
// to nearest. The order matters: it decides which pixels on the mid-tone bounds are sampled.
constexpr double pixelLuma(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (static_cast<double>(red) * 0.299 + static_cast<double>(green) * 0.587) +
           static_cast<double>(blue) * 0.114;
}

// The luma weights and the mid-tone bounds times 1000, where they are whole numbers.
inline constexpr std::uint32_t kRedLumaWeight = 299;
inline constexpr std::uint32_t kGreenLumaWeight = 587;
inline constexpr std::uint32_t kBlueLumaWeight = 114;
inline constexpr std::uint32_t kMidToneLowerBound = 20'000;
inline constexpr std::uint32_t kMidToneUpperBound = 230'000;

// The luma times 1000, exactly.
constexpr std::uint32_t weightedLuma(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return kRedLumaWeight * red + kGreenLumaWeight * green + kBlueLumaWeight * blue;
}

// The mid-tone test 20 < pixelLuma < 230 (both bounds strict), decided without floating point.
//
// Away from the bounds the double expression is off by far less than the 0.001 that separates
// it from a bound, so the integer comparison of the weighted luma decides. On the lower bound
// every triple evaluates to 20 or above, so the comparison holds there too. Only the upper bound
// can go either way: seven triples on it, (230, 230, 230) among them, evaluate to just under
// 230, so those rare pixels take the double expression itself. An exhaustive test over every
// triple holds the two equal.
constexpr bool isMidTone(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint32_t weighted = weightedLuma(red, green, blue);
    if (weighted == kMidToneUpperBound) [[unlikely]] {
        return pixelLuma(red, green, blue) < 230.0;
    }
    return kMidToneLowerBound < weighted && weighted < kMidToneUpperBound;
}

} // namespace lumin::colour
