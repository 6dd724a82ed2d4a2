#include "platform/uikit/UIStackView.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/AutoLayout.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

LUMIN_IMPLEMENT_CLASS(UIStackView, InitWithArrangedSubviews, ArrangedSubviews, AddArrangedSubview,
                      RemoveArrangedSubview, Axis, SetAxis, Spacing, SetSpacing, Distribution,
                      SetDistribution, Alignment, SetAlignment, LayoutSubviews, SizeThatFits)

using lumin::uikit::AutoLayout;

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
UIStackViewAlignment UIStackView::alignment() const {
    return Alignment::send(this);
}
void UIStackView::setAlignment(UIStackViewAlignment alignment) {
    SetAlignment::send(this, alignment);
}

bool UIStackView::arranges(const UIView* view) const {
    return members_.contains(view) && view->superview().get() == this;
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
            distribution == UIStackViewDistributionFillEqually ||
            distribution == UIStackViewDistributionEqualSpacing ||
            distribution == UIStackViewDistributionEqualCentering) &&
           "a distribution this platform does not carry");
    if (distribution != distribution_) {
        distribution_ = distribution;
        setNeedsLayout();
    }
}

void UIStackView::setAlignmentImpl(UIStackViewAlignment alignment) {
    assert(alignment >= UIStackViewAlignmentFill && alignment <= UIStackViewAlignmentLastBaseline &&
           "not a stack alignment");
    if (alignment != alignment_) {
        alignment_ = alignment;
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

// The distance between neighbouring centres that keeps every gap at least
// `spacing` wide.
CGFloat closestCentres(const std::vector<CGFloat>& lengths, CGFloat spacing) {
    CGFloat closest = 0;
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
        closest = std::max(closest, spacing + (lengths[i] + lengths[i + 1]) / 2);
    }
    return closest;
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
    const std::size_t count = views.size();
    const CGFloat gaps = static_cast<CGFloat>(count - 1);
    const CGFloat spacingTotal = spacing_ * gaps;

    std::vector<CGSize> own;
    own.reserve(count);
    for (const Ref<UIView>& view : views) {
        own.push_back(AutoLayout::layoutSize(*view.get(), size));
    }
    std::vector<CGFloat> lengths;
    lengths.reserve(count);
    for (const CGSize& fitting : own) {
        lengths.push_back(along(fitting));
    }
    // Where each view starts along the axis.
    std::vector<CGFloat> starts(count, 0);
    CGFloat gap = spacing_;
    if (distribution_ == UIStackViewDistributionFillEqually) {
        const CGFloat share = (length - spacingTotal) / static_cast<CGFloat>(count);
        lengths.assign(count, std::max<CGFloat>(0, share));
    } else if (distribution_ == UIStackViewDistributionFill) {
        CGFloat taken = spacingTotal;
        for (std::size_t i = 0; i + 1 < count; ++i) {
            taken += lengths[i];
        }
        lengths.back() = std::max<CGFloat>(0, length - taken);
    } else if (distribution_ == UIStackViewDistributionEqualSpacing && count > 1) {
        CGFloat total = 0;
        for (CGFloat each : lengths) {
            total += each;
        }
        gap = std::max(spacing_, (length - total) / gaps);
    }
    if (distribution_ == UIStackViewDistributionEqualCentering && count > 1) {
        const CGFloat ends = (lengths.front() + lengths.back()) / 2;
        const CGFloat apart = std::max(closestCentres(lengths, spacing_), (length - ends) / gaps);
        const CGFloat firstCentre = lengths.front() / 2;
        for (std::size_t i = 0; i < count; ++i) {
            starts[i] = firstCentre + apart * static_cast<CGFloat>(i) - lengths[i] / 2;
        }
    } else {
        CGFloat position = 0;
        for (std::size_t i = 0; i < count; ++i) {
            starts[i] = position;
            position += lengths[i] + gap;
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        CGFloat across = thickness;
        CGFloat offset = 0;
        if (alignment_ != UIStackViewAlignmentFill) {
            across = this->across(own[i]);
            if (alignment_ == UIStackViewAlignmentCenter) {
                offset = (thickness - across) / 2;
            } else if (alignment_ == UIStackViewAlignmentTrailing ||
                       alignment_ == UIStackViewAlignmentLastBaseline) {
                offset = thickness - across;
            }
        }
        const CGPoint origin = axis_ == UILayoutConstraintAxisHorizontal
                                   ? CGPoint{starts[i], offset}
                                   : CGPoint{offset, starts[i]};
        views[i]->setFrame(CGRect{origin, sizeFrom(lengths[i], across)});
    }
}

CGSize UIStackView::sizeThatFitsImpl(CGSize size) const {
    const std::vector<Ref<UIView>> views = visibleOnly(currentArrangement());
    if (views.empty()) {
        return CGSizeZero;
    }
    std::vector<CGFloat> lengths;
    lengths.reserve(views.size());
    CGFloat total = 0;
    CGFloat longest = 0;
    CGFloat thickest = 0;
    for (const Ref<UIView>& view : views) {
        const CGSize fitting = AutoLayout::layoutSize(*view.get(), size);
        lengths.push_back(along(fitting));
        total += along(fitting);
        longest = std::max(longest, along(fitting));
        thickest = std::max(thickest, across(fitting));
    }
    const CGFloat count = static_cast<CGFloat>(views.size());
    if (distribution_ == UIStackViewDistributionFillEqually) {
        // Equal shares: each as long as the longest needs.
        total = longest * count;
    }
    if (distribution_ == UIStackViewDistributionEqualCentering && views.size() > 1) {
        const CGFloat ends = (lengths.front() + lengths.back()) / 2;
        return sizeFrom(ends + closestCentres(lengths, spacing_) * (count - 1), thickest);
    }
    return sizeFrom(total + spacing_ * (count - 1), thickest);
}
