#include "platform/uikit/ColorComponents.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace lumin::uikit {

// Readable failures: gtest prints these instead of raw bytes.
void PrintTo(const ColorComponents::Rgba& c, std::ostream* os) {
    *os << "rgba(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}
void PrintTo(const ColorComponents::Hsba& c, std::ostream* os) {
    *os << "hsba(" << c.hue << ", " << c.saturation << ", " << c.brightness << ", " << c.alpha
        << ")";
}
void PrintTo(const ColorComponents::Grey& c, std::ostream* os) {
    *os << "grey(" << c.white << ", " << c.alpha << ")";
}

namespace {

using Rgba = ColorComponents::Rgba;
using Hsba = ColorComponents::Hsba;
using Grey = ColorComponents::Grey;

struct RgbToHsbCase {
    std::string name;
    Rgba rgba;
    Hsba expected;
};

TEST(ColorComponentsHsb, ReadsTheHsvModelWithHueAsFractionOfATurn) {
    const RgbToHsbCase cases[] = {
        {"red", {1, 0, 0, 1}, {0, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}, {1.0 / 6.0, 1, 1, 1}},
        {"green", {0, 1, 0, 1}, {2.0 / 6.0, 1, 1, 1}},
        {"cyan", {0, 1, 1, 1}, {3.0 / 6.0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}, {4.0 / 6.0, 1, 1, 1}},
        {"magenta wraps its negative sector", {1, 0, 1, 1}, {5.0 / 6.0, 1, 1, 1}},
        {"orange", {1, 0.5, 0, 1}, {0.5 / 6.0, 1, 1, 1}},
        {"dark pink keeps the alpha", {0.5, 0.25, 0.25, 0.25}, {0, 0.5, 0.5, 0.25}},
        {"black has hue and saturation 0", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"white has hue and saturation 0", {1, 1, 1, 0.5}, {0, 0, 1, 0.5}},
        {"grey has hue and saturation 0", {0.3, 0.3, 0.3, 1}, {0, 0, 0.3, 1}},
        // (0 − 1e-17) ÷ 1 + 6 rounds to 6, a whole turn: read as red, never as 1.0.
        {"hue a hair under a turn reads 0", {1, 0, 1e-17, 1}, {0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorComponents::fromRgba(c.rgba).hsba(), c.expected);
    }
}

struct HsbToRgbCase {
    std::string name;
    Hsba hsba;
    Rgba expected;
};

TEST(ColorComponentsHsb, MakesRgbFromTheHsvModel) {
    const HsbToRgbCase cases[] = {
        {"red", {0, 1, 1, 1}, {1, 0, 0, 1}},
        {"cyan", {0.5, 1, 1, 1}, {0, 1, 1, 1}},
        {"mid sector", {0.25, 0.5, 1, 0.75}, {0.75, 1, 0.5, 0.75}},
        {"dim mid sector", {0.25, 0.5, 0.5, 1}, {0.375, 0.5, 0.25, 1}},
        {"a whole turn is red again", {1.0, 1, 1, 1}, {1, 0, 0, 1}},
        {"negative hue wraps", {-0.25, 1, 1, 1}, {0.5, 0, 1, 1}},
        {"hue beyond a turn wraps", {1.25, 0.5, 1, 1}, {0.75, 1, 0.5, 1}},
        {"hue a hair under 0 is red", {-1e-17, 1, 1, 1}, {1, 0, 0, 1}},
        {"saturation 0 is grey whatever the hue", {0.7, 0, 0.4, 0.2}, {0.4, 0.4, 0.4, 0.2}},
        {"non-finite hue counts as red",
         {std::numeric_limits<double>::quiet_NaN(), 1, 1, 1},
         {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorComponents::fromHsba(c.hsba).rgba(), c.expected);
    }
}

// Where every step is exact (dyadic fractions, sixths of a turn), the platform's arithmetic
// gives the components back unchanged; so must ours.
TEST(ColorComponentsHsb, RoundTripIsExactWhereTheArithmeticIs) {
    const double hues[] = {0,    0.125, 0.25,    0.375,   0.5,     0.625,
                           0.75, 0.875, 1.0 / 6, 2.0 / 6, 4.0 / 6, 5.0 / 6};
    const double saturations[] = {1, 0.75, 0.5, 0.25};
    const double brightnesses[] = {1, 0.75, 0.5, 0.25};
    for (double hue : hues) {
        for (double saturation : saturations) {
            for (double brightness : brightnesses) {
                const Hsba hsba{hue, saturation, brightness, 0.3};
                EXPECT_EQ(ColorComponents::fromHsba(hsba).hsba(), hsba);
            }
        }
    }
}

TEST(ColorComponentsHsb, RoundTripKeepsBrightnessAndAlphaExactlyAndHueClosely) {
    std::mt19937_64 generator(20240601);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100'000; ++i) {
        const Hsba hsba{unit(generator), unit(generator), unit(generator), unit(generator)};
        const auto back = ColorComponents::fromHsba(hsba).hsba();
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->brightness, hsba.brightness);
        ASSERT_EQ(back->alpha, hsba.alpha);
        ASSERT_GE(back->hue, 0.0);
        ASSERT_LT(back->hue, 1.0);
        // A very dark or very pale colour loses its hue in the RGB form; elsewhere it survives.
        if (hsba.brightness > 1e-3 && hsba.saturation > 1e-3) {
            const double hueError = std::abs(back->hue - hsba.hue);
            ASSERT_LT(std::min(hueError, 1.0 - hueError), 1e-9) << hsba.hue;
            ASSERT_NEAR(back->saturation, hsba.saturation, 1e-12);
        }
    }
}

TEST(ColorComponentsHsb, SaturationZeroReadsBackHueZero) {
    const auto grey = ColorComponents::fromHsba({0.6, 0.0, 0.7, 0.9});
    EXPECT_EQ(grey.hsba(), (Hsba{0.0, 0.0, 0.7, 0.9}));
}

struct GreyCase {
    std::string name;
    ColorComponents colour;
    Grey expected;
};

TEST(ColorComponentsGrey, AnswersTheLevelOfGreysAndTheLumaOfOtherColours) {
    const GreyCase cases[] = {
        {"made as grey", ColorComponents::fromGrey({0.25, 0.5}), {0.25, 0.5}},
        // The weighted sum of 0.7 would be 0.69999999999999984: a grey answers its own level.
        {"rgb grey answers its level exactly",
         ColorComponents::fromRgba({0.7, 0.7, 0.7, 1}),
         {0.7, 1}},
        {"black", ColorComponents::fromRgba({0, 0, 0, 1}), {0, 1}},
        {"red answers its luma", ColorComponents::fromRgba({1, 0, 0, 1}), {0.299, 1}},
        {"green answers its luma", ColorComponents::fromRgba({0, 1, 0, 0.5}), {0.587, 0.5}},
        {"blue answers its luma", ColorComponents::fromRgba({0, 0, 1, 0}), {0.114, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.grey(), c.expected);
    }
}

TEST(ColorComponentsGrey, GreyIsStoredAsEqualComponentsWithHueAndSaturationZero) {
    const auto grey = ColorComponents::fromGrey({0.2, 0.6});
    EXPECT_EQ(grey.rgba(), (Rgba{0.2, 0.2, 0.2, 0.6}));
    EXPECT_EQ(grey.hsba(), (Hsba{0.0, 0.0, 0.2, 0.6}));
}

TEST(ColorComponentsPattern, ConvertsToNoForm) {
    const auto pattern = ColorComponents::patternLike();
    EXPECT_TRUE(pattern.isPatternLike());
    EXPECT_FALSE(pattern.rgba().has_value());
    EXPECT_FALSE(pattern.hsba().has_value());
    EXPECT_FALSE(pattern.grey().has_value());
    EXPECT_NE(pattern, ColorComponents::fromRgba({0, 0, 0, 0}));
    EXPECT_FALSE(ColorComponents::fromGrey({0, 0}).isPatternLike());
}

} // namespace
} // namespace lumin::uikit
