/*
 * Checks mediaItemTint across styles and strengths. Style 2 yields strength ÷ 10 × 0.75 with
 * false. Style 1, and the unspecified style 0, yield strength ÷ 10 × 0.9 with true.
 */
#include "tweak/MediaItemTint.h"

#include <gtest/gtest.h>

using lumin::tweak::MediaItemTint;
using lumin::tweak::mediaItemTint;

TEST(MediaItemTint, DarkIsSinglePrecisionAndLightIsRoundedFromDoubleThenBrightened) {
    constexpr long light = 1;
    constexpr long dark = 2;
    struct Case {
        long style;
        float colorAlpha;
        MediaItemTint expected;
    };
    // Worked numbers: strength 5 gives 0.375 for style 2 and 0.45 otherwise, 10 gives 0.75 and
    // 0.9, and 0 gives 0 for every style.
    const Case cases[] = {
        {dark, 5.0f, {0.375f, false}},
        {light, 5.0f, {0.45f, true}},
        {0, 5.0f, {0.45f, true}}, // unspecified counts as light
        {dark, 10.0f, {0.75f, false}},
        {light, 10.0f, {0.9f, true}},
        {dark, 0.0f, {0.0f, false}},
        {light, 0.0f, {0.0f, true}},
        // 0.5 ÷ 10 × 0.9: in double then rounded gives 0.0450000018; all in
        // single precision would give 0.0449999981.
        {light, 0.5f, {0.0450000018f, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mediaItemTint(c.style, c.colorAlpha), c.expected)
            << c.style << " " << c.colorAlpha;
    }
}
