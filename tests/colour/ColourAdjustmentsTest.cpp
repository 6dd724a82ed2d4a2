/*
 * Tests the colour adjustments that need no platform. The foreground choice is black or white by a
 * background's luma on a 0 to 255 scale. The brightness step moves a level by an amount around one
 * and limits it to 0 to 1. The brightness change reads a colour's HSB form, returns a
 * BrightnessChange variant, and colourOf turns that back into a colour. Expected values are exact
 * doubles wherever the order of floating-point operations changes the last bit. Those cases fix
 * the order the code must keep.
 */
#include "colour/ColourAdjustments.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace lumin::colour {
namespace {

using uikit::ColorComponents;
using Rgba = ColorComponents::Rgba;
using Hsba = ColorComponents::Hsba;
using Grey = ColorComponents::Grey;

// A background, the luma it must give, and the foreground expected from it.
struct ForegroundCase {
    std::string name;
    Rgba background;
    double luma;
    ForegroundColour expected;
};

// Only luma strictly above 125 picks black. Pure red gives 0.299 × 255 = 76.245 and white text,
// while pure green gives 0.587 × 255 = 149.685 and black text.
TEST(ForegroundForBackground, BlackOnlyAboveLuma125) {
    const double grey125 = 125.0 / 255.0;
    const double grey126 = 126.0 / 255.0;
    const ForegroundCase cases[] = {
        {"white", {1, 1, 1, 1}, 255.0, ForegroundColour::Black},
        {"black", {0, 0, 0, 1}, 0.0, ForegroundColour::White},
        {"grey 125 is exactly 125, not above",
         {grey125, grey125, grey125, 1},
         125.0,
         ForegroundColour::White},
        {"grey 126", {grey126, grey126, grey126, 1}, 126.0, ForegroundColour::Black},
        {"red", {1, 0, 0, 1}, 76.245, ForegroundColour::White},
        {"green", {0, 1, 0, 1}, 149.685, ForegroundColour::Black},
        {"blue", {0, 0, 1, 1}, 29.07, ForegroundColour::White},
        {"transparent white: alpha plays no part", {1, 1, 1, 0}, 255.0, ForegroundColour::Black},
        // Near the threshold the order of operations decides; factoring out the 255 would give
        // 125.00000000000001 for the first, and scaling blue last 125 for the second.
        {"exactly 125 in the stated order",
         {73 / 255.0, 141 / 255.0, 179 / 255.0, 1},
         125.0,
         ForegroundColour::White},
        {"just above 125 in the stated order",
         {193 / 255.0, 69 / 255.0, 235 / 255.0, 1},
         125.00000000000001,
         ForegroundColour::Black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, too loose for the threshold. The
        // three lines after the loop repeat the boundary cases with exact equality.
        EXPECT_DOUBLE_EQ(backgroundLuma(c.background), c.luma);
        EXPECT_EQ(foregroundForBackground(c.background), c.expected);
    }
    EXPECT_EQ(backgroundLuma({grey125, grey125, grey125, 1}), 125.0);
    EXPECT_EQ(backgroundLuma({73 / 255.0, 141 / 255.0, 179 / 255.0, 1}), 125.0);
    EXPECT_EQ(backgroundLuma({193 / 255.0, 69 / 255.0, 235 / 255.0, 1}), 125.00000000000001);
}

struct LevelCase {
    std::string name;
    double level;
    double amount;
    double expected;
};

// The level becomes (amount − 1) + level, limited to 0 through 1. For example, 0.9 with 1.2 gives
// 1.1 and is limited to 1, and 0.6 with 0 gives −0.4 and is limited to 0.
TEST(AdjustedLevel, OffsetsAroundOneAndLimitsToTheUnitRange) {
    const LevelCase cases[] = {
        {"raised past 1 is limited", 0.9, 1.2, 1.0},
        {"lowered past 0 is limited", 0.1, 0.8, 0.0},
        {"amount 1 keeps the level", 0.37, 1.0, 0.37},
        {"amount 1 keeps full brightness", 1.0, 1.0, 1.0},
        {"black raised by 1.2", 0.0, 1.2, 0.19999999999999996},
        // (1.2 − 1.0) + 0.1; adding first, (1.2 + 0.1) − 1.0, would give 0.30000000000000004.
        {"offset first, then added", 0.1, 1.2, 0.29999999999999993},
        {"amount 0 darkens fully", 0.6, 0.0, 0.0},
        {"amount 2 brightens fully", 0.0, 2.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adjustedLevel(c.level, c.amount), c.expected);
    }
}

// Hue, saturation and alpha must be the exact values read, with only the brightness replaced by
// adjustedLevel.
TEST(ChangedBrightness, KeepsHueSaturationAndAlphaExactlyAsRead) {
    const auto colour = ColorComponents::fromRgba({0.8, 0.45, 0.1, 0.6});
    const auto read = colour.hsba();
    ASSERT_TRUE(read.has_value());
    for (double amount : {0.5, 0.9, 1.0, 1.1, 1.2}) {
        SCOPED_TRACE("amount " + std::to_string(amount));
        const auto change = changedBrightness(colour, amount);
        ASSERT_TRUE(change.has_value());
        // get_if gives null when the variant holds another form, so the assertion fails cleanly
        // instead of throwing.
        const auto* hsba = std::get_if<Hsba>(&*change);
        ASSERT_NE(hsba, nullptr);
        EXPECT_EQ(*hsba, (Hsba{read->hue, read->saturation, adjustedLevel(read->brightness, amount),
                               read->alpha}));
    }
}

TEST(ChangedBrightness, AmountOneGivesAnEqualColour) {
    const auto colour = ColorComponents::fromHsba({0.6, 0.4, 0.7, 0.9});
    const auto read = colour.hsba();
    ASSERT_TRUE(read.has_value());
    const auto change = changedBrightness(colour, 1.0);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(std::get<Hsba>(*change), *read);

    // Made again through RGB, as the platform makes it: brightness and alpha come back exactly,
    // hue and saturation to the last place or so.
    const auto remade = colourOf(*change).hsba();
    ASSERT_TRUE(remade.has_value());
    EXPECT_DOUBLE_EQ(remade->hue, read->hue);
    EXPECT_DOUBLE_EQ(remade->saturation, read->saturation);
    EXPECT_EQ(remade->brightness, read->brightness);
    EXPECT_EQ(remade->alpha, read->alpha);
}

// 0.5 + 0.75 = 1.25 is limited to brightness 1. Then −0.25 + 0.125 = −0.125 is limited to 0, which
// reads back as opaque black.
TEST(ChangedBrightness, LimitsTheBrightnessOfColours) {
    const auto bright = changedBrightness(ColorComponents::fromHsba({0.375, 0.5, 0.75, 1}), 1.5);
    ASSERT_TRUE(bright.has_value());
    EXPECT_EQ(colourOf(*bright).hsba(), (Hsba{0.375, 0.5, 1.0, 1}));

    const auto dark = changedBrightness(ColorComponents::fromHsba({0.375, 0.5, 0.125, 1}), 0.75);
    ASSERT_TRUE(dark.has_value());
    EXPECT_EQ(colourOf(*dark).rgba(), (Rgba{0, 0, 0, 1}));
}

// A black given as a grey still yields the HSB form, with hue and saturation zero and brightness
// (1.2 − 1.0) + 0.0 = 0.19999999999999996. Rebuilt, it reads back as that grey.
TEST(ChangedBrightness, BlackRaisedBecomesAGreyWithHueAndSaturationZero) {
    const auto change = changedBrightness(ColorComponents::fromGrey({0.0, 1.0}), 1.2);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(std::get<Hsba>(*change), (Hsba{0.0, 0.0, 0.19999999999999996, 1.0}));
    const auto grey = colourOf(*change);
    EXPECT_EQ(grey.grey(), (Grey{0.19999999999999996, 1.0}));
    EXPECT_EQ(grey.hsba(), (Hsba{0.0, 0.0, 0.19999999999999996, 1.0}));
}

// A colour with no usable form gives no change at all, rather than a default colour.
TEST(ChangedBrightness, APatternLikeColourHasNoResult) {
    EXPECT_FALSE(changedBrightness(ColorComponents::patternLike(), 1.2).has_value());
}

// colourOf builds from whichever form the variant holds. A grey of 0.3 reads back with three equal
// channels, and hue 0.25 at full brightness with saturation 0.5 gives (0.75, 1, 0.5).
TEST(ColourOfBrightnessChange, MakesTheColourFromTheFormItNames) {
    EXPECT_EQ(colourOf(BrightnessChange{Grey{0.3, 0.5}}).rgba(), (Rgba{0.3, 0.3, 0.3, 0.5}));
    EXPECT_EQ(colourOf(BrightnessChange{Hsba{0.25, 0.5, 1.0, 0.5}}).rgba(),
              (Rgba{0.75, 1.0, 0.5, 0.5}));
}

} // namespace
} // namespace lumin::colour
