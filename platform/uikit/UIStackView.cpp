#include "platform/uikit/UIStackView.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

LUMIN_IMPLEMENT_CLASS(UIStackView, InitWithArrangedSubviews, ArrangedSubviews, AddArrangedSubview,
                      RemoveArrangedSubview, Axis, SetAxis, Spacing, SetSpacing, Distribution,
                      SetDistribution, LayoutSubviews, SizeThatFits)

Ref<UIStackView> UIStackView::stackWithArrangedSubviews(Borrowed<NSArray> views) {
    return objc::cast<UIStackView>(objc::alloc<UIStackView>()->initWithArrangedSubviews(views));
}

// ---- faces -------------------------------------------------------------------

Ref<NSObject> UIStackView::initWithArrangedSubviews(Borrowed<NSArray> views) {
    return InitWithArrangedSubviews::send(this, views.get());
}
Ref<NSArray> UIStackView::arrangedSubviews() const {
    return ArrangedSubviews::send(this);
}
void UIStackView::addArrangedSubview(Borrowed<UIView> view) {
    AddArrangedSubview::send(this, view.get());
}
void UIStackView::removeArrangedSubview(Borrowed<UIView> view) {
    RemoveArrangedSubview::send(this, view.get());
}
UILayoutConstraintAxis UIStackView::axis() const {
    return Axis::send(this);
}
void UIStackView::setAxis(UILayoutConstraintAxis axis) {
    SetAxis::send(this, axis);
}
CGFloat UIStackView::spacing() const {
    return Spacing::send(this);
}
void UIStackView::setSpacing(CGFloat spacing) {
    SetSpacing::send(this, spacing);
}
UIStackViewDistribution UIStackView::distribution() const {
    return Distribution::send(this);
}
void UIStackView::setDistribution(UIStackViewDistribution distribution) {
    SetDistribution::send(this, distribution);
}

// ---- the arrangement ------------------------------------------------------------

Ref<NSObject> UIStackView::initWithArrangedSubviewsImpl(NSArray* views) {
    Ref<NSObject> self = UIView::InitWithFrame::send(this, CGRectZero);
    if (!self) {
        return nullptr;
    }
    if (views) {
        for (const Ref<NSObject>& object : views->objects()) {
            auto view = objc::cast<UIView>(object.get());
            assert(view && "a stack arranges views only");
            addArrangedSubview(view);
        }
    }
    return self;
}

std::vector<Ref<UIView>> UIStackView::currentArrangement() const {
    std::vector<Ref<UIView>> current;
    for (const Ref<UIView>& view : arranged_) {
        if (view->superview() == this) {
            current.push_back(view);
        }
    }
    return current;
}

void UIStackView::dropDepartedViews() {
    arranged_ = currentArrangement();
    members_.clear();
    for (const Ref<UIView>& view : arranged_) {
        members_.insert(view.get());
    }
}

Ref<NSArray> UIStackView::arrangedSubviewsImpl() const {
    const std::vector<Ref<UIView>> current = currentArrangement();
    return NSArray::from(std::vector<Ref<NSObject>>(current.begin(), current.end()));
}

void UIStackView::addArrangedSubviewImpl(UIView* view) {
    if (!view) {
        return;
    }
    const Ref<UIView> arriving = Ref<UIView>::retaining(view);
    // Only a view already listed (moving to the end) costs a pass over the
    // arrangement; a new one is appended.
    if (!members_.insert(view).second) {
        std::erase(arranged_, arriving);
    }
    arranged_.push_back(arriving);
    // A subview already marks the stack for layout; one already here moved
    // in the arrangement only.
    if (view->superview() == this) {
        setNeedsLayout();
    } else {
        addSubview(view);
    }
}

void UIStackView::removeArrangedSubviewImpl(UIView* view) {
    if (members_.erase(view) > 0) {
        std::erase(arranged_, view);
        setNeedsLayout();
    }
}

void UIStackView::setAxisImpl(UILayoutConstraintAxis axis) {
    assert((axis == UILayoutConstraintAxisHorizontal || axis == UILayoutConstraintAxisVertical) &&
           "not an axis");
    if (axis != axis_) {
        axis_ = axis;
        setNeedsLayout();
    }
}

void UIStackView::setSpacingImpl(CGFloat spacing) {
    if (spacing != spacing_) {
        spacing_ = spacing;
        setNeedsLayout();
    }
}

void UIStackView::setDistributionImpl(UIStackViewDistribution distribution) {
    assert((distribution == UIStackViewDistributionFill ||
            distribution == UIStackViewDistributionFillEqually) &&
           "a distribution this platform does not carry");
    if (distribution != distribution_) {
        distribution_ = distribution;
        setNeedsLayout();
    }
}

// ---- layout --------------------------------------------------------------------------

CGFloat UIStackView::along(CGSize size) const {
    return axis_ == UILayoutConstraintAxisHorizontal ? size.width : size.height;
}

CGFloat UIStackView::across(CGSize size) const {
    return axis_ == UILayoutConstraintAxisHorizontal ? size.height : size.width;
}

CGSize UIStackView::sizeFrom(CGFloat alongAxis, CGFloat acrossAxis) const {
    return axis_ == UILayoutConstraintAxisHorizontal ? CGSize{alongAxis, acrossAxis}
                                                     : CGSize{acrossAxis, alongAxis};
}

namespace {

std::vector<Ref<UIView>> visibleOnly(std::vector<Ref<UIView>> views) {
    std::erase_if(views, [](const Ref<UIView>& view) { return view->isHidden(); });
    return views;
}

} // namespace

void UIStackView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    dropDepartedViews();
    const std::vector<Ref<UIView>> views = visibleOnly(arranged_);
    if (views.empty()) {
        return;
    }
    const CGSize size = bounds().size;
    const CGFloat length = along(size);
    const CGFloat thickness = across(size);
    const CGFloat spacingTotal = spacing_ * static_cast<CGFloat>(views.size() - 1);

    std::vector<CGFloat> lengths;
    if (distribution_ == UIStackViewDistributionFillEqually) {
        const CGFloat share = (length - spacingTotal) / static_cast<CGFloat>(views.size());
        lengths.assign(views.size(), std::max<CGFloat>(0, share));
    } else {
        CGFloat taken = spacingTotal;
        for (std::size_t i = 0; i + 1 < views.size(); ++i) {
            lengths.push_back(along(views[i]->sizeThatFits(size)));
            taken += lengths.back();
        }
        lengths.push_back(std::max<CGFloat>(0, length - taken));
    }

    CGFloat position = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const CGPoint origin =
            axis_ == UILayoutConstraintAxisHorizontal ? CGPoint{position, 0} : CGPoint{0, position};
        views[i]->setFrame(CGRect{origin, sizeFrom(lengths[i], thickness)});
        position += lengths[i] + spacing_;
    }
}

CGSize UIStackView::sizeThatFitsImpl(CGSize size) const {
    const std::vector<Ref<UIView>> views = visibleOnly(currentArrangement());
    if (views.empty()) {
        return CGSizeZero;
    }
    CGFloat total = 0;
    CGFloat longest = 0;
    CGFloat thickest = 0;
    for (const Ref<UIView>& view : views) {
        const CGSize fitting = view->sizeThatFits(size);
        total += along(fitting);
        longest = std::max(longest, along(fitting));
        thickest = std::max(thickest, across(fitting));
    }
    const CGFloat count = static_cast<CGFloat>(views.size());
    if (distribution_ == UIStackViewDistributionFillEqually) {
        // Equal shares: each as long as the longest needs.
        total = longest * count;
    }
    return sizeFrom(total + spacing_ * (count - 1), thickest);
}
