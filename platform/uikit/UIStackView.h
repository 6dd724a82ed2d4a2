#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

#include <unordered_set>
#include <vector>

class NSArray;

// The platform's axis of a stack, an NSInteger on the phone.
using UILayoutConstraintAxis = long;
inline constexpr UILayoutConstraintAxis UILayoutConstraintAxisHorizontal = 0;
inline constexpr UILayoutConstraintAxis UILayoutConstraintAxisVertical = 1;

// How a stack shares its length among its views; the platform's values
// (filling proportionally is not carried).
using UIStackViewDistribution = long;
inline constexpr UIStackViewDistribution UIStackViewDistributionFill = 0;
inline constexpr UIStackViewDistribution UIStackViewDistributionFillEqually = 1;
inline constexpr UIStackViewDistribution UIStackViewDistributionEqualSpacing = 3;
inline constexpr UIStackViewDistribution UIStackViewDistributionEqualCentering = 4;

// Where a stack puts its views across its axis; the platform's values. Top
// is leading and bottom trailing; a baseline alignment acts as the edge on
// its side (views here have no baselines of their own).
using UIStackViewAlignment = long;
inline constexpr UIStackViewAlignment UIStackViewAlignmentFill = 0;
inline constexpr UIStackViewAlignment UIStackViewAlignmentLeading = 1;
inline constexpr UIStackViewAlignment UIStackViewAlignmentTop = 1;
inline constexpr UIStackViewAlignment UIStackViewAlignmentFirstBaseline = 2;
inline constexpr UIStackViewAlignment UIStackViewAlignmentCenter = 3;
inline constexpr UIStackViewAlignment UIStackViewAlignmentTrailing = 4;
inline constexpr UIStackViewAlignment UIStackViewAlignmentBottom = 4;
inline constexpr UIStackViewAlignment UIStackViewAlignmentLastBaseline = 5;

// A view that lines up its arranged subviews along an axis, with a spacing
// between them.
//
// Arranged subviews are subviews too: arranging a view adds it as a subview
// (moving it to the end of the arrangement if it was there already);
// `removeArrangedSubview:` takes it out of the arrangement but leaves it a
// subview, while removing it from the stack (`removeFromSuperview`) takes it
// out of both, as on the platform. Hidden views take no room.
//
// The stack places and sizes its arranged views whether or not they
// translate their autoresizing masks. A view's own size is its constant
// width and height constraints where it has them, else its size that fits
// (see `lumin::uikit::AutoLayout::layoutSize`, offered the stack's size).
//
// Distribution along the axis:
// - fill: each view keeps its own length, and the last visible view takes up
//   the slack, growing or shrinking, never below zero;
// - fill equally: the length less the spacing is shared equally;
// - equal spacing: each view keeps its own length, and the slack is shared
//   equally between the gaps, which are never narrower than the spacing;
// - equal centering: each view keeps its own length, the first starts at the
//   leading end, and the centres are equally far apart, as far as fills the
//   stack, but never so close that a gap is narrower than the spacing.
// With the last two a stack too short for its views is overrun: the views
// keep their lengths and the gaps their spacing, past the trailing end
// (nothing is squeezed out of sight, and the overrun is easy to see).
//
// Across the axis: fill stretches every view to the stack's thickness; the
// other alignments keep each view's own thickness and put it at the leading
// (top) edge, the centre, or the trailing (bottom) edge.
//
// The size that fits: along the axis, what the distribution needs for the
// views' own lengths and the spacing (for fill equally, every view as long as
// the longest); across it, the thickest view.
// A change of the arrangement, axis, spacing, distribution or alignment asks
// for layout.
class UIStackView : public UIView {
    LUMIN_OBJECT(UIStackView, UIView)
public:
    // A stack of the given views (none for none), made with alloc and
    // `initWithArrangedSubviews:`; horizontal, filling, no spacing.
    static Ref<UIStackView> stackWithArrangedSubviews(Borrowed<NSArray> views);

    Ref<NSObject> initWithArrangedSubviews(Borrowed<NSArray> views);

    // The arranged subviews, in order along the axis.
    Ref<NSArray> arrangedSubviews() const;
    void addArrangedSubview(Borrowed<UIView> view);
    void removeArrangedSubview(Borrowed<UIView> view);

    UILayoutConstraintAxis axis() const;
    void setAxis(UILayoutConstraintAxis axis);
    CGFloat spacing() const;
    void setSpacing(CGFloat spacing);
    UIStackViewDistribution distribution() const;
    void setDistribution(UIStackViewDistribution distribution);
    UIStackViewAlignment alignment() const;
    void setAlignment(UIStackViewAlignment alignment);

    // Whether the view is in the arrangement and still a subview: C++ only,
    // constant time.
    bool arranges(const UIView* view) const;

private:
    // Strong, as on the platform; entries that left the stack's subviews are
    // dropped whenever the arrangement is laid out or an entry is removed.
    std::vector<Ref<UIView>> arranged_;
    // The views in arranged_, so that adding one is constant time whatever
    // the arrangement's length.
    std::unordered_set<const UIView*> members_;
    UILayoutConstraintAxis axis_ = UILayoutConstraintAxisHorizontal;
    CGFloat spacing_ = 0;
    UIStackViewDistribution distribution_ = UIStackViewDistributionFill;
    UIStackViewAlignment alignment_ = UIStackViewAlignmentFill;

    // The arranged views that are still subviews, in order.
    std::vector<Ref<UIView>> currentArrangement() const;
    void dropDepartedViews();
    // Length along the axis of a size, and the size made from lengths along
    // and across it.
    CGFloat along(CGSize size) const;
    CGFloat across(CGSize size) const;
    CGSize sizeFrom(CGFloat alongAxis, CGFloat acrossAxis) const;

    Ref<NSObject> initWithArrangedSubviewsImpl(NSArray* views);
    Ref<NSArray> arrangedSubviewsImpl() const;
    void addArrangedSubviewImpl(UIView* view);
    void removeArrangedSubviewImpl(UIView* view);
    UILayoutConstraintAxis axisImpl() const { return axis_; }
    void setAxisImpl(UILayoutConstraintAxis axis);
    CGFloat spacingImpl() const { return spacing_; }
    void setSpacingImpl(CGFloat spacing);
    UIStackViewDistribution distributionImpl() const { return distribution_; }
    void setDistributionImpl(UIStackViewDistribution distribution);
    UIStackViewAlignment alignmentImpl() const { return alignment_; }
    void setAlignmentImpl(UIStackViewAlignment alignment);
    void layoutSubviewsImpl();
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithArrangedSubviews =
        objc::Message<"initWithArrangedSubviews:", &UIStackView::initWithArrangedSubviewsImpl>;
    using ArrangedSubviews = objc::Message<"arrangedSubviews", &UIStackView::arrangedSubviewsImpl>;
    using AddArrangedSubview =
        objc::Message<"addArrangedSubview:", &UIStackView::addArrangedSubviewImpl>;
    using RemoveArrangedSubview =
        objc::Message<"removeArrangedSubview:", &UIStackView::removeArrangedSubviewImpl>;
    using Axis = objc::Message<"axis", &UIStackView::axisImpl>;
    using SetAxis = objc::Message<"setAxis:", &UIStackView::setAxisImpl>;
    using Spacing = objc::Message<"spacing", &UIStackView::spacingImpl>;
    using SetSpacing = objc::Message<"setSpacing:", &UIStackView::setSpacingImpl>;
    using Distribution = objc::Message<"distribution", &UIStackView::distributionImpl>;
    using SetDistribution = objc::Message<"setDistribution:", &UIStackView::setDistributionImpl>;
    using Alignment = objc::Message<"alignment", &UIStackView::alignmentImpl>;
    using SetAlignment = objc::Message<"setAlignment:", &UIStackView::setAlignmentImpl>;
    using LayoutSubviews = objc::Override<UIView::LayoutSubviews, &UIStackView::layoutSubviewsImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UIStackView::sizeThatFitsImpl>;
};
