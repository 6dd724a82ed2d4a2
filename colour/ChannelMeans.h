#pragma once

#include "platform/uikit/ColorComponents.h"

#include <cstddef>
#include <cstdint>

namespace lumin::colour {

// The walks read a flat run of pixels of four bytes each, in memory order red, green, blue,
// alpha; the alpha byte never counts.
inline constexpr std::size_t kBytesPerPixel = 4;

// The full mean adds pixels in blocks of this many into 16-bit partial sums per byte position
// and folds them into the 64-bit sums at the end of each block, before they can overflow.
inline constexpr std::size_t kFullMeanBlockPixels = 1024;

// Channel sums of the pixels a walk sampled, and how many it sampled.
struct ChannelSums {
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    std::uint64_t count = 0;
    friend bool operator==(const ChannelSums&, const ChannelSums&) = default;
};

// Every pixel of the run: pixels 0 .. pixelCount − 1, transparent ones included.
// The caller guarantees that rgba holds 4 × pixelCount bytes (it may be null when pixelCount
// is 0).
ChannelSums sumAllPixels(const std::uint8_t* rgba, std::size_t pixelCount);

// Every third pixel of the run from the first (0, 3, 6, … while below pixelCount), sampled
// only when it is a mid-tone (see isMidTone in Luma.h). Same buffer contract as sumAllPixels.
ChannelSums sumMidTonePixels(const std::uint8_t* rgba, std::size_t pixelCount);

// The mid-tone walk tests blocks of this many pixels (256 visited) with integer arithmetic
// only; a block holding a visited pixel exactly on the upper luma bound is walked again pixel
// by pixel with the exact test.
inline constexpr std::size_t kMidToneBlockPixels = 768;

// Per-channel means: each sum ÷ count as an unsigned integer quotient, truncated; all 0 when
// nothing was sampled.
struct ChannelMeans {
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    friend bool operator==(const ChannelMeans&, const ChannelMeans&) = default;

    static constexpr ChannelMeans of(const ChannelSums& sums) {
        if (sums.count == 0) {
            return {};
        }
        return {sums.red / sums.count, sums.green / sums.count, sums.blue / sums.count};
    }
};

// The colour of three 8-bit means with the caller's alpha: each mean is converted to float and
// divided by 255 in float, then widened to double (a mean of 232 gives 0.9098039269447327, not
// the double quotient 0.9098039215686274); the alpha is widened from float unchanged.
uikit::ColorComponents componentsFromMeans(const ChannelMeans& means, float alpha);

} // namespace lumin::colour
