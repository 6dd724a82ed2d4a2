#include "tweak/IconTint.h"

#include <gtest/gtest.h>

using namespace lumin::tweak;

namespace {
constexpr long light = 1;
constexpr long dark = 2;
constexpr long unspecified = 0;
} // namespace

TEST(IconTint, FollowsTheModuleTheStyleAndTheIcon) {
    using Kind = IconTint::Kind;
    struct Case {
        const char* what;
        bool hasIcon;
        long style;
        ModuleSettings settings;
        IconTint expected;
    };
    const ModuleSettings on{1, 5.0f, true};
    const Case cases[] = {
        {"icon, light", true, light, on, {Kind::iconColour, 0.4f}},
        {"icon, dark", true, dark, on, {Kind::iconColour, 0.3f}},
        {"icon, unspecified counts as light", true, unspecified, on, {Kind::iconColour, 0.4f}},
        {"no icon, dark", false, dark, on, {Kind::translucentBlack}},
        {"no icon, light", false, light, on, {Kind::clear}},
        {"module off", true, dark, {1, 5.0f, false}, {Kind::clear}},
        {"module off, no icon, dark", false, dark, {1, 5.0f, false}, {Kind::clear}},
        {"plain style", true, light, {0, 5.0f, true}, {Kind::clear}},
        {"plain style, no icon, dark", false, dark, {0, 5.0f, true}, {Kind::clear}},
        {"another style", true, light, {2, 5.0f, true}, {Kind::clear}},
        {"strength 10, light", true, light, {1, 10.0f, true}, {Kind::iconColour, 0.8f}},
        {"strength 10, dark", true, dark, {1, 10.0f, true}, {Kind::iconColour, 0.6f}},
        {"strength 0", true, dark, {1, 0.0f, true}, {Kind::iconColour, 0.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iconTint(c.hasIcon, c.style, c.settings), c.expected) << c.what;
    }
}

TEST(IconTint, AlphaIsTheSinglePrecisionQuotientTimesTheDoubleFactor) {
    // Strengths where computing the quotient in double, or the product in
    // single precision, gives another single than the platform does.
    struct Case {
        float colorAlpha;
        long style;
        float alpha;
    };
    const Case cases[] = {
        {0.1f, light, 0.00799999945f}, // the other orders give 0.00800000038
        {0.5f, dark, 0.0300000012f},   // all in double gives 0.0299999993
        {0.7f, light, 0.0560000017f},  // all in double gives 0.055999998
        {0.3f, light, 0.0240000002f},  // all in single gives 0.0240000021
        {5.0f, light, 0.4f},           {5.0f, dark, 0.3f}, {10.0f, dark, 0.6f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iconTintAlpha(c.colorAlpha, c.style), c.alpha) << c.colorAlpha;
    }
}
