/*
 * Tests placeContent, which returns the rect that content of a given size takes inside bounds for
 * a content mode, in the bounds' coordinates. The table covers stretching, aspect fit and fill,
 * centring with overflow, an offset origin and zero sizes, and a second test checks that the
 * limiting side is exact.
 */
#include "platform/uikit/UIViewContentMode.h"

#include "tests/platform/uikit/GeometryPrinting.h"

#include <gtest/gtest.h>
#include <string>

using lumin::uikit::placeContent;

namespace {

struct PlacementCase {
    std::string name;
    UIViewContentMode mode;
    CGRect bounds;
    CGSize content;
    CGRect placed;
};

TEST(ContentPlacement, FollowsTheContentMode) {
    const CGRect wide = CGRectMake(0, 0, 40, 20);
    // Fit 10 × 10 in 40 × 20: the scale is min(4, 2) = 2, giving 20 × 20 at x 10. For 10 × 40 the
    // scale is 0.5, giving 5 × 20 at x 17.5. Fill uses max(4, 2) = 4, giving 40 × 40 at y −10.
    // Centre: (40 − 10) / 2 = 15 and (20 − 4) / 2 = 8. A zero content or bounds side gives a
    // zero-size rect at the bounds' centre.
    const PlacementCase cases[] = {
        {"fill stretches", UIViewContentModeScaleToFill, wide, {10, 10}, wide},
        {"fit: the height limits",
         UIViewContentModeScaleAspectFit,
         wide,
         {10, 10},
         CGRectMake(10, 0, 20, 20)},
        {"fit: the width limits",
         UIViewContentModeScaleAspectFit,
         wide,
         {10, 40},
         CGRectMake(17.5, 0, 5, 20)},
        {"fit of the same proportions fills", UIViewContentModeScaleAspectFit, wide, {4, 2}, wide},
        {"fill covers",
         UIViewContentModeScaleAspectFill,
         wide,
         {10, 10},
         CGRectMake(0, -10, 40, 40)},
        {"centre keeps the size", UIViewContentModeCenter, wide, {10, 4}, CGRectMake(15, 8, 10, 4)},
        {"centre may overflow", UIViewContentModeCenter, wide, {60, 4}, CGRectMake(-10, 8, 60, 4)},
        {"from the bounds' origin",
         UIViewContentModeScaleAspectFit,
         CGRectMake(5, 5, 40, 20),
         {10, 10},
         CGRectMake(15, 5, 20, 20)},
        {"no content: nothing at the centre",
         UIViewContentModeScaleAspectFit,
         wide,
         {0, 10},
         CGRectMake(20, 10, 0, 0)},
        {"no bounds: nothing",
         UIViewContentModeScaleAspectFill,
         CGRectMake(0, 0, 0, 20),
         {10, 10},
         CGRectMake(0, 10, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeContent(c.mode, c.bounds, c.content), c.placed);
    }
}

TEST(ContentPlacement, GivesTheLimitingSideTheBoundsLengthExactly) {
    // 100/3 × 3 is not 100 in binary: the limiting side is not computed.
    const CGRect bounds = CGRectMake(0, 0, 100, 300);
    // 100 / 3 is less than 300 / 7, so the width limits. The width must come out exactly 100, at x
    // 0.
    const CGRect placed = placeContent(UIViewContentModeScaleAspectFit, bounds, {3, 7});
    EXPECT_EQ(placed.size.width, 100);
    EXPECT_EQ(placed.origin.x, 0);
}

} // namespace
