#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"

// A thumb on a horizontal track that picks a value between a minimum and a
// maximum (0 and 1 by default).
//
// Value. The value always lies between the bounds: a value set outside them
// is clamped, and moving a bound past the value takes the value with it. A
// bound moved past the other bound takes that one along too. A value that is
// not a number is ignored. Setting it from code sends no actions; an animated
// change is logged in `lumin::uikit::AnimationLog` as the property "value".
//
// Touches. A finger that lands anywhere on the slider takes the thumb to it
// and drags it, wherever it goes, until it lifts: the thumb's centre follows
// the finger's x between one thumb radius from either end, which map to the
// minimum and the maximum. A continuous slider (the default) sends its
// value-changed actions on every move that changes the value; every slider
// sends them once more when the finger lifts.
//
// Drawn as the phone draws it since iOS 13: a thin rounded track, the part
// left of the thumb in the minimum track tint (the view's tint when none),
// the rest in the maximum track tint (a light fill when none, darker in the
// dark style), and a round white thumb with a soft shadow.
class UISlider : public UIControl {
    LUMIN_OBJECT(UISlider, UIControl)
public:
    // The thumb's diameter, and the height the slider fits in.
    static constexpr CGFloat thumbDiameter = 28;
    static constexpr CGFloat fittingHeight = 31;

    // Made with alloc and `initWithFrame:`.
    static Ref<UISlider> create(CGRect frame = CGRectZero);

    float value() const;
    void setValue(float value);
    void setValueAnimated(float value, bool animated);
    float minimumValue() const;
    void setMinimumValue(float value);
    float maximumValue() const;
    void setMaximumValue(float value);
    bool isContinuous() const;
    void setContinuous(bool continuous);
    // None (the default) follows the view's tint.
    Ref<UIColor> minimumTrackTintColor() const;
    void setMinimumTrackTintColor(Borrowed<UIColor> color);
    // None (the default) draws the light fill.
    Ref<UIColor> maximumTrackTintColor() const;
    void setMaximumTrackTintColor(Borrowed<UIColor> color);
    // None (the default) draws a white thumb.
    Ref<UIColor> thumbTintColor() const;
    void setThumbTintColor(Borrowed<UIColor> color);

    // ---- C++ only ------------------------------------------------------------
    // The colours it is drawn with now; none for the maximum track's default,
    // which depends on the interface style.
    Ref<UIColor> currentMinimumTrackTintColor() const;
    Ref<UIColor> currentThumbTintColor() const;
    // How far along the track the value lies, from 0 at the minimum to 1 at
    // the maximum (0 when the bounds are equal).
    CGFloat fraction() const;
    // The x of the thumb's centre in the bounds, and the value a finger at
    // x (in the bounds) picks.
    CGFloat thumbCentreX() const;
    float valueAtX(CGFloat x) const;

private:
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    bool continuous_ = true;
    Ref<UIColor> minimumTrackTintColor_;
    Ref<UIColor> maximumTrackTintColor_;
    Ref<UIColor> thumbTintColor_;

    // Takes the thumb to the finger; answers whether the value changed.
    bool follow(UITouch* touch);

    CGSize sizeThatFitsImpl(CGSize size) const;
    float valueImpl() const { return value_; }
    void setValueImpl(float value);
    void setValueAnimatedImpl(float value, bool animated);
    float minimumValueImpl() const { return minimum_; }
    void setMinimumValueImpl(float value);
    float maximumValueImpl() const { return maximum_; }
    void setMaximumValueImpl(float value);
    bool isContinuousImpl() const { return continuous_; }
    void setContinuousImpl(bool continuous) { continuous_ = continuous; }
    Ref<UIColor> minimumTrackTintColorImpl() const { return minimumTrackTintColor_; }
    void setMinimumTrackTintColorImpl(UIColor* color);
    Ref<UIColor> maximumTrackTintColorImpl() const { return maximumTrackTintColor_; }
    void setMaximumTrackTintColorImpl(UIColor* color);
    Ref<UIColor> thumbTintColorImpl() const { return thumbTintColor_; }
    void setThumbTintColorImpl(UIColor* color);
    bool beginTrackingImpl(UITouch* touch, UIEvent* event);
    bool continueTrackingImpl(UITouch* touch, UIEvent* event);
    void endTrackingImpl(UITouch* touch, UIEvent* event);

public:
    // Its messages and named fields.
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UISlider::sizeThatFitsImpl>;
    using Value = objc::Message<"value", &UISlider::valueImpl>;
    using SetValue = objc::Message<"setValue:", &UISlider::setValueImpl>;
    using SetValueAnimated = objc::Message<"setValue:animated:", &UISlider::setValueAnimatedImpl>;
    using MinimumValue = objc::Message<"minimumValue", &UISlider::minimumValueImpl>;
    using SetMinimumValue = objc::Message<"setMinimumValue:", &UISlider::setMinimumValueImpl>;
    using MaximumValue = objc::Message<"maximumValue", &UISlider::maximumValueImpl>;
    using SetMaximumValue = objc::Message<"setMaximumValue:", &UISlider::setMaximumValueImpl>;
    using IsContinuous = objc::Message<"isContinuous", &UISlider::isContinuousImpl>;
    using SetContinuous = objc::Message<"setContinuous:", &UISlider::setContinuousImpl>;
    using MinimumTrackTintColor =
        objc::Message<"minimumTrackTintColor", &UISlider::minimumTrackTintColorImpl>;
    using SetMinimumTrackTintColor =
        objc::Message<"setMinimumTrackTintColor:", &UISlider::setMinimumTrackTintColorImpl>;
    using MaximumTrackTintColor =
        objc::Message<"maximumTrackTintColor", &UISlider::maximumTrackTintColorImpl>;
    using SetMaximumTrackTintColor =
        objc::Message<"setMaximumTrackTintColor:", &UISlider::setMaximumTrackTintColorImpl>;
    using ThumbTintColor = objc::Message<"thumbTintColor", &UISlider::thumbTintColorImpl>;
    using SetThumbTintColor = objc::Message<"setThumbTintColor:", &UISlider::setThumbTintColorImpl>;
    using BeginTracking = objc::Override<UIControl::BeginTracking, &UISlider::beginTrackingImpl>;
    using ContinueTracking =
        objc::Override<UIControl::ContinueTracking, &UISlider::continueTrackingImpl>;
    using EndTracking = objc::Override<UIControl::EndTracking, &UISlider::endTrackingImpl>;
};
