#include "platform/uikit/AutoLayout.h"

#include "platform/objc/MessageSend.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumin::uikit {

namespace {

// Lengths this close are the same: sums of halves and thirds of points.
constexpr CGFloat tolerance = 1e-6;

bool near(CGFloat a, CGFloat b) {
    return std::abs(a - b) <= tolerance;
}

enum class Role { leading, centre, trailing, length };

struct Attribute {
    LayoutAxis axis;
    Role role;
};

Attribute describe(NSLayoutAttribute attribute) {
    switch (attribute) {
    case NSLayoutAttributeLeading:
        return {LayoutAxis::horizontal, Role::leading};
    case NSLayoutAttributeTrailing:
        return {LayoutAxis::horizontal, Role::trailing};
    case NSLayoutAttributeCenterX:
        return {LayoutAxis::horizontal, Role::centre};
    case NSLayoutAttributeWidth:
        return {LayoutAxis::horizontal, Role::length};
    case NSLayoutAttributeTop:
        return {LayoutAxis::vertical, Role::leading};
    case NSLayoutAttributeBottom:
        return {LayoutAxis::vertical, Role::trailing};
    case NSLayoutAttributeCenterY:
        return {LayoutAxis::vertical, Role::centre};
    default:
        return {LayoutAxis::vertical, Role::length};
    }
}

CGFloat originAlong(CGRect rect, LayoutAxis axis) {
    return axis == LayoutAxis::horizontal ? rect.origin.x : rect.origin.y;
}
CGFloat lengthAlong(CGSize size, LayoutAxis axis) {
    return axis == LayoutAxis::horizontal ? size.width : size.height;
}

CGFloat valueOf(CGRect rect, Attribute attribute) {
    const CGFloat origin = originAlong(rect, attribute.axis);
    const CGFloat length = lengthAlong(rect.size, attribute.axis);
    switch (attribute.role) {
    case Role::leading:
        return origin;
    case Role::centre:
        return origin + length / 2;
    case Role::trailing:
        return origin + length;
    case Role::length:
        return length;
    }
    return 0;
}

// The offset of a view's bounds from its root's, and the root.
struct Placement {
    const UIView* root;
    CGPoint offset;
};

Placement placementOf(const UIView* view) {
    CGPoint offset = CGPointZero;
    const UIView* root = view;
    Ref<UIView> up = view->superview();
    while (up) {
        const CGPoint origin = root->frame().origin;
        offset.x += origin.x;
        offset.y += origin.y;
        root = up.get();
        up = up->superview();
    }
    return {root, offset};
}

// A view's frame in the coordinates of `space`'s bounds; none when they are
// in different trees.
std::optional<CGRect> frameIn(const UIView* view, const UIView* space, const Placement& spaceAt) {
    if (view == space) {
        return space->bounds();
    }
    const Ref<UIView> parent = view->superview();
    if (parent.get() == space) {
        return view->frame();
    }
    if (!parent) {
        if (view != spaceAt.root) {
            return std::nullopt; // another tree
        }
        return CGRect{{-spaceAt.offset.x, -spaceAt.offset.y}, view->bounds().size};
    }
    const Placement parentAt = placementOf(parent.get());
    if (parentAt.root != spaceAt.root) {
        return std::nullopt;
    }
    CGRect frame = view->frame();
    frame.origin.x += parentAt.offset.x - spaceAt.offset.x;
    frame.origin.y += parentAt.offset.y - spaceAt.offset.y;
    return frame;
}

// What the constraints placing a view say along one axis.
struct Pins {
    std::optional<CGFloat> length;
    std::optional<CGFloat> leading;
    std::optional<CGFloat> centre;
    std::optional<CGFloat> trailing;

    std::optional<CGFloat>& operator[](Role role) {
        switch (role) {
        case Role::leading:
            return leading;
        case Role::centre:
            return centre;
        case Role::trailing:
            return trailing;
        case Role::length:
            break;
        }
        return length;
    }

    // The length the pins give, if they give one and agree.
    bool consistent(std::optional<CGFloat>& implied) const {
        implied = length;
        const auto agree = [&implied](CGFloat candidate) {
            if (candidate < -tolerance) {
                return false;
            }
            if (!implied) {
                implied = candidate;
                return true;
            }
            return near(*implied, candidate);
        };
        if (length && *length < -tolerance) {
            return false;
        }
        if (leading && trailing && !agree(*trailing - *leading)) {
            return false;
        }
        if (leading && centre && !agree(2 * (*centre - *leading))) {
            return false;
        }
        if (centre && trailing && !agree(2 * (*trailing - *centre))) {
            return false;
        }
        return true;
    }
};

// One side of a constraint as the placed view sees it:
// placed.attribute == reference.attribute + constant.
struct Reading {
    Attribute attribute;
    UIView* reference; // none for a constant
    Attribute referenceAttribute;
    CGFloat constant;
};

std::optional<Reading> readingFor(const NSLayoutConstraint& constraint, const UIView* placed) {
    const Ref<UIView> first = constraint.first();
    const Ref<UIView> second = constraint.second();
    const bool hasSecond = constraint.secondAttr() != NSLayoutAttributeNotAnAttribute;
    if (hasSecond && !second) {
        return std::nullopt; // the other view is gone
    }
    if (first.get() == placed) {
        return Reading{describe(constraint.firstAttr()), second.get(),
                       describe(constraint.secondAttr()), constraint.value()};
    }
    return Reading{describe(constraint.secondAttr()), first.get(), describe(constraint.firstAttr()),
                   -constraint.value()};
}

bool isArrangedBy(const UIView& parent, const UIView& view) {
    const auto* stack = dynamic_cast<const UIStackView*>(&parent);
    return stack && stack->arranges(&view);
}

void place(UIView& parent, UIView& view, const Placement& parentAt) {
    Pins pins[2];
    for (const Ref<NSLayoutConstraint>& constraint : AutoLayout::constraintsOf(view)) {
        if (constraint->placedItem().get() != &view) {
            continue;
        }
        const std::optional<Reading> reading = readingFor(*constraint.get(), &view);
        if (!reading) {
            continue;
        }
        CGFloat target = reading->constant;
        if (reading->reference) {
            const std::optional<CGRect> frame = frameIn(reading->reference, &parent, parentAt);
            if (!frame) {
                constraint->reportIgnored("its views share no ancestor");
                continue;
            }
            target += valueOf(*frame, reading->referenceAttribute);
        } else if (reading->attribute.role != Role::length) {
            continue; // only a length equals a constant
        }
        Pins& axis = pins[reading->attribute.axis == LayoutAxis::horizontal ? 0 : 1];
        // The same pin twice must agree; a new pin must agree with the rest.
        Pins tried = axis;
        std::optional<CGFloat>& slot = tried[reading->attribute.role];
        const bool repeatsAnother = slot && !near(*slot, target);
        slot = target;
        std::optional<CGFloat> implied;
        if (repeatsAnother || !tried.consistent(implied)) {
            constraint->reportIgnored("it conflicts with the constraints before it");
            continue;
        }
        axis = tried;
    }

    const CGRect current = view.frame();
    std::optional<CGSize> fitting;
    CGRect frame = current;
    for (const LayoutAxis axisName : {LayoutAxis::horizontal, LayoutAxis::vertical}) {
        const Pins& axis = pins[axisName == LayoutAxis::horizontal ? 0 : 1];
        std::optional<CGFloat> length;
        axis.consistent(length);
        if (!length) {
            if (!fitting) {
                fitting = AutoLayout::layoutSize(view, parent.bounds().size);
            }
            length = lengthAlong(*fitting, axisName);
        }
        CGFloat origin = originAlong(current, axisName);
        if (axis.leading) {
            origin = *axis.leading;
        } else if (axis.centre) {
            origin = *axis.centre - *length / 2;
        } else if (axis.trailing) {
            origin = *axis.trailing - *length;
        }
        if (axisName == LayoutAxis::horizontal) {
            frame.origin.x = origin;
            frame.size.width = *length;
        } else {
            frame.origin.y = origin;
            frame.size.height = *length;
        }
    }
    if (frame != current) {
        view.setFrame(frame);
    }
}

} // namespace

const std::vector<Ref<NSLayoutConstraint>>& AutoLayout::constraintsOf(const UIView& view) {
    return view.constraints_;
}

const std::vector<Ref<UIView>>& AutoLayout::subviewsOf(const UIView& view) {
    return view.subviews_;
}

void AutoLayout::placeConstrainedSubviews(UIView& parent) {
    std::optional<Placement> parentAt;
    // A copy: placing a view may change the tree.
    const std::vector<Ref<UIView>> subviews = AutoLayout::subviewsOf(parent);
    for (const Ref<UIView>& view : subviews) {
        if (view->translatesAutoresizingMaskIntoConstraints() ||
            isArrangedBy(parent, *view.get())) {
            continue;
        }
        if (!parentAt) {
            parentAt = placementOf(&parent);
        }
        place(parent, *view.get(), *parentAt);
    }
}

std::optional<CGFloat> AutoLayout::explicitLength(const UIView& view, LayoutAxis axis) {
    const NSLayoutAttribute wanted =
        axis == LayoutAxis::horizontal ? NSLayoutAttributeWidth : NSLayoutAttributeHeight;
    for (const Ref<NSLayoutConstraint>& constraint : AutoLayout::constraintsOf(view)) {
        if (constraint->active() && constraint->firstAttr() == wanted &&
            constraint->secondAttr() == NSLayoutAttributeNotAnAttribute &&
            constraint->first().get() == &view) {
            return std::max<CGFloat>(0, constraint->value());
        }
    }
    return std::nullopt;
}

CGSize AutoLayout::layoutSize(const UIView& view, CGSize offered) {
    std::optional<CGFloat> lengths[2] = {explicitLength(view, LayoutAxis::horizontal),
                                         explicitLength(view, LayoutAxis::vertical)};
    // Subviews pinned to both edges of an axis give the view its length.
    for (const Ref<UIView>& subview : AutoLayout::subviewsOf(view)) {
        if (lengths[0] && lengths[1]) {
            break;
        }
        if (subview->translatesAutoresizingMaskIntoConstraints()) {
            continue;
        }
        Pins pins[2];
        for (const Ref<NSLayoutConstraint>& constraint :
             AutoLayout::constraintsOf(*subview.get())) {
            if (constraint->placedItem() != subview) {
                continue;
            }
            const std::optional<Reading> reading = readingFor(*constraint.get(), subview.get());
            if (!reading || reading->reference != &view ||
                reading->attribute.role != reading->referenceAttribute.role ||
                reading->attribute.role == Role::length ||
                reading->attribute.role == Role::centre) {
                continue;
            }
            Pins& axis = pins[reading->attribute.axis == LayoutAxis::horizontal ? 0 : 1];
            if (!axis[reading->attribute.role]) {
                axis[reading->attribute.role] = reading->constant;
            }
        }
        std::optional<CGSize> inner;
        for (int i = 0; i < 2; ++i) {
            if (lengths[i] || !pins[i].leading || !pins[i].trailing) {
                continue;
            }
            if (!inner) {
                inner = layoutSize(*subview.get(), offered);
            }
            const LayoutAxis axis = i == 0 ? LayoutAxis::horizontal : LayoutAxis::vertical;
            const CGFloat length = lengthAlong(*inner, axis) + *pins[i].leading - *pins[i].trailing;
            lengths[i] = std::max<CGFloat>(0, length);
        }
    }
    if (lengths[0] && lengths[1]) {
        return CGSize{*lengths[0], *lengths[1]};
    }
    const CGSize fits = view.sizeThatFits(offered);
    return CGSize{lengths[0].value_or(fits.width), lengths[1].value_or(fits.height)};
}

void AutoLayout::frameChanged(const UIView& view) {
    for (const Ref<NSLayoutConstraint>& constraint : AutoLayout::constraintsOf(view)) {
        if (const Ref<UIView> placed = constraint->placedItem()) {
            if (Ref<UIView> parent = placed->superview()) {
                parent->setNeedsLayout();
            }
        }
    }
}

void AutoLayout::arrangedViewResized(const UIView& view) {
    const Ref<UIView> parent = view.superview_.lock();
    if (!parent || !isArrangedBy(*parent.get(), view)) {
        return;
    }
    parent->setNeedsLayout();
    if (!parent->translatesMask_) {
        if (Ref<UIView> above = parent->superview_.lock()) {
            above->setNeedsLayout();
        }
    }
}

AutoLayout::Span AutoLayout::autoresized(Span span, CGFloat oldSuperLength, CGFloat newSuperLength,
                                         bool flexibleLeadingMargin, bool flexibleLength,
                                         bool flexibleTrailingMargin) {
    const CGFloat delta = newSuperLength - oldSuperLength;
    CGFloat parts[3] = {span.position, span.length, oldSuperLength - span.position - span.length};
    const bool flexible[3] = {flexibleLeadingMargin, flexibleLength, flexibleTrailingMargin};
    int count = 0;
    CGFloat total = 0;
    bool allPositive = true;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i]) {
            ++count;
            total += parts[i];
            allPositive = allPositive && parts[i] > 0;
        }
    }
    if (count == 0 || delta == 0) {
        return span;
    }
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) {
            continue;
        }
        if (allPositive) {
            parts[i] += delta * parts[i] / total;
        } else {
            parts[i] = (total + delta) / count;
        }
    }
    return {parts[0], std::max<CGFloat>(0, parts[1])};
}

} // namespace lumin::uikit
