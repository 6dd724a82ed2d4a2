/*
 * Tests how a raw method number picks the dominant-colour method, how a flat RGBA buffer is
 * reduced to a colour by that method, and when the full mean yields the clear colour. Only the
 * value 2 selects the full mean, and every other value the mid-tone mean. The full mean is clear
 * when all three means are zero, even at alpha 1. The mid-tone mean instead gives black with the
 * requested alpha when nothing qualifies or nothing is read. Expected components are made the way
 * the colour carries them, as a float quotient over 255 widened to double.
 */
#include "colour/DominantColour.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lumin::colour {
namespace {

using uikit::ColorComponents;
using Rgba = ColorComponents::Rgba;

struct MethodCase {
    std::uint64_t value;
    DominantColourMethod expected;
};

// The largest 64-bit value is included, so no range check or narrowing may map it to the full
// mean.
TEST(DominantColourMethodChoice, OnlyTwoIsTheFullMean) {
    const MethodCase cases[] = {
        {0, DominantColourMethod::MidToneMean},
        {1, DominantColourMethod::MidToneMean},
        {2, DominantColourMethod::FullMean},
        {3, DominantColourMethod::MidToneMean},
        {std::numeric_limits<std::uint64_t>::max(), DominantColourMethod::MidToneMean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.value));
        EXPECT_EQ(dominantColourMethod(c.value), c.expected);
    }
}

// A component as the colour carries it: the 8-bit mean over 255 in float, widened.
double component(std::uint8_t mean) {
    // For example, component(127) is 127.0f / 255.0f widened, which is 0.49803921580314636.
    return static_cast<double>(static_cast<float>(mean) / 255.0f);
}

// One reduction case. The rgba field holds bytes, and an empty expected value means the clear
// colour.
struct ReductionCase {
    std::string name;
    std::vector<std::uint8_t> rgba; // flat run of RGBA pixels
    float alpha;
    std::uint64_t method;
    std::optional<Rgba> expected; // absent: the clear colour
};

TEST(DominantColourOfPixels, FollowsTheMethodAndItsEmptyResult) {
    // Sixteen zero bytes are four transparent pixels.
    const std::vector<std::uint8_t> transparent2x2(16, 0);
    const std::vector<std::uint8_t> black2x1{0, 0, 0, 255, 0, 0, 0, 255};
    const std::vector<std::uint8_t> white2x1(8, 255);
    const std::vector<std::uint8_t> halfRed2x1{255, 0, 0, 255, 0, 0, 0, 0};
    const std::vector<std::uint8_t> greys2x1{100, 100, 100, 255, 200, 200, 200, 255};
    const float alpha = 0.48f;
    // 0.48f widened is not 0.48, so expected alphas use this widened value.
    const double wideAlpha = static_cast<double>(alpha);
    const Rgba blackWithAlpha{0, 0, 0, wideAlpha};

    // For greys2x1, the full mean averages 100 and 200 to 150. The mid-tone mean visits only pixel
    // 0 and gets 100. Half red truncates (255 + 0) / 2 to 127.
    const ReductionCase cases[] = {
        {"full mean of transparent is clear", transparent2x2, alpha, 2, std::nullopt},
        {"full mean of transparent is clear whatever the alpha", transparent2x2, 1.0f, 2,
         std::nullopt},
        {"full mean of opaque black is clear", black2x1, alpha, 2, std::nullopt},
        {"full mean of half red truncates 255 / 2", halfRed2x1, alpha, 2,
         Rgba{component(127), 0, 0, wideAlpha}},
        {"full mean of white", white2x1, alpha, 2, Rgba{1, 1, 1, wideAlpha}},
        {"full mean takes every pixel", greys2x1, alpha, 2,
         Rgba{component(150), component(150), component(150), wideAlpha}},
        {"mid-tone mean of white is black with the alpha", white2x1, alpha, 1, blackWithAlpha},
        {"mid-tone mean of transparent is black with the alpha", transparent2x2, alpha, 1,
         blackWithAlpha},
        {"mid-tone mean reads only pixel 0 of 2 x 1", greys2x1, alpha, 1,
         Rgba{component(100), component(100), component(100), wideAlpha}},
        {"method 0 is the mid-tone mean", greys2x1, alpha, 0,
         Rgba{component(100), component(100), component(100), wideAlpha}},
        {"method 3 is the mid-tone mean", greys2x1, alpha, 3,
         Rgba{component(100), component(100), component(100), wideAlpha}},
        {"nothing read: full mean is clear", {}, alpha, 2, std::nullopt},
        {"nothing read: mid-tone mean is black with the alpha", {}, alpha, 1, blackWithAlpha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty case passes a null pointer with a count of zero, which the reduction must
        // accept.
        const auto result =
            dominantColourOfPixels(c.rgba.empty() ? nullptr : c.rgba.data(),
                                   c.rgba.size() / kBytesPerPixel, c.alpha, c.method);
        // A clear result is checked with isClear, since its components are not part of the
        // expectation.
        if (!c.expected) {
            EXPECT_TRUE(result.isClear());
            continue;
        }
        ASSERT_FALSE(result.isClear());
        EXPECT_EQ(result.components().rgba(), c.expected);
    }
}

struct FullMeanColourCase {
    std::string name;
    ChannelMeans means;
    bool clear;
};

// Any single nonzero mean keeps the colour from being clear. The alpha of 0.5 has no say in the
// choice.
TEST(FullMeanColour, ClearOnlyWhenAllThreeMeansAreZero) {
    const FullMeanColourCase cases[] = {
        {"all zero", {0, 0, 0}, true},
        {"red only", {1, 0, 0}, false},
        {"green only", {0, 1, 0}, false},
        {"blue only", {0, 0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fullMeanColour(c.means, 0.5f).isClear(), c.clear);
    }
}

} // namespace
} // namespace lumin::colour
