#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/NSLayoutConstraint.h"

class UIView;

// One attribute of a view (an edge, a centre or a length), from which
// constraints are made: `a.constraintEqualToAnchor(b)` is the inactive
// constraint a == b. Anchors of the same kind only: an x-axis anchor with an
// x-axis anchor, a y-axis anchor with a y-axis one, a length with a length
// (of either axis). Anything else is a programming error that aborts. An
// anchor holds its view weakly.
class NSLayoutAnchor : public NSObject {
    LUMIN_OBJECT(NSLayoutAnchor, NSObject)
public:
    // The anchor of a view's attribute: of the subclass its axis takes. Not a
    // platform message; views hand out their anchors (`UIView::topAnchor`).
    static Ref<NSLayoutAnchor> of(UIView* view, NSLayoutAttribute attribute);

    Ref<NSLayoutConstraint> constraintEqualToAnchor(Borrowed<NSLayoutAnchor> anchor);
    Ref<NSLayoutConstraint> constraintEqualToAnchor(Borrowed<NSLayoutAnchor> anchor,
                                                    CGFloat constant);

    // C++ only.
    Ref<UIView> view() const { return view_.lock(); }
    NSLayoutAttribute attribute() const { return attribute_; }

private:
    WeakRef<UIView> view_;
    NSLayoutAttribute attribute_ = NSLayoutAttributeNotAnAttribute;

    Ref<NSLayoutConstraint> equalImpl(NSLayoutAnchor* anchor);
    Ref<NSLayoutConstraint> equalConstantImpl(NSLayoutAnchor* anchor, CGFloat constant);

public:
    // Its messages and named fields.
    using ConstraintEqualToAnchor =
        objc::Message<"constraintEqualToAnchor:", &NSLayoutAnchor::equalImpl>;
    using ConstraintEqualToAnchorConstant =
        objc::Message<"constraintEqualToAnchor:constant:", &NSLayoutAnchor::equalConstantImpl>;
};

// The leading, trailing and centre-x anchors.
class NSLayoutXAxisAnchor : public NSLayoutAnchor {
    LUMIN_OBJECT(NSLayoutXAxisAnchor, NSLayoutAnchor)
};

// The top, bottom and centre-y anchors.
class NSLayoutYAxisAnchor : public NSLayoutAnchor {
    LUMIN_OBJECT(NSLayoutYAxisAnchor, NSLayoutAnchor)
};

// The width and height anchors; they may also equal a constant.
class NSLayoutDimension : public NSLayoutAnchor {
    LUMIN_OBJECT(NSLayoutDimension, NSLayoutAnchor)
public:
    Ref<NSLayoutConstraint> constraintEqualToConstant(CGFloat constant);

private:
    Ref<NSLayoutConstraint> equalToConstantImpl(CGFloat constant);

public:
    using ConstraintEqualToConstant =
        objc::Message<"constraintEqualToConstant:", &NSLayoutDimension::equalToConstantImpl>;
};
