#include "colour/ChannelMeans.h"

#include "colour/Luma.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace lumin::colour {

namespace {

// The full mean works on groups of four pixels, sixteen bytes: one vector register. Lane j of
// the partial sums adds byte j of every group, so lanes 0, 4, 8, 12 hold red, and so on.
constexpr std::size_t kLaneCount = 16;
constexpr std::size_t kPixelsPerGroup = kLaneCount / kBytesPerPixel;
constexpr std::size_t kGroupsPerBlock = kFullMeanBlockPixels / kPixelsPerGroup;
static_assert(kFullMeanBlockPixels % kPixelsPerGroup == 0, "a block is whole groups");
static_assert(kGroupsPerBlock * std::numeric_limits<std::uint8_t>::max() <=
                  std::numeric_limits<std::uint16_t>::max(),
              "a lane must not overflow within one block");

using LaneSums = std::array<std::uint16_t, kLaneCount>;

// A plain nested loop over bytes: the compiler turns it into widening vector adds. The alpha
// bytes ride along in their lanes and are dropped by the fold.
void addGroups(const std::uint8_t* bytes, std::size_t groupCount, LaneSums& lanes) {
    for (std::size_t group = 0; group < groupCount; ++group) {
        for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
            lanes[lane] += bytes[group * kLaneCount + lane];
        }
    }
}

void foldLanes(const LaneSums& lanes, ChannelSums& sums) {
    for (std::size_t pixel = 0; pixel < kPixelsPerGroup; ++pixel) {
        sums.red += lanes[pixel * kBytesPerPixel];
        sums.green += lanes[pixel * kBytesPerPixel + 1];
        sums.blue += lanes[pixel * kBytesPerPixel + 2];
    }
}

void addPixel(const std::uint8_t* pixel, ChannelSums& sums) {
    sums.red += pixel[0];
    sums.green += pixel[1];
    sums.blue += pixel[2];
}

// The mid-tone walk visits every third pixel. It goes through blocks of visits with integer
// arithmetic only, which the compiler vectorises; a block holding a pixel whose weighted luma
// lies exactly on the upper bound is walked again pixel by pixel with the exact test.
constexpr std::size_t kMidToneStride = 3;
constexpr std::size_t kMidToneStrideBytes = kMidToneStride * kBytesPerPixel;
constexpr std::size_t kMidToneBlockVisits = kMidToneBlockPixels / kMidToneStride;
constexpr std::size_t kMidToneBlockBytes = kMidToneBlockPixels * kBytesPerPixel;
static_assert(kMidToneBlockPixels % kMidToneStride == 0, "a block is whole strides");
static_assert(kMidToneBlockVisits * std::numeric_limits<std::uint8_t>::max() <=
                  std::numeric_limits<std::uint32_t>::max(),
              "a block's sums must fit 32 bits");

// Where red, green and blue sit in a pixel loaded as one 32-bit word (memory order R, G, B, A).
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr unsigned kRedShift = kLittleEndian ? 0 : 24;
constexpr unsigned kGreenShift = kLittleEndian ? 8 : 16;
constexpr unsigned kBlueShift = kLittleEndian ? 16 : 8;

// Adds the mid-tones of one block to the sums, or answers false (adding nothing) when a visited
// pixel lies on the upper bound, where only the double expression decides (see isMidTone).
bool addMidToneBlock(const std::uint8_t* first, ChannelSums& sums) {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t count = 0;
    std::uint32_t onBound = 0;
    for (std::size_t visit = 0; visit < kMidToneBlockVisits; ++visit) {
        // One 32-bit load per pixel, split by shifts: the form the vectoriser accepts for
        // strided bytes.
        std::uint32_t pixel;
        std::memcpy(&pixel, first + visit * kMidToneStrideBytes, sizeof pixel);
        const std::uint32_t r = (pixel >> kRedShift) & 0xffu;
        const std::uint32_t g = (pixel >> kGreenShift) & 0xffu;
        const std::uint32_t b = (pixel >> kBlueShift) & 0xffu;
        const std::uint32_t weighted = weightedLuma(r, g, b);
        // lower < weighted < upper as one unsigned comparison.
        const std::uint32_t inside =
            (weighted - (kMidToneLowerBound + 1)) < (kMidToneUpperBound - kMidToneLowerBound - 1);
        onBound |= static_cast<std::uint32_t>(weighted == kMidToneUpperBound);
        const std::uint32_t mask = 0u - inside;
        red += mask & r;
        green += mask & g;
        blue += mask & b;
        count += inside;
    }
    if (onBound != 0) {
        return false;
    }
    sums.red += red;
    sums.green += green;
    sums.blue += blue;
    sums.count += count;
    return true;
}

// The exact walk, one visited pixel at a time.
void addMidTonePixels(const std::uint8_t* first, std::size_t visits, ChannelSums& sums) {
    for (std::size_t visit = 0; visit < visits; ++visit) {
        const std::uint8_t* pixel = first + visit * kMidToneStrideBytes;
        if (isMidTone(pixel[0], pixel[1], pixel[2])) {
            addPixel(pixel, sums);
            ++sums.count;
        }
    }
}

// The block test is long enough per byte that the processor runs too little ahead of it to keep
// memory busy; asking for the next block while testing this one keeps a large image's walk
// near the speed of a small one's.
void prefetchBlock(const std::uint8_t* start) {
    constexpr std::size_t kCacheLineBytes = 64;
    for (std::size_t offset = 0; offset < kMidToneBlockBytes; offset += kCacheLineBytes) {
        __builtin_prefetch(start + offset);
    }
}

} // namespace

ChannelSums sumAllPixels(const std::uint8_t* rgba, std::size_t pixelCount) {
    ChannelSums sums;
    sums.count = pixelCount;

    std::size_t pixel = 0;
    // Whole blocks: a constant trip count that the vectoriser handles without a scalar tail.
    for (; pixelCount - pixel >= kFullMeanBlockPixels; pixel += kFullMeanBlockPixels) {
        LaneSums lanes{};
        addGroups(rgba + pixel * kBytesPerPixel, kGroupsPerBlock, lanes);
        foldLanes(lanes, sums);
    }

    // The last part block: its whole groups, then up to three single pixels.
    const std::size_t lastGroups = (pixelCount - pixel) / kPixelsPerGroup;
    LaneSums lanes{};
    addGroups(rgba + pixel * kBytesPerPixel, lastGroups, lanes);
    foldLanes(lanes, sums);
    for (pixel += lastGroups * kPixelsPerGroup; pixel < pixelCount; ++pixel) {
        addPixel(rgba + pixel * kBytesPerPixel, sums);
    }
    return sums;
}

ChannelSums sumMidTonePixels(const std::uint8_t* rgba, std::size_t pixelCount) {
    const std::size_t visits = pixelCount / kMidToneStride + (pixelCount % kMidToneStride != 0);
    ChannelSums sums;
    std::size_t visit = 0;
    for (; visits - visit >= kMidToneBlockVisits; visit += kMidToneBlockVisits) {
        const std::uint8_t* first = rgba + visit * kMidToneStrideBytes;
        if (visits - visit >= 2 * kMidToneBlockVisits) {
            prefetchBlock(first + kMidToneBlockBytes); // the next block, still inside the buffer
        }
        if (!addMidToneBlock(first, sums)) [[unlikely]] {
            addMidTonePixels(first, kMidToneBlockVisits, sums);
        }
    }
    addMidTonePixels(rgba + visit * kMidToneStrideBytes, visits - visit, sums);
    return sums;
}

uikit::ColorComponents componentsFromMeans(const ChannelMeans& means, float alpha) {
    const auto component = [](std::uint64_t mean) {
        return static_cast<double>(static_cast<float>(mean) / 255.0f);
    };
    return uikit::ColorComponents::fromRgba({component(means.red), component(means.green),
                                             component(means.blue), static_cast<double>(alpha)});
}

} // namespace lumin::colour
