/*
 * Tests a stack view in two parts: how its arrangement keeps order against its plain subview list,
 * and how a layout pass places the visible arranged views by axis, distribution, alignment and
 * spacing. Each layout test sets the stack's properties and frame, adds views, then calls settle
 * so the pending pass runs before frames are read. The fitting tests call sizeThatFits directly,
 * with no pass. The helpers build fixed-size views, wrap views in an NSArray, and read the
 * arrangement back as raw pointers for comparison.
 */
#include "platform/uikit/UIStackView.h"

#include "GeometryPrinting.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::dispatch::RunLoop;

namespace {

// Runs the main run loop until idle. Every layout test calls this before reading frames, since a
// change of frame, spacing, axis or distribution shows only at the next pass.
void settle() {
    RunLoop::main().runUntilIdle();
}

// A view whose own size is what it asks for in a filling stack.
Ref<UIView> viewSized(CGFloat width, CGFloat height) {
    // The frame's size is the own length that Fill and EqualSpacing keep along the axis. Its 0, 0
    // origin is what a view left out of layout still reports afterwards.
    Ref<UIView> view = objc::make<UIView>();
    view->setFrame(CGRectMake(0, 0, width, height));
    return view;
}

// Gives the arrangement in order as raw pointers, so it compares directly with a vector built from
// the test's Refs via get().
std::vector<UIView*> arrangedOf(const Ref<UIStackView>& stack) {
    std::vector<UIView*> views;
    const Ref<NSArray> arranged = stack->arrangedSubviews();
    for (const Ref<NSObject>& object : arranged->objects()) {
        views.push_back(objc::cast<UIView>(object.get()));
    }
    return views;
}

// Keeps the initializer-list order, which becomes the initial arrangement order.
Ref<NSArray> arrayOf(std::initializer_list<Ref<UIView>> views) {
    return NSArray::from(std::vector<Ref<NSObject>>(views.begin(), views.end()));
}

// Two views given at creation plus one added later are arranged in that order. Each has the stack
// as superview, and the subview count of 3 shows none was added twice.
TEST(StackArrangement, ArrangesTheViewsInOrderAsSubviews) {
    auto a = viewSized(1, 1), b = viewSized(1, 1), c = viewSized(1, 1);
    auto stack = UIStackView::stackWithArrangedSubviews(arrayOf({a, b}));
    stack->addArrangedSubview(c);
    EXPECT_EQ(arrangedOf(stack), (std::vector<UIView*>{a.get(), b.get(), c.get()}));
    for (const auto& view : {a, b, c}) {
        EXPECT_EQ(view->superview(), stack);
    }
    EXPECT_EQ(stack->subviews()->count(), 3u);
}

// Adding an already arranged view moves it rather than duplicating it: a, b becomes b, a, still
// with two subviews.
TEST(StackArrangement, ArrangingAnArrangedViewAgainMovesItToTheEnd) {
    auto a = viewSized(1, 1), b = viewSized(1, 1);
    auto stack = UIStackView::stackWithArrangedSubviews(arrayOf({a, b}));
    stack->addArrangedSubview(a);
    EXPECT_EQ(arrangedOf(stack), (std::vector<UIView*>{b.get(), a.get()}));
    EXPECT_EQ(stack->subviews()->count(), 2u);
}

// Whatever left the stack and came back, or was added twice, is arranged
// exactly once, at the end of the arrangement.
TEST(StackArrangement, AViewComingBackIsArrangedOnceAtTheEnd) {
    auto a = viewSized(1, 1), b = viewSized(1, 1), c = viewSized(1, 1);
    auto stack = UIStackView::stackWithArrangedSubviews(arrayOf({a, b, c}));
    // Leaving the superview drops a from the arrangement, so adding it again puts it last: b, c,
    // a.
    a->removeFromSuperview();
    stack->addArrangedSubview(a);
    EXPECT_EQ(arrangedOf(stack), (std::vector<UIView*>{b.get(), c.get(), a.get()}));
    stack->addArrangedSubview(b);
    EXPECT_EQ(arrangedOf(stack), (std::vector<UIView*>{c.get(), a.get(), b.get()}));
    c->removeFromSuperview();
    // c leaves both lists, then comes back only as a plain subview. Being a subview alone does not
    // arrange it.
    stack->removeArrangedSubview(c);
    stack->addSubview(c);
    EXPECT_EQ(arrangedOf(stack), (std::vector<UIView*>{a.get(), b.get()}));
    // Two adds in a row still give one entry for c, and the subview count of 3 shows no duplicate
    // subview either.
    stack->addArrangedSubview(c);
    stack->addArrangedSubview(c);
    EXPECT_EQ(arrangedOf(stack), (std::vector<UIView*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(stack->subviews()->count(), 3u);
}

TEST(StackArrangement, RemovingFromTheArrangementKeepsTheSubviewOutOfLayout) {
    auto a = viewSized(1, 1), b = viewSized(1, 1);
    auto stack = UIStackView::stackWithArrangedSubviews(arrayOf({a, b}));
    stack->setFrame(CGRectMake(0, 0, 100, 10));
    stack->setDistribution(UIStackViewDistributionFillEqually);
    // After removal a stays a subview, but the FillEqually pass places only b, which gets the
    // whole 100 × 10. a keeps its own 1 × 1 frame.
    stack->removeArrangedSubview(a);
    settle();
    EXPECT_EQ(arrangedOf(stack), std::vector<UIView*>{b.get()});
    EXPECT_EQ(a->superview(), stack);
    EXPECT_EQ(a->frame(), CGRectMake(0, 0, 1, 1)); // not placed
    EXPECT_EQ(b->frame(), CGRectMake(0, 0, 100, 10));
}

TEST(StackArrangement, RemovingTheViewFromTheStackTakesItOutOfTheArrangement) {
    auto a = viewSized(1, 1), b = viewSized(1, 1);
    auto stack = UIStackView::stackWithArrangedSubviews(arrayOf({a, b}));
    // Removing a from its superview also removes it from the arrangement, with no call on the
    // stack.
    a->removeFromSuperview();
    EXPECT_EQ(arrangedOf(stack), std::vector<UIView*>{b.get()});
    // Moved into another view: no longer the stack's either.
    auto elsewhere = objc::make<UIView>();
    // Adding b to another view takes it out of this stack's arrangement as well, leaving the
    // arrangement empty.
    elsewhere->addSubview(b);
    EXPECT_TRUE(arrangedOf(stack).empty());
}

// One table row: the stack's settings and frame size, one own size per view, optional hidden flags
// and the expected frames, all in view order.
struct StackLayoutCase {
    std::string name;
    UILayoutConstraintAxis axis;
    UIStackViewDistribution distribution;
    CGFloat spacing;
    CGSize stackSize;
    std::vector<CGSize> ownSizes;
    std::vector<bool> hidden; // empty: none hidden
    std::vector<CGRect> expected;
};

TEST(StackLayout, PlacesTheVisibleViewsAlongTheAxis) {
    // Row 1: (320 − 2 × 10) / 3 = 100 per view, at x 0, 110 and 220, each with the full cross
    // height 50. Row 3: 50 and 60 are kept, and the last view gets 200 − 50 − 60 − 2 × 5 = 80 at x
    // 120. Row 4: 40 + 30 already overrun 50, so the last view gets height 0 at y 70 rather than a
    // negative length. Row 5: the hidden view takes no share and no gap, so (104 − 4) / 2 = 50
    // each, and it keeps its own frame.
    const StackLayoutCase cases[] = {
        {"equal widths share the length less the spacing",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFillEqually,
         10,
         {320, 50},
         {{1, 1}, {2, 2}, {3, 3}},
         {},
         {CGRectMake(0, 0, 100, 50), CGRectMake(110, 0, 100, 50), CGRectMake(220, 0, 100, 50)}},
        {"equal heights down a vertical stack",
         UILayoutConstraintAxisVertical,
         UIStackViewDistributionFillEqually,
         0,
         {30, 90},
         {{1, 1}, {1, 1}, {1, 1}},
         {},
         {CGRectMake(0, 0, 30, 30), CGRectMake(0, 30, 30, 30), CGRectMake(0, 60, 30, 30)}},
        {"filling keeps own lengths and the last takes up the slack",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFill,
         5,
         {200, 40},
         {{50, 7}, {60, 7}, {10, 7}},
         {},
         {CGRectMake(0, 0, 50, 40), CGRectMake(55, 0, 60, 40), CGRectMake(120, 0, 80, 40)}},
        {"filling too short a stack leaves the last nothing",
         UILayoutConstraintAxisVertical,
         UIStackViewDistributionFill,
         0,
         {100, 50},
         {{9, 40}, {9, 30}, {9, 20}},
         {},
         {CGRectMake(0, 0, 100, 40), CGRectMake(0, 40, 100, 30), CGRectMake(0, 70, 100, 0)}},
        {"hidden views take no room",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFillEqually,
         4,
         {104, 10},
         {{1, 1}, {1, 1}, {1, 1}},
         {false, true, false},
         {CGRectMake(0, 0, 50, 10), CGRectMake(0, 0, 1, 1), CGRectMake(54, 0, 50, 10)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null array gives an empty stack. All settings and the frame are in place before any
        // view is added.
        auto stack = UIStackView::stackWithArrangedSubviews(nullptr);
        stack->setAxis(c.axis);
        stack->setDistribution(c.distribution);
        stack->setSpacing(c.spacing);
        stack->setFrame(CGRect{CGPointZero, c.stackSize});
        std::vector<Ref<UIView>> views;
        for (std::size_t i = 0; i < c.ownSizes.size(); ++i) {
            views.push_back(viewSized(c.ownSizes[i].width, c.ownSizes[i].height));
            // An empty hidden list means none hidden. It is indexed only when non-empty, so rows
            // without flags never read past its end.
            views.back()->setHidden(!c.hidden.empty() && c.hidden[i]);
            stack->addArrangedSubview(views.back());
        }
        settle();
        for (std::size_t i = 0; i < views.size(); ++i) {
            // The index in the message tells which view of the row failed.
            EXPECT_EQ(views[i]->frame(), c.expected[i]) << "view " << i;
        }
    }
}

// Trace: 100 × 100, horizontal, FillEqually puts b at 50 with width 50. Spacing 10 gives (100 −
// 10) / 2 = 45, with b at 55. Vertical gives the same numbers on y. Fill keeps a's new own height
// 20, so b starts at 20 + 10 = 30 and takes 100 − 30 = 70.
TEST(StackLayout, FollowsAChangeOfSpacingAxisOrDistributionAtTheNextPass) {
    auto a = viewSized(10, 10), b = viewSized(10, 10);
    auto stack = UIStackView::stackWithArrangedSubviews(arrayOf({a, b}));
    stack->setDistribution(UIStackViewDistributionFillEqually);
    stack->setFrame(CGRectMake(0, 0, 100, 100));
    settle();
    // An ASSERT, so the test stops here if the first pass is wrong, since every later expectation
    // is a change from it.
    ASSERT_EQ(b->frame(), CGRectMake(50, 0, 50, 100));

    stack->setSpacing(10);
    settle();
    EXPECT_EQ(b->frame(), CGRectMake(55, 0, 45, 100));
    stack->setAxis(UILayoutConstraintAxisVertical);
    settle();
    EXPECT_EQ(b->frame(), CGRectMake(0, 55, 100, 45));
    a->setFrame(CGRectMake(0, 0, 100, 20));
    stack->setDistribution(UIStackViewDistributionFill);
    settle();
    // a keeps its own height, b takes the rest.
    EXPECT_EQ(a->frame(), CGRectMake(0, 0, 100, 20));
    EXPECT_EQ(b->frame(), CGRectMake(0, 30, 100, 70));
}

// One row per axis and distribution. The views, the hidden view and the spacing are the same for
// every row.
struct FittingCase {
    std::string name;
    UILayoutConstraintAxis axis;
    UIStackViewDistribution distribution;
    CGSize expected;
};

// Views 10 × 40 and 30 × 20, spacing 5. The hidden 1000 × 1000 view would dominate every row if it
// counted, so it adds neither length nor a gap. FillEqually gives each view the largest own width:
// 2 × 30 + 5 = 65. Vertical equal centering gives 20 + 10 + 35 = 65: half of each end view plus
// the closest centre gap, which is the spacing plus half of each neighbour.
TEST(StackLayout, FitsTheArrangedViewsWithTheirSpacing) {
    const FittingCase cases[] = {
        {"horizontal fill",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFill,
         {10 + 30 + 5, 40}},
        {"horizontal equal",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFillEqually,
         {2 * 30 + 5, 40}},
        {"vertical fill",
         UILayoutConstraintAxisVertical,
         UIStackViewDistributionFill,
         {30, 40 + 20 + 5}},
        {"horizontal equal spacing",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionEqualSpacing,
         {10 + 30 + 5, 40}},
        {"vertical equal centering: half of each end and the closest centres allowed",
         UILayoutConstraintAxisVertical,
         UIStackViewDistributionEqualCentering,
         {30, 40 / 2 + 20 / 2 + (5 + (40 + 20) / 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hiddenView = viewSized(1000, 1000);
        hiddenView->setHidden(true);
        auto stack =
            UIStackView::stackWithArrangedSubviews(arrayOf({viewSized(10, 40), viewSized(30, 20)}));
        stack->addArrangedSubview(hiddenView);
        stack->setAxis(c.axis);
        stack->setDistribution(c.distribution);
        stack->setSpacing(5);
        // The result comes from the arranged views' own sizes alone. The offered zero size does
        // not limit it.
        EXPECT_EQ(stack->sizeThatFits(CGSizeZero), c.expected);
    }
    // An empty stack fits zero even when offered 5 × 5.
    EXPECT_EQ(UIStackView::stackWithArrangedSubviews(nullptr)->sizeThatFits(CGSizeMake(5, 5)),
              CGSizeZero);
}

struct AlignmentCase {
    std::string name;
    UILayoutConstraintAxis axis;
    UIStackViewDistribution distribution;
    UIStackViewAlignment alignment;
    CGFloat spacing;
    CGSize stackSize;
    std::vector<CGSize> ownSizes;
    std::vector<CGRect> expected;
};

TEST(StackLayout, AlignsAcrossAndDistributesAlongTheAxis) {
    // Centre: 300 / 3 = 100 each, with y (50 − 20) / 2 = 15, then 5, then 20. Bottom: y 50 − 20 =
    // 30 and 50 − 40 = 10, and Fill's last view takes 100 − 10 − 5 = 85 at x 15. On a vertical
    // stack the first baseline is the leading edge, giving x 0. The last baseline is the trailing
    // edge, giving x 50 − 10 = 40 and 50 − 30 = 20.
    const AlignmentCase cases[] = {
        {"centred across, equal shares along",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFillEqually,
         UIStackViewAlignmentCenter,
         0,
         {300, 50},
         {{10, 20}, {30, 40}, {5, 10}},
         {CGRectMake(0, 15, 100, 20), CGRectMake(100, 5, 100, 40), CGRectMake(200, 20, 100, 10)}},
        {"at the top, filling",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFill,
         UIStackViewAlignmentTop,
         5,
         {100, 50},
         {{10, 20}, {30, 40}},
         {CGRectMake(0, 0, 10, 20), CGRectMake(15, 0, 85, 40)}},
        {"at the bottom, filling",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionFill,
         UIStackViewAlignmentBottom,
         5,
         {100, 50},
         {{10, 20}, {30, 40}},
         {CGRectMake(0, 30, 10, 20), CGRectMake(15, 10, 85, 40)}},
        {"the first baseline acts as the leading edge",
         UILayoutConstraintAxisVertical,
         UIStackViewDistributionFillEqually,
         UIStackViewAlignmentFirstBaseline,
         0,
         {50, 100},
         {{10, 20}, {30, 40}},
         {CGRectMake(0, 0, 10, 50), CGRectMake(0, 50, 30, 50)}},
        {"the last baseline acts as the trailing edge",
         UILayoutConstraintAxisVertical,
         UIStackViewDistributionFillEqually,
         UIStackViewAlignmentLastBaseline,
         0,
         {50, 100},
         {{10, 20}, {30, 40}},
         {CGRectMake(40, 0, 10, 50), CGRectMake(20, 50, 30, 50)}},
        {"equal spacing shares the slack between the gaps",
         UILayoutConstraintAxisVertical,
         UIStackViewDistributionEqualSpacing,
         UIStackViewAlignmentLeading,
         4,
         {50, 100},
         {{10, 20}, {30, 30}, {5, 10}},
         {CGRectMake(0, 0, 10, 20), CGRectMake(0, 40, 30, 30), CGRectMake(0, 90, 5, 10)}},
        {"equal spacing never closer than the spacing: the stack is overrun",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionEqualSpacing,
         UIStackViewAlignmentFill,
         10,
         {50, 10},
         {{20, 1}, {20, 2}, {20, 3}},
         {CGRectMake(0, 0, 20, 10), CGRectMake(30, 0, 20, 10), CGRectMake(60, 0, 20, 10)}},
        {"equal spacing with one view puts it at the start",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionEqualSpacing,
         UIStackViewAlignmentCenter,
         10,
         {50, 10},
         {{20, 4}},
         {CGRectMake(0, 3, 20, 4)}},
        {"equal centering spreads the centres from end to end",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionEqualCentering,
         UIStackViewAlignmentFill,
         0,
         {200, 10},
         {{20, 1}, {40, 1}, {60, 1}},
         {CGRectMake(0, 0, 20, 10), CGRectMake(70, 0, 40, 10), CGRectMake(140, 0, 60, 10)}},
        {"equal centering keeps the spacing when the stack is short",
         UILayoutConstraintAxisHorizontal,
         UIStackViewDistributionEqualCentering,
         UIStackViewAlignmentFill,
         10,
         {60, 10},
         {{20, 1}, {40, 1}, {60, 1}},
         {CGRectMake(0, 0, 20, 10), CGRectMake(50, 0, 40, 10), CGRectMake(100, 0, 60, 10)}},
    };
    // Equal spacing: the slack 100 − 60 = 40 splits over two gaps of 20, giving y 0, 40 and 90.
    // Overrun: 3 × 20 + 2 × 10 = 80 exceeds 50, yet the gaps stay 10. Equal centering: the centres
    // run from 10 to 200 − 30 = 170, so the middle centre is 90 and x is 70. Short stack:
    // neighbours need centre gaps of 10 + 10 + 20 = 40 and 10 + 20 + 30 = 60, so both gaps take
    // 60, giving centres 10, 70 and 130.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stack = UIStackView::stackWithArrangedSubviews(nullptr);
        stack->setAxis(c.axis);
        stack->setDistribution(c.distribution);
        stack->setAlignment(c.alignment);
        stack->setSpacing(c.spacing);
        stack->setFrame(CGRect{CGPointZero, c.stackSize});
        std::vector<Ref<UIView>> views;
        for (const CGSize& own : c.ownSizes) {
            views.push_back(viewSized(own.width, own.height));
            stack->addArrangedSubview(views.back());
        }
        settle();
        for (std::size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i]->frame(), c.expected[i]) << "view " << i;
        }
    }
}

// A constant width or height is an arranged view's own size, in the
// arrangement and in the stack's size, whatever its frame says.
TEST(StackLayout, TakesAnArrangedViewsConstantLengthsAsItsOwnSize) {
    // The frames are 500 × 500, but the constraints below make 80 the own size. Counting the frame
    // would give a fit 580 wide.
    auto square = viewSized(500, 500);
    auto text = viewSized(50, 20);
    auto stack = UIStackView::stackWithArrangedSubviews(arrayOf({square, text}));
    stack->setAlignment(UIStackViewAlignmentCenter);
    stack->setDistribution(UIStackViewDistributionEqualSpacing);
    stack->setSpacing(30);
    // The constraints are activated before sizeThatFits, so fitting already sees the constant
    // lengths.
    NSLayoutConstraint::activateConstraints(
        NSArray::from({square->widthAnchor()->constraintEqualToConstant(80),
                       square->heightAnchor()->constraintEqualToConstant(80)}));
    const CGSize fits = stack->sizeThatFits(CGSizeZero);
    // 80 + 30 + 50 = 160 along the axis. Across, the tallest own length is the square's 80.
    EXPECT_EQ(fits, CGSizeMake(80 + 30 + 50, 80));
    stack->setFrame(CGRect{CGPointZero, fits});
    settle();
    EXPECT_EQ(square->frame(), CGRectMake(0, 0, 80, 80));
    // text comes after 80 + 30, at x 110, and is centred across at y (80 − 20) / 2 = 30.
    EXPECT_EQ(text->frame(), CGRectMake(110, 30, 50, 20));
}

} // namespace
