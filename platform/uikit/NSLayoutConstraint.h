#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"

class NSArray;
class UIView;

// The edge, centre or length of a view that a constraint speaks of; the
// platform's values.
using NSLayoutAttribute = long;
inline constexpr NSLayoutAttribute NSLayoutAttributeNotAnAttribute = 0;
inline constexpr NSLayoutAttribute NSLayoutAttributeTop = 3;
inline constexpr NSLayoutAttribute NSLayoutAttributeBottom = 4;
inline constexpr NSLayoutAttribute NSLayoutAttributeLeading = 5;
inline constexpr NSLayoutAttribute NSLayoutAttributeTrailing = 6;
inline constexpr NSLayoutAttribute NSLayoutAttributeWidth = 7;
inline constexpr NSLayoutAttribute NSLayoutAttributeHeight = 8;
inline constexpr NSLayoutAttribute NSLayoutAttributeCenterX = 9;
inline constexpr NSLayoutAttribute NSLayoutAttributeCenterY = 10;

// An equality between two attributes of views, or between a length and a
// constant: firstItem.firstAttribute == secondItem.secondAttribute + constant
// (a constant length has no second item). Made by the anchors of a view
// (see `NSLayoutAnchor`), inactive until activated.
//
// Ownership. An active constraint is held by the views it involves; it holds
// them weakly, so a view that goes leaves it inert, and nothing cycles.
// Deactivating it lets the views go of it (in a batch, once the inactive
// make up half of a view's list, so that each costs constant time).
//
// Which view it places. The view whose frame it sets is the first item,
// unless the first item translates its autoresizing mask into constraints
// (or contains the second) while the second does not; then the second. A
// constraint on a view that translates its mask sets nothing, but a length
// it gives is that view's own size where a stack view arranges it.
//
// Layout. Activating or deactivating a constraint, or changing its constant,
// asks the superviews of the views involved for layout; so does a change of
// the frame of a view a constraint involves. How the layout pass resolves
// constraints is told in `UIView.h`.
class NSLayoutConstraint : public NSObject {
    LUMIN_OBJECT(NSLayoutConstraint, NSObject)
public:
    // Made inactive, for the anchors; a none second item gives a constant
    // length. Not a platform message.
    static Ref<NSLayoutConstraint> between(UIView* first, NSLayoutAttribute firstAttribute,
                                           UIView* second, NSLayoutAttribute secondAttribute,
                                           CGFloat constant);

    Ref<UIView> firstItem() const;
    Ref<UIView> secondItem() const;
    NSLayoutAttribute firstAttribute() const;
    NSLayoutAttribute secondAttribute() const;
    CGFloat constant() const;
    void setConstant(CGFloat constant);
    bool isActive() const;
    void setActive(bool active);

    // Every constraint of the array (none for none) made active, or inactive.
    static void activateConstraints(Borrowed<NSArray> constraints);
    static void deactivateConstraints(Borrowed<NSArray> constraints);

    // ---- for the layout pass: C++ only --------------------------------------
    // The items, without a message.
    Ref<UIView> first() const { return first_.lock(); }
    Ref<UIView> second() const { return second_.lock(); }
    NSLayoutAttribute firstAttr() const { return firstAttribute_; }
    NSLayoutAttribute secondAttr() const { return secondAttribute_; }
    CGFloat value() const { return constant_; }
    bool active() const { return active_; }
    // The view the constraint places (see above); none when it places none,
    // is inactive or an item is gone.
    Ref<UIView> placedItem() const;
    // Says once on standard error that the constraint was left out, and why.
    void reportIgnored(const char* why);

private:
    WeakRef<UIView> first_;
    WeakRef<UIView> second_;
    NSLayoutAttribute firstAttribute_ = NSLayoutAttributeNotAnAttribute;
    NSLayoutAttribute secondAttribute_ = NSLayoutAttributeNotAnAttribute;
    CGFloat constant_ = 0;
    bool active_ = false;
    bool reported_ = false;
    // Whether the items' lists hold it (an inactive one may still be there).
    bool listedByFirst_ = false;
    bool listedBySecond_ = false;

    static void dropInactive(UIView& view);

    // Asks the views involved, and those that place them, for layout.
    void requestLayout() const;

    Ref<UIView> firstItemImpl() const { return first_.lock(); }
    Ref<UIView> secondItemImpl() const { return second_.lock(); }
    NSLayoutAttribute firstAttributeImpl() const { return firstAttribute_; }
    NSLayoutAttribute secondAttributeImpl() const { return secondAttribute_; }
    CGFloat constantImpl() const { return constant_; }
    void setConstantImpl(CGFloat constant);
    bool isActiveImpl() const { return active_; }
    void setActiveImpl(bool active);
    static void activateImpl(NSArray* constraints);
    static void deactivateImpl(NSArray* constraints);

public:
    // Its messages and named fields.
    using FirstItem = objc::Message<"firstItem", &NSLayoutConstraint::firstItemImpl>;
    using SecondItem = objc::Message<"secondItem", &NSLayoutConstraint::secondItemImpl>;
    using FirstAttribute = objc::Message<"firstAttribute", &NSLayoutConstraint::firstAttributeImpl>;
    using SecondAttribute =
        objc::Message<"secondAttribute", &NSLayoutConstraint::secondAttributeImpl>;
    using Constant = objc::Message<"constant", &NSLayoutConstraint::constantImpl>;
    using SetConstant = objc::Message<"setConstant:", &NSLayoutConstraint::setConstantImpl>;
    using IsActive = objc::Message<"isActive", &NSLayoutConstraint::isActiveImpl>;
    using SetActive = objc::Message<"setActive:", &NSLayoutConstraint::setActiveImpl>;
    using ActivateConstraints =
        objc::ClassMessage<"activateConstraints:", &NSLayoutConstraint::activateImpl>;
    using DeactivateConstraints =
        objc::ClassMessage<"deactivateConstraints:", &NSLayoutConstraint::deactivateImpl>;
};
