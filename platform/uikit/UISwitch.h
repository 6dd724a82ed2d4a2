#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"

// An on/off switch of the platform's own size, 51 × 31 points: however it is
// made or framed, it keeps that size, at the origin it is given (a view made
// with `objc::make` has no size until it is framed or sized to fit).
//
// A tap (a touch that lifts inside it) turns it over, animated, and sends the
// value-changed actions before the touch-up ones; turning it from code
// (`setOn:`, `setOn:animated:`) sends nothing, as on the phone. An animated
// change is logged in `lumin::uikit::AnimationLog` as the property "on".
//
// Drawn as the phone draws it since iOS 13: a capsule track filled with the
// on tint when on and a light fill when off (darker in the dark style), and a
// round white thumb with a soft shadow, at the right when on and at the
// left when off, stretched towards the middle while a finger holds it.
class UISwitch : public UIControl {
    LUMIN_OBJECT(UISwitch, UIControl)
public:
    static constexpr CGSize intrinsicSize{51, 31};

    // Made with alloc and `initWithFrame:`.
    static Ref<UISwitch> create(CGRect frame = CGRectZero);

    bool isOn() const;
    void setOn(bool on);
    void setOnAnimated(bool on, bool animated);
    // None (the default) draws the system green.
    Ref<UIColor> onTintColor() const;
    void setOnTintColor(Borrowed<UIColor> color);
    // None (the default) draws a white thumb.
    Ref<UIColor> thumbTintColor() const;
    void setThumbTintColor(Borrowed<UIColor> color);

    // ---- C++ only ------------------------------------------------------------
    // The colours it is drawn with now: the tints, or the defaults for none.
    Ref<UIColor> currentOnTintColor() const;
    Ref<UIColor> currentThumbTintColor() const;

private:
    bool on_ = false;
    Ref<UIColor> onTintColor_;
    Ref<UIColor> thumbTintColor_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    void setFrameImpl(CGRect frame);
    CGSize sizeThatFitsImpl(CGSize) const { return intrinsicSize; }
    bool isOnImpl() const { return on_; }
    void setOnImpl(bool on);
    void setOnAnimatedImpl(bool on, bool animated);
    Ref<UIColor> onTintColorImpl() const { return onTintColor_; }
    void setOnTintColorImpl(UIColor* color);
    Ref<UIColor> thumbTintColorImpl() const { return thumbTintColor_; }
    void setThumbTintColorImpl(UIColor* color);
    void endTrackingImpl(UITouch* touch, UIEvent* event);

public:
    // Its messages and named fields.
    using InitWithFrame = objc::Override<UIView::InitWithFrame, &UISwitch::initWithFrameImpl>;
    using SetFrame = objc::Override<UIView::SetFrame, &UISwitch::setFrameImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UISwitch::sizeThatFitsImpl>;
    using IsOn = objc::Message<"isOn", &UISwitch::isOnImpl>;
    using SetOn = objc::Message<"setOn:", &UISwitch::setOnImpl>;
    using SetOnAnimated = objc::Message<"setOn:animated:", &UISwitch::setOnAnimatedImpl>;
    using OnTintColor = objc::Message<"onTintColor", &UISwitch::onTintColorImpl>;
    using SetOnTintColor = objc::Message<"setOnTintColor:", &UISwitch::setOnTintColorImpl>;
    using ThumbTintColor = objc::Message<"thumbTintColor", &UISwitch::thumbTintColorImpl>;
    using SetThumbTintColor = objc::Message<"setThumbTintColor:", &UISwitch::setThumbTintColorImpl>;
    using EndTracking = objc::Override<UIControl::EndTracking, &UISwitch::endTrackingImpl>;
};
