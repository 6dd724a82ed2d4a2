/*
 * Checks the system font makers: how a requested weight maps to a weight class, how a requested
 * size is cleaned up, and that fonts compare and hash by value. It also checks that the weighted
 * maker can be reached through the runtime by class name and selector. Each table-driven test runs
 * every row under SCOPED_TRACE, so a failing row reports its own input.
 */
#include "platform/uikit/UIFont.h"

#include "platform/objc/MessageSend.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The named weights map one to one onto 100 to 900. Out-of-range weights clamp to the ends. The
// in-between weights land on the nearest class, and -0.2, a tie, takes the lighter class, 300.
TEST(UIFontWeights, SelectTheNearestNamedWeightClassTheLighterOnATie) {
    const struct {
        UIFontWeight weight;
        int weightClass;
    } cases[] = {
        {UIFontWeightUltraLight, 100},
        {UIFontWeightThin, 200},
        {UIFontWeightLight, 300},
        {UIFontWeightRegular, 400},
        {UIFontWeightMedium, 500},
        {UIFontWeightSemibold, 600},
        {UIFontWeightBold, 700},
        {UIFontWeightHeavy, 800},
        {UIFontWeightBlack, 900},
        {-1.0, 100},
        {1.0, 900},
        {0.1, 400},
        {0.2, 500},
        {-0.2, 300}, // halfway between light and regular
        {0.35, 600},
        {0.5, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        // The size of 12 plays no part here; only the weight decides the class.
        EXPECT_EQ(UIFont::systemFontOfSize(12, c.weight)->weightClass(), c.weightClass);
    }
}

// Any positive size is kept as asked, with no lower floor, as the 0.5 row shows. Zero, negative,
// NaN and infinite sizes all fall back to the label font size.
TEST(UIFontSizes, KeepAPositiveSizeAndTakeTheLabelsSizeForAnyOther) {
    const struct {
        CGFloat asked;
        CGFloat pointSize;
    } cases[] = {
        {15, 15},
        {0.5, 0.5},
        {0, UIFont::labelFontSize},
        {-3, UIFont::labelFontSize},
        {std::numeric_limits<CGFloat>::quiet_NaN(), UIFont::labelFontSize},
        {std::numeric_limits<CGFloat>::infinity(), UIFont::labelFontSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(UIFont::systemFontOfSize(c.asked)->pointSize(), c.pointSize);
    }
}

TEST(UIFontMakers, GiveRegularAndBoldAndCompareByValue) {
    EXPECT_EQ(UIFont::systemFontOfSize(13)->weight(), UIFontWeightRegular);
    EXPECT_EQ(UIFont::boldSystemFontOfSize(13)->weight(), UIFontWeightBold);
    // A bold font equals a font asked for with weight 0.4 and hashes the same, so equality and
    // hash both go by point size and weight alone.
    EXPECT_TRUE(UIFont::boldSystemFontOfSize(13)->isEqual(UIFont::systemFontOfSize(13, 0.4)));
    EXPECT_EQ(UIFont::boldSystemFontOfSize(13)->hash(), UIFont::systemFontOfSize(13, 0.4)->hash());
    EXPECT_FALSE(UIFont::systemFontOfSize(13)->isEqual(UIFont::systemFontOfSize(14)));
    EXPECT_FALSE(UIFont::systemFontOfSize(13)->isEqual(UIFont::boldSystemFontOfSize(13)));
}

TEST(UIFontMakers, AreClassMessagesReachableByName) {
    // Sends the class message through the runtime, finding the class by its registered name and
    // the method by its selector string, rather than calling the C++ maker directly.
    const Ref<UIFont> font = objc::send<Ref<UIFont>(CGFloat, UIFontWeight)>(
        objc_getClass("UIFont"), objc::sel<"systemFontOfSize:weight:">(), 20.0,
        UIFontWeightSemibold);
    EXPECT_EQ(font->pointSize(), 20);
    EXPECT_EQ(font->weightClass(), 600);
}

} // namespace
