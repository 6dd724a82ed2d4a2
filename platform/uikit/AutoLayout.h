#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"

#include <optional>
#include <vector>

class NSLayoutConstraint;
class UIView;

namespace lumin::uikit {

// The axes of a view's frame.
enum class LayoutAxis { horizontal, vertical };

// Constraint layout, run by the layout pass and the views themselves (see
// `UIView.h` for the rules). Every operation costs in proportion to the
// views and constraints it looks at, plus the depth of the tree when an
// anchor of a view in another branch is read: nothing scans the tree per view.
class AutoLayout {
public:
    // Places the subviews of `parent` that do not translate their mask (and
    // that no stack view arranges) by their active constraints. Run before the
    // parent's layoutSubviews.
    static void placeConstrainedSubviews(UIView& parent);

    // The size a view takes where nothing else gives it one: a constant
    // length constraint on either axis, else the length of a subview pinned
    // to both its edges on that axis (plus the insets; the largest if several
    // are), else the view's `sizeThatFits:` of `offered`.
    static CGSize layoutSize(const UIView& view, CGSize offered);
    // The length a constant constraint on the view gives, if it has one.
    static std::optional<CGFloat> explicitLength(const UIView& view, LayoutAxis axis);

    // After the frame of a view that active constraints involve changed: asks
    // the superviews of the views they place for layout.
    static void frameChanged(const UIView& view);

    // After the size of a view changed: a stack view arranging it lays out
    // again, and so does the view placing that stack by constraints, whose
    // size follows its arrangement. A no-op for other views.
    static void arrangedViewResized(const UIView& view);

    // The span of a subview along one axis after its superview's length
    // changed, by its autoresizing flags (see `UIView.h`).
    struct Span {
        CGFloat position;
        CGFloat length;
    };
    // What the views hold for this, without a message.
    static const std::vector<Ref<NSLayoutConstraint>>& constraintsOf(const UIView& view);
    static const std::vector<Ref<UIView>>& subviewsOf(const UIView& view);

    static Span autoresized(Span span, CGFloat oldSuperLength, CGFloat newSuperLength,
                            bool flexibleLeadingMargin, bool flexibleLength,
                            bool flexibleTrailingMargin);
};

} // namespace lumin::uikit
