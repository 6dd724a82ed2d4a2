/*
 * A fixed-size on/off control: each public face sends its message, and the Impl methods keep the
 * value and two optional tints in fields. Both ways of framing it, init and setFrame:, keep the
 * given origin and replace the size with intrinsicSize. Setting the value goes through
 * setOn:animated:, which stores it and notes it in AnimationLog, inside an animation block when
 * animated. A tracked touch that ends inside flips the value and sends the value-changed actions
 * before UIControl's own end of tracking runs.
 */
#include "platform/uikit/UISwitch.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"

using lumin::uikit::AnimationLog;

LUMIN_IMPLEMENT_CLASS(UISwitch, InitWithFrame, SetFrame, SizeThatFits, IsOn, SetOn, SetOnAnimated,
                      OnTintColor, SetOnTintColor, ThumbTintColor, SetThumbTintColor, EndTracking)

namespace {

// How long the thumb takes to cross.
constexpr double flipDuration = 0.25;

} // namespace

Ref<UISwitch> UISwitch::create(CGRect frame) {
    // initWithFrame: returns an NSObject, hence the cast; any size given here ends up 51 × 31.
    return objc::cast<UISwitch>(objc::alloc<UISwitch>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

bool UISwitch::isOn() const {
    return IsOn::send(this);
}
void UISwitch::setOn(bool on) {
    SetOn::send(this, on);
}
void UISwitch::setOnAnimated(bool on, bool animated) {
    SetOnAnimated::send(this, on, animated);
}
Ref<UIColor> UISwitch::onTintColor() const {
    return OnTintColor::send(this);
}
void UISwitch::setOnTintColor(Borrowed<UIColor> color) {
    SetOnTintColor::send(this, color.get());
}
Ref<UIColor> UISwitch::thumbTintColor() const {
    return ThumbTintColor::send(this);
}
void UISwitch::setThumbTintColor(Borrowed<UIColor> color) {
    SetThumbTintColor::send(this, color.get());
}

Ref<UIColor> UISwitch::currentOnTintColor() const {
    Ref<UIColor> tint = onTintColor();
    // A null tint means none was set: green is reported here, while onTintColor itself still
    // answers none.
    return tint ? tint : UIColor::systemGreenColor();
}

Ref<UIColor> UISwitch::currentThumbTintColor() const {
    Ref<UIColor> tint = thumbTintColor();
    return tint ? tint : UIColor::whiteColor();
}

// ---- size ----------------------------------------------------------------------

Ref<NSObject> UISwitch::initWithFrameImpl(CGRect frame) {
    // Only the origin survives: a frame of {10, 20, 100, 100} becomes {10, 20, 51, 31}.
    return InitWithFrame::sendSuper(this, CGRect{frame.origin, intrinsicSize});
}

void UISwitch::setFrameImpl(CGRect frame) {
    SetFrame::sendSuper(this, CGRect{frame.origin, intrinsicSize});
}

// ---- value -----------------------------------------------------------------------

void UISwitch::setOnImpl(bool on) {
    setOnAnimated(on, false);
}

void UISwitch::setOnAnimatedImpl(bool on, bool animated) {
    const auto change = [this, on] {
        on_ = on;
        AnimationLog::main().noteChange(this, "on");
    };
    if (animated) {
        UIView::animateWithDuration(flipDuration, change);
    } else {
        change();
    }
}

void UISwitch::setOnTintColorImpl(UIColor* color) {
    onTintColor_ = Ref<UIColor>::retaining(color);
}

void UISwitch::setThumbTintColorImpl(UIColor* color) {
    thumbTintColor_ = Ref<UIColor>::retaining(color);
}

// ---- touches -----------------------------------------------------------------------

void UISwitch::endTrackingImpl(UITouch* touch, UIEvent* event) {
    if (isTouchInside()) {
        // Both the read and the flip go through their messages, and the flip is animated; the
        // actions follow it.
        setOnAnimated(!isOn(), true);
        sendActions(UIControlEventValueChanged, event);
    }
    EndTracking::sendSuper(this, touch, event);
}
