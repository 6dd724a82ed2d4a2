#include "platform/uikit/UISlider.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>

using lumin::uikit::AnimationLog;

LUMIN_IMPLEMENT_CLASS(UISlider, SizeThatFits, Value, SetValue, SetValueAnimated, MinimumValue,
                      SetMinimumValue, MaximumValue, SetMaximumValue, IsContinuous, SetContinuous,
                      MinimumTrackTintColor, SetMinimumTrackTintColor, MaximumTrackTintColor,
                      SetMaximumTrackTintColor, ThumbTintColor, SetThumbTintColor, BeginTracking,
                      ContinueTracking, EndTracking)

namespace {

// How long the thumb takes to slide to a value set with animation.
constexpr double slideDuration = 0.25;

} // namespace

Ref<UISlider> UISlider::create(CGRect frame) {
    return objc::cast<UISlider>(objc::alloc<UISlider>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

float UISlider::value() const {
    return Value::send(this);
}
void UISlider::setValue(float value) {
    SetValue::send(this, value);
}
void UISlider::setValueAnimated(float value, bool animated) {
    SetValueAnimated::send(this, value, animated);
}
float UISlider::minimumValue() const {
    return MinimumValue::send(this);
}
void UISlider::setMinimumValue(float value) {
    SetMinimumValue::send(this, value);
}
float UISlider::maximumValue() const {
    return MaximumValue::send(this);
}
void UISlider::setMaximumValue(float value) {
    SetMaximumValue::send(this, value);
}
bool UISlider::isContinuous() const {
    return IsContinuous::send(this);
}
void UISlider::setContinuous(bool continuous) {
    SetContinuous::send(this, continuous);
}
Ref<UIColor> UISlider::minimumTrackTintColor() const {
    return MinimumTrackTintColor::send(this);
}
void UISlider::setMinimumTrackTintColor(Borrowed<UIColor> color) {
    SetMinimumTrackTintColor::send(this, color.get());
}
Ref<UIColor> UISlider::maximumTrackTintColor() const {
    return MaximumTrackTintColor::send(this);
}
void UISlider::setMaximumTrackTintColor(Borrowed<UIColor> color) {
    SetMaximumTrackTintColor::send(this, color.get());
}
Ref<UIColor> UISlider::thumbTintColor() const {
    return ThumbTintColor::send(this);
}
void UISlider::setThumbTintColor(Borrowed<UIColor> color) {
    SetThumbTintColor::send(this, color.get());
}

Ref<UIColor> UISlider::currentMinimumTrackTintColor() const {
    Ref<UIColor> tint = minimumTrackTintColor();
    return tint ? tint : tintColor();
}

Ref<UIColor> UISlider::currentThumbTintColor() const {
    Ref<UIColor> tint = thumbTintColor();
    return tint ? tint : UIColor::whiteColor();
}

// ---- geometry ---------------------------------------------------------------------

CGFloat UISlider::fraction() const {
    const double low = minimumValue();
    const double high = maximumValue();
    if (!(high > low)) {
        return 0;
    }
    return std::clamp((value() - low) / (high - low), 0.0, 1.0);
}

CGFloat UISlider::thumbCentreX() const {
    const CGFloat width = bounds().size.width;
    const CGFloat travel = width - thumbDiameter;
    if (!(travel > 0)) {
        return width / 2; // too narrow for the thumb to move
    }
    return thumbDiameter / 2 + fraction() * travel;
}

float UISlider::valueAtX(CGFloat x) const {
    const CGFloat travel = bounds().size.width - thumbDiameter;
    const double low = minimumValue();
    const double high = maximumValue();
    if (!(travel > 0)) {
        return static_cast<float>(low);
    }
    const double along = std::clamp((x - thumbDiameter / 2) / travel, 0.0, 1.0);
    return static_cast<float>(low + along * (high - low));
}

CGSize UISlider::sizeThatFitsImpl(CGSize size) const {
    return CGSize{size.width, fittingHeight};
}

// ---- value ---------------------------------------------------------------------------

void UISlider::setValueImpl(float value) {
    setValueAnimated(value, false);
}

void UISlider::setValueAnimatedImpl(float value, bool animated) {
    if (std::isnan(value)) {
        return;
    }
    const auto change = [this, value] {
        value_ = std::clamp(value, minimum_, maximum_);
        AnimationLog::main().noteChange(this, "value");
    };
    if (animated) {
        UIView::animateWithDuration(slideDuration, change);
    } else {
        change();
    }
}

void UISlider::setMinimumValueImpl(float value) {
    if (std::isnan(value)) {
        return;
    }
    minimum_ = value;
    maximum_ = std::max(maximum_, value);
    value_ = std::clamp(value_, minimum_, maximum_);
}

void UISlider::setMaximumValueImpl(float value) {
    if (std::isnan(value)) {
        return;
    }
    maximum_ = value;
    minimum_ = std::min(minimum_, value);
    value_ = std::clamp(value_, minimum_, maximum_);
}

void UISlider::setMinimumTrackTintColorImpl(UIColor* color) {
    minimumTrackTintColor_ = Ref<UIColor>::retaining(color);
}

void UISlider::setMaximumTrackTintColorImpl(UIColor* color) {
    maximumTrackTintColor_ = Ref<UIColor>::retaining(color);
}

void UISlider::setThumbTintColorImpl(UIColor* color) {
    thumbTintColor_ = Ref<UIColor>::retaining(color);
}

// ---- touches -------------------------------------------------------------------------

bool UISlider::follow(UITouch* touch) {
    const float before = value();
    setValueAnimated(valueAtX(touch->locationInView(this).x), false);
    return value() != before;
}

bool UISlider::beginTrackingImpl(UITouch* touch, UIEvent* event) {
    if (follow(touch) && isContinuous()) {
        sendActions(UIControlEventValueChanged, event);
    }
    return true;
}

bool UISlider::continueTrackingImpl(UITouch* touch, UIEvent* event) {
    if (follow(touch) && isContinuous()) {
        sendActions(UIControlEventValueChanged, event);
    }
    return true;
}

void UISlider::endTrackingImpl(UITouch* touch, UIEvent* event) {
    follow(touch);
    sendActions(UIControlEventValueChanged, event);
    EndTracking::sendSuper(this, touch, event);
}
