/*
 * Checks the walks that sum the red, green and blue bytes of flat RGBA buffers, the means made
 * from those sums, and the colour components made from the means. Each fast walk is run on small
 * hand-made cases, then against a plain pixel-by-pixel reference walk over seeded random buffers.
 * The buffer sizes sit around kFullMeanBlockPixels and kMidToneBlockPixels, where partial sums are
 * folded. ChannelMeans::of is checked for truncation and for a zero count. componentsFromMeans is
 * checked for dividing in float before widening to double.
 */
#include "colour/ChannelMeans.h"

#include "colour/Luma.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace lumin::colour {

// These PrintTo overloads make gtest print sums and means readably when an EXPECT_EQ fails. gtest
// finds them by argument-dependent lookup in the types' own namespace, so they stay outside the
// unnamed namespace.
void PrintTo(const ChannelSums& s, std::ostream* os) {
    *os << "sums(" << s.red << ", " << s.green << ", " << s.blue << "; count " << s.count << ")";
}

void PrintTo(const ChannelMeans& m, std::ostream* os) {
    *os << "means(" << m.red << ", " << m.green << ", " << m.blue << ")";
}

namespace {

// Four bytes in red, green, blue, alpha order, the same layout bufferOf writes and the walks read.
struct Pixel {
    std::uint8_t red, green, blue, alpha;
};

constexpr Pixel kTransparent{0, 0, 0, 0};
constexpr Pixel kOpaqueBlack{0, 0, 0, 255};
constexpr Pixel kOpaqueWhite{255, 255, 255, 255};
constexpr Pixel kOpaqueRed{255, 0, 0, 255};

// Flattens pixels into four bytes each. An empty list gives an empty vector, whose data() the
// cases then pass with a count of zero.
std::vector<std::uint8_t> bufferOf(const std::vector<Pixel>& pixels) {
    std::vector<std::uint8_t> bytes;
    for (const Pixel& p : pixels) {
        bytes.insert(bytes.end(), {p.red, p.green, p.blue, p.alpha});
    }
    return bytes;
}

std::vector<std::uint8_t> uniformBuffer(std::size_t pixelCount, Pixel pixel) {
    return bufferOf(std::vector<Pixel>(pixelCount, pixel));
}

// The generator is seeded, so a failing size or position reproduces the same bytes. Alpha bytes
// are random too, and the walks must ignore them.
std::vector<std::uint8_t> randomBuffer(std::size_t pixelCount, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(pixelCount * kBytesPerPixel);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(generator));
    }
    return bytes;
}

// Plain one-pixel-at-a-time walks, the oracles for the fast ones.
ChannelSums referenceAllPixels(const std::vector<std::uint8_t>& bytes) {
    ChannelSums sums;
    // The condition i + 3 < size stops before a trailing partial pixel. For an 8-byte buffer, i
    // takes 0 and 4 and the count ends at 2.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += kBytesPerPixel) {
        sums.red += bytes[i];
        sums.green += bytes[i + 1];
        sums.blue += bytes[i + 2];
        ++sums.count;
    }
    return sums;
}

ChannelSums referenceMidTonePixels(const std::vector<std::uint8_t>& bytes) {
    ChannelSums sums;
    // Steps three pixels at a time, so a 7-pixel buffer visits pixels 0, 3 and 6 only.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 3 * kBytesPerPixel) {
        // Red and green are added first and blue last. The double rounding of this grouping
        // decides the pixels on a bound: grey 20 gives exactly 20 and is left out by the strict
        // test, while grey 230 gives 229.99999999999997 and is kept.
        const double luma = (bytes[i] * 0.299 + bytes[i + 1] * 0.587) + bytes[i + 2] * 0.114;
        if (20 < luma && luma < 230) {
            sums.red += bytes[i];
            sums.green += bytes[i + 1];
            sums.blue += bytes[i + 2];
            ++sums.count;
        }
    }
    return sums;
}

// One table row: a label for SCOPED_TRACE, the pixels, and the sums expected from them.
struct WalkCase {
    std::string name;
    std::vector<Pixel> pixels;
    ChannelSums expected;
};

// The count includes transparent pixels, and alpha never enters the sums: (1,2,3) and (10,20,30)
// give 11, 22, 33 whatever their alpha. The five-pixel case puts one pixel past a group, so
// 1+2+3+4+5 = 15 shows the leftover is summed.
TEST(FullMeanWalk, SumsEveryPixelAndCountsTransparentOnes) {
    const WalkCase cases[] = {
        {"no pixels", {}, {0, 0, 0, 0}},
        {"transparent 2 x 2",
         {kTransparent, kTransparent, kTransparent, kTransparent},
         {0, 0, 0, 4}},
        {"opaque black", {kOpaqueBlack, kOpaqueBlack, kOpaqueBlack}, {0, 0, 0, 3}},
        {"half red 2 x 1", {kOpaqueRed, kTransparent}, {255, 0, 0, 2}},
        {"alpha never counts", {{1, 2, 3, 255}, {10, 20, 30, 7}}, {11, 22, 33, 2}},
        {"five pixels: a group and one over",
         {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 9}},
         {15, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = bufferOf(c.pixels);
        // The walk takes a pixel count, not a byte count.
        EXPECT_EQ(sumAllPixels(bytes.data(), c.pixels.size()), c.expected);
    }
}

// With a count of zero the walk must not read through the null pointer, and it returns all-zero
// sums.
TEST(FullMeanWalk, NullBufferWithNoPixelsSumsNothing) {
    EXPECT_EQ(sumAllPixels(nullptr, 0), (ChannelSums{0, 0, 0, 0}));
}

// Sizes around the block and group edges, where the partial sums are folded.
const std::size_t kEdgeSizes[] = {1,
                                  3,
                                  4,
                                  7,
                                  kFullMeanBlockPixels - 1,
                                  kFullMeanBlockPixels,
                                  kFullMeanBlockPixels + 1,
                                  kFullMeanBlockPixels + 5,
                                  2 * kFullMeanBlockPixels - 3,
                                  5 * kFullMeanBlockPixels + 7};

// Each size seeds its own random buffer, so every block edge in kEdgeSizes meets different bytes.
TEST(FullMeanWalk, MatchesAPixelByPixelWalkAcrossBlockEdges) {
    for (std::size_t size : kEdgeSizes) {
        SCOPED_TRACE("pixels: " + std::to_string(size));
        const auto bytes = randomBuffer(size, static_cast<std::uint32_t>(size));
        EXPECT_EQ(sumAllPixels(bytes.data(), size), referenceAllPixels(bytes));
    }
}

// Every byte is 255, so each block's partial sums reach their largest values. The expected sum is
// 255 × size in every channel; for example, 7 pixels give 1785.
TEST(FullMeanWalk, WhitePixelsFillEveryBlockWithoutOverflow) {
    for (std::size_t size : kEdgeSizes) {
        SCOPED_TRACE("pixels: " + std::to_string(size));
        const auto bytes = uniformBuffer(size, kOpaqueWhite);
        const std::uint64_t full = 255u * size;
        EXPECT_EQ(sumAllPixels(bytes.data(), size), (ChannelSums{full, full, full, size}));
    }
}

// 255 × n passes 2^32 here: a sum or a fold kept in 32 bits would wrap.
TEST(FullMeanWalk, SumsPastThirtyTwoBitsOfWhite) {
    // 4294967295 / 255 is exactly 16843009, so the first added pixel already brings the white sum
    // to 255 × 16843010 = 4294967550. The extra kFullMeanBlockPixels + 3 pixels also end the
    // buffer off a block edge.
    const std::size_t pixelCount =
        std::numeric_limits<std::uint32_t>::max() / 255u + 1 + kFullMeanBlockPixels + 3;
    // Every byte is 255, alpha included, four bytes per pixel.
    const std::vector<std::uint8_t> white(pixelCount * kBytesPerPixel, 255);
    const std::uint64_t full = std::uint64_t{255} * pixelCount;
    // Stops the test if the sum would not actually cross 32 bits, since the check below would then
    // prove nothing.
    ASSERT_GT(full, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(sumAllPixels(white.data(), pixelCount), (ChannelSums{full, full, full, pixelCount}));
}

TEST(MidToneWalk, VisitsEveryThirdPixelAndSamplesMidTonesOnly) {
    const Pixel midGrey{100, 100, 100, 255};
    const Pixel otherMidTone{10, 200, 30, 255};
    const WalkCase cases[] = {
        {"no pixels", {}, {0, 0, 0, 0}},
        {"2 x 1 reads only pixel 0", {midGrey, otherMidTone}, {100, 100, 100, 1}},
        {"4 x 1 reads pixels 0 and 3",
         {midGrey, otherMidTone, otherMidTone, {101, 50, 0, 255}},
         {201, 150, 100, 2}},
        {"7 x 1 reads pixels 0, 3 and 6",
         {midGrey, kOpaqueWhite, kOpaqueWhite, midGrey, kOpaqueWhite, kOpaqueWhite, midGrey},
         {300, 300, 300, 3}},
        {"all white samples nothing",
         {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite},
         {0, 0, 0, 0}},
        {"transparent samples nothing", {kTransparent, kTransparent}, {0, 0, 0, 0}},
        {"luma bounds: only grey 230 and pure blue qualify",
         {{20, 20, 20, 255},
          kOpaqueWhite,
          kOpaqueWhite,
          {230, 230, 230, 255},
          kOpaqueWhite,
          kOpaqueWhite,
          {231, 231, 231, 255},
          kOpaqueWhite,
          kOpaqueWhite,
          {0, 0, 255, 255},
          kOpaqueWhite,
          kOpaqueWhite,
          {0, 0, 175, 255}},
         {230, 230, 485, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = bufferOf(c.pixels);
        EXPECT_EQ(sumMidTonePixels(bytes.data(), c.pixels.size()), c.expected);
    }
}

// A count of zero must leave the null pointer unread.
TEST(MidToneWalk, NullBufferWithNoPixelsSamplesNothing) {
    EXPECT_EQ(sumMidTonePixels(nullptr, 0), (ChannelSums{0, 0, 0, 0}));
}

// Sizes 1 to 7 cover every remainder of the three-pixel stride at the start. The larger sizes
// cover long runs.
TEST(MidToneWalk, MatchesAPixelByPixelWalkOnRandomImages) {
    for (std::size_t size : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 100u, 4099u, 65536u}) {
        SCOPED_TRACE("pixels: " + std::to_string(size));
        const auto bytes = randomBuffer(size, static_cast<std::uint32_t>(size) + 17u);
        EXPECT_EQ(sumMidTonePixels(bytes.data(), size), referenceMidTonePixels(bytes));
    }
}

// Sizes from just under a mid-tone block to past its third edge. The reference walk sets the
// expected sums here.
TEST(MidToneWalk, MatchesAPixelByPixelWalkAcrossBlockEdges) {
    for (std::size_t size :
         {kMidToneBlockPixels - 1, kMidToneBlockPixels, kMidToneBlockPixels + 1,
          kMidToneBlockPixels + 2, kMidToneBlockPixels + 3, 3 * kMidToneBlockPixels - 2}) {
        SCOPED_TRACE("pixels: " + std::to_string(size));
        const auto bytes = randomBuffer(size, static_cast<std::uint32_t>(size) + 5u);
        EXPECT_EQ(sumMidTonePixels(bytes.data(), size), referenceMidTonePixels(bytes));
    }
}

// Pixels whose weighted luma lies exactly on a bound: the grey 20 and (28, 0, 102) on the lower
// one, which the double expression leaves out, and the grey 230 and (255, 253, 46) on the upper
// one, which it takes in, and (189, 247, 250) on the upper one, which it leaves out.
TEST(MidToneWalk, BlocksHoldingBoundPixelsStayExact) {
    // The colours whose luma lands exactly on a bound, as the comment above lists, planted among
    // random pixels.
    const Pixel boundPixels[] = {{20, 20, 20, 255},
                                 {28, 0, 102, 255},
                                 {230, 230, 230, 255},
                                 {255, 253, 46, 255},
                                 {189, 247, 250, 255}};
    // The extra 100 pixels keep the last planted copy, at 4 × kMidToneBlockPixels + 9, inside the
    // buffer.
    const std::size_t size = 4 * kMidToneBlockPixels + 100;
    for (const Pixel& bound : boundPixels) {
        // The copies go at position, position + 3 and position + 6. From 3 × kMidToneBlockPixels −
        // 3 they straddle the third block edge.
        for (std::size_t position : {std::size_t{0}, kMidToneBlockPixels + 3,
                                     3 * kMidToneBlockPixels - 3, 4 * kMidToneBlockPixels + 3}) {
            SCOPED_TRACE("bound pixel (" + std::to_string(bound.red) + ", " +
                         std::to_string(bound.green) + ", " + std::to_string(bound.blue) + ") at " +
                         std::to_string(position));
            // Seeding by position gives each placement different random neighbours.
            auto bytes = randomBuffer(size, static_cast<std::uint32_t>(position));
            for (std::size_t visited = position; visited < position + 9; visited += 3) {
                // Only the colour bytes are overwritten. The alpha byte keeps its random value,
                // which must not matter.
                bytes[visited * kBytesPerPixel] = bound.red;
                bytes[visited * kBytesPerPixel + 1] = bound.green;
                bytes[visited * kBytesPerPixel + 2] = bound.blue;
            }
            EXPECT_EQ(sumMidTonePixels(bytes.data(), size), referenceMidTonePixels(bytes));
        }
    }
}

struct MeansCase {
    std::string name;
    ChannelSums sums;
    ChannelMeans expected;
};

// A count of zero gives zero means whatever the sums hold, so nothing is divided by zero. Division
// truncates: 255 / 2 is 127, and 201, 150, 100 over 2 are 100, 75, 50. Means are not limited to
// 255: (1 << 40) / (1 << 32) is 256.
TEST(ChannelMeansOf, TruncatesAndGivesZeroForNothingSampled) {
    const MeansCase cases[] = {
        {"nothing sampled", {0, 0, 0, 0}, {0, 0, 0}},
        {"nothing sampled ignores stray sums", {5, 6, 7, 0}, {0, 0, 0}},
        {"half red 255 / 2", {255, 0, 0, 2}, {127, 0, 0}},
        {"100 and 101 truncate to 100", {201, 150, 100, 2}, {100, 75, 50}},
        {"exact", {300, 600, 900, 3}, {100, 200, 300}},
        {"past 32 bits", {255ull << 32, 0, 1ull << 40, 1ull << 32}, {255, 0, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChannelMeans::of(c.sums), c.expected);
    }
}

struct ComponentCase {
    std::uint64_t mean;
    double expected;
};

// Expected values are the float quotient widened. For example, 1 / 255 in float widens to
// 0.0039215688593685627, not the double 0.00392156862745098.
TEST(ComponentsFromMeans, DivideInFloatThenWiden) {
    const ComponentCase cases[] = {
        {0, 0.0},
        {1, 0.0039215688593685627},
        {127, 0.49803921580314636},
        {232, 0.9098039269447327},
        {255, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mean " + std::to_string(c.mean));
        // All three channels get the same mean, with an alpha of 1.0f, so each one must show the
        // same widened quotient.
        const auto rgba = componentsFromMeans({c.mean, c.mean, c.mean}, 1.0f).rgba();
        ASSERT_TRUE(rgba.has_value());
        EXPECT_EQ(rgba->red, c.expected);
        EXPECT_EQ(rgba->green, c.expected);
        EXPECT_EQ(rgba->blue, c.expected);
    }
    // The double quotient would differ: the float division is what the colour carries.
    EXPECT_NE(componentsFromMeans({232, 0, 0}, 1.0f).rgba()->red, 232.0 / 255.0);
}

// Red, green and blue means of 255, 127 and 0 must come back as 1, 0.498… and 0 in that order. The
// alpha is widened from float like the components.
TEST(ComponentsFromMeans, KeepsEachChannelInItsPlaceAndWidensTheAlpha) {
    const auto rgba = componentsFromMeans({255, 127, 0}, 0.8f).rgba();
    ASSERT_TRUE(rgba.has_value());
    EXPECT_EQ(rgba->red, 1.0);
    EXPECT_EQ(rgba->green, 0.49803921580314636);
    EXPECT_EQ(rgba->blue, 0.0);
    EXPECT_EQ(rgba->alpha, 0.800000011920929); // 0.8f widened, not 0.8
}

} // namespace
} // namespace lumin::colour
