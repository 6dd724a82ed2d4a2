/*
 * Makes anchors and turns pairs of them into inactive constraints. `kindOf` sorts each attribute
 * into x-axis, y-axis or dimension and aborts on anything else; `of` uses that kind to pick the
 * anchor's subclass. The public constraint methods send messages whose implementations check that
 * both anchors share a kind and then hand both views and attributes to
 * `NSLayoutConstraint::between`.
 */
#include "platform/uikit/NSLayoutAnchor.h"

#include "platform/objc/Fatal.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIView.h"

#include <string>

LUMIN_IMPLEMENT_CLASS(NSLayoutAnchor, ConstraintEqualToAnchor, ConstraintEqualToAnchorConstant)
LUMIN_IMPLEMENT_CLASS(NSLayoutXAxisAnchor)
LUMIN_IMPLEMENT_CLASS(NSLayoutYAxisAnchor)
LUMIN_IMPLEMENT_CLASS(NSLayoutDimension, ConstraintEqualToConstant)

namespace {

enum class AnchorKind { xAxis, yAxis, dimension };

// Width (7) and height (8) both give dimension, which is why a width may equal a height. Every
// other value aborts, including NotAnAttribute, the default of an anchor not made through `of`.
AnchorKind kindOf(NSLayoutAttribute attribute) {
    switch (attribute) {
    case NSLayoutAttributeLeading:
    case NSLayoutAttributeTrailing:
    case NSLayoutAttributeCenterX:
        return AnchorKind::xAxis;
    case NSLayoutAttributeTop:
    case NSLayoutAttributeBottom:
    case NSLayoutAttributeCenterY:
        return AnchorKind::yAxis;
    case NSLayoutAttributeWidth:
    case NSLayoutAttributeHeight:
        return AnchorKind::dimension;
    default:
        objc::fatal("NSLayoutAnchor: not an attribute a view has an anchor for: " +
                    std::to_string(attribute));
    }
}

// Names the kinds for the abort message; the last return is reached only for a value outside the
// enum.
const char* nameOf(AnchorKind kind) {
    switch (kind) {
    case AnchorKind::xAxis:
        return "an x-axis anchor";
    case AnchorKind::yAxis:
        return "a y-axis anchor";
    case AnchorKind::dimension:
        return "a dimension";
    }
    return "an anchor";
}

} // namespace

// `kindOf` aborts before any object is made, so `anchor` is never null after the switch.
Ref<NSLayoutAnchor> NSLayoutAnchor::of(UIView* view, NSLayoutAttribute attribute) {
    Ref<NSLayoutAnchor> anchor;
    switch (kindOf(attribute)) {
    case AnchorKind::xAxis:
        anchor = objc::make<NSLayoutXAxisAnchor>();
        break;
    case AnchorKind::yAxis:
        anchor = objc::make<NSLayoutYAxisAnchor>();
        break;
    case AnchorKind::dimension:
        anchor = objc::make<NSLayoutDimension>();
        break;
    }
    // Held weakly, so an anchor never keeps its view alive.
    anchor->view_ = WeakRef<UIView>(view);
    anchor->attribute_ = attribute;
    return anchor;
}

Ref<NSLayoutConstraint> NSLayoutAnchor::constraintEqualToAnchor(Borrowed<NSLayoutAnchor> anchor) {
    return ConstraintEqualToAnchor::send(this, anchor.get());
}
Ref<NSLayoutConstraint> NSLayoutAnchor::constraintEqualToAnchor(Borrowed<NSLayoutAnchor> anchor,
                                                                CGFloat constant) {
    return ConstraintEqualToAnchorConstant::send(this, anchor.get(), constant);
}
Ref<NSLayoutConstraint> NSLayoutDimension::constraintEqualToConstant(CGFloat constant) {
    return ConstraintEqualToConstant::send(this, constant);
}

// Equality without a constant is equality with constant 0.
Ref<NSLayoutConstraint> NSLayoutAnchor::equalImpl(NSLayoutAnchor* anchor) {
    return equalConstantImpl(anchor, 0);
}

Ref<NSLayoutConstraint> NSLayoutAnchor::equalConstantImpl(NSLayoutAnchor* anchor,
                                                          CGFloat constant) {
    if (!anchor) {
        objc::fatal("constraintEqualToAnchor: needs an anchor");
    }
    const AnchorKind mine = kindOf(attribute_);
    const AnchorKind theirs = kindOf(anchor->attribute_);
    // Constraining a top anchor to a leading anchor, for example, aborts with "cannot constrain a
    // y-axis anchor to an x-axis anchor".
    if (mine != theirs) {
        objc::fatal(std::string("constraintEqualToAnchor: cannot constrain ") + nameOf(mine) +
                    " to " + nameOf(theirs));
    }
    // A view already released arrives as a null item; with a null second item, `between` clears
    // the second attribute.
    return NSLayoutConstraint::between(view_.lock().get(), attribute_, anchor->view_.lock().get(),
                                       anchor->attribute_, constant);
}

Ref<NSLayoutConstraint> NSLayoutDimension::equalToConstantImpl(CGFloat constant) {
    // With no second item and NotAnAttribute, the constraint reads "attribute == constant".
    return NSLayoutConstraint::between(view().get(), attribute(), nullptr,
                                       NSLayoutAttributeNotAnAttribute, constant);
}
