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

// How a stack shares its length among its views. Only the two that this
// platform's views use are carried.
using UIStackViewDistribution = long;
inline constexpr UIStackViewDistribution UIStackViewDistributionFill = 0;
inline constexpr UIStackViewDistribution UIStackViewDistributionFillEqually = 1;

// A view that lines up its arranged subviews along an axis, with a fixed
// spacing between them, each filling the stack across the axis.
//
// Arranged subviews are subviews too: arranging a view adds it as a subview
// (moving it to the end of the arrangement if it was there already);
// `removeArrangedSubview:` takes it out of the arrangement but leaves it a
// subview, while removing it from the stack (`removeFromSuperview`) takes it
// out of both, as on the platform. Hidden views take no room.
//
// Distribution along the axis:
// - fill: each view keeps its own length (`sizeThatFits:` with the stack's
//   size), and the last visible view takes up the slack, growing or
//   shrinking, never below zero;
// - fill equally: the length less the spacing is shared equally.
// A change of the arrangement, axis, spacing or distribution asks for layout.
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
    void layoutSubviewsImpl();
    // Along the axis: the lengths that fit plus the spacing; across it: the
    // largest that fits.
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
    using LayoutSubviews = objc::Override<UIView::LayoutSubviews, &UIStackView::layoutSubviewsImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UIStackView::sizeThatFitsImpl>;
};
