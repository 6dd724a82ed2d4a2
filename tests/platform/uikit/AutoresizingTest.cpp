#include "GeometryPrinting.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr UIViewAutoresizing left = UIViewAutoresizingFlexibleLeftMargin;
constexpr UIViewAutoresizing width = UIViewAutoresizingFlexibleWidth;
constexpr UIViewAutoresizing right = UIViewAutoresizingFlexibleRightMargin;
constexpr UIViewAutoresizing top = UIViewAutoresizingFlexibleTopMargin;
constexpr UIViewAutoresizing height = UIViewAutoresizingFlexibleHeight;
constexpr UIViewAutoresizing bottom = UIViewAutoresizingFlexibleBottomMargin;

struct AutoresizingCase {
    std::string name;
    UIViewAutoresizing mask;
    CGSize from;
    CGRect frame;
    CGSize to;
    CGRect expected;
};

TEST(Autoresizing, SharesAChangeOfSizeAmongTheFlexibleParts) {
    const AutoresizingCase cases[] = {
        {"no flexible part keeps the frame",
         0,
         {100, 100},
         {{10, 10}, {20, 20}},
         {300, 50},
         {{10, 10}, {20, 20}}},
        {"a flexible width takes the whole change",
         width,
         {100, 100},
         {{10, 10}, {80, 20}},
         {150, 100},
         {{10, 10}, {130, 20}}},
        {"a flexible left margin keeps the right one",
         left,
         {100, 100},
         {{10, 10}, {20, 20}},
         {150, 100},
         {{60, 10}, {20, 20}}},
        {"positive margins share in proportion",
         left | right,
         {100, 100},
         {{10, 0}, {60, 20}},
         {140, 100},
         {{20, 0}, {60, 20}}},
        {"positive margins and height share in proportion",
         top | height | bottom,
         {100, 100},
         {{0, 20}, {10, 50}},
         {0, 200},
         {{0, 40}, {10, 100}}},
        {"growing from nothing centres between flexible margins",
         left | right,
         {0, 0},
         {{0, 40}, {204.8, 102.4}},
         {375, 115},
         {{85.1, 40}, {204.8, 102.4}}},
        {"a margin of zero shares equally",
         top | bottom,
         {100, 100},
         {{0, 0}, {10, 60}},
         {100, 80},
         {{0, 10}, {10, 60}}},
        {"three flexible parts from nothing share equally",
         left | width | right,
         {0, 0},
         {{0, 0}, {0, 10}},
         {90, 10},
         {{30, 0}, {30, 10}}},
        {"a length never goes below zero",
         width,
         {100, 100},
         {{10, 10}, {20, 20}},
         {50, 100},
         {{10, 10}, {0, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = objc::make<UIView>();
        parent->setFrame(CGRect{CGPointZero, c.from});
        auto child = objc::make<UIView>();
        child->setFrame(c.frame);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(CGRect{{5, 5}, c.to});
        const CGRect got = child->frame();
        EXPECT_NEAR(got.origin.x, c.expected.origin.x, 1e-9);
        EXPECT_NEAR(got.origin.y, c.expected.origin.y, 1e-9);
        EXPECT_NEAR(got.size.width, c.expected.size.width, 1e-9);
        EXPECT_NEAR(got.size.height, c.expected.size.height, 1e-9);
    }
}

TEST(Autoresizing, LeavesViewsPlacedByConstraintsAndMovesTheSubtree) {
    auto parent = objc::make<UIView>();
    parent->setFrame(CGRectMake(0, 0, 100, 100));
    auto constrained = objc::make<UIView>();
    constrained->setFrame(CGRectMake(0, 0, 10, 10));
    constrained->setAutoresizingMask(width);
    constrained->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto middle = objc::make<UIView>();
    middle->setFrame(CGRectMake(0, 0, 100, 100));
    middle->setAutoresizingMask(width | height);
    auto inner = objc::make<UIView>();
    inner->setFrame(CGRectMake(0, 0, 100, 10));
    inner->setAutoresizingMask(width);
    parent->addSubview(constrained);
    parent->addSubview(middle);
    middle->addSubview(inner);
    parent->setFrame(CGRectMake(0, 0, 200, 100));
    EXPECT_EQ(constrained->frame(), CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(middle->frame(), CGRectMake(0, 0, 200, 100));
    EXPECT_EQ(inner->frame(), CGRectMake(0, 0, 200, 10));
}

// A banner made before its header has a size: once the table sizes the
// header, the banner sits centred across it, at the height it was given.
TEST(Autoresizing, ABannerInAHeaderMadeWithNoSizeEndsUpCentred) {
    auto header = objc::make<UIView>();
    auto banner =
        UIImageView::imageViewWithImage(UIImage::withoutBitmapForTesting(CGSizeMake(1024, 512)));
    banner->setFrame(CGRectMake(0, 40, 204.8, 102.4));
    banner->setAutoresizingMask(left | right);
    header->addSubview(banner);
    header->setFrame(CGRectMake(0, 0, 375, 160));
    lumin::dispatch::RunLoop::main().runUntilIdle();
    const CGRect frame = banner->frame();
    EXPECT_NEAR(frame.origin.x, (375 - 204.8) / 2, 1e-9);
    EXPECT_EQ(frame.origin.y, 40);
    EXPECT_EQ(frame.size, CGSizeMake(204.8, 102.4));
    // A later change of width keeps it centred: both margins are positive now.
    header->setFrame(CGRectMake(0, 0, 320, 160));
    EXPECT_NEAR(banner->frame().origin.x, (320 - 204.8) / 2, 1e-9);
}

} // namespace
