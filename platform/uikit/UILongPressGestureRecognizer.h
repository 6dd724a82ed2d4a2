#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/uikit/InteractionClock.h"
#include "platform/uikit/UIGestureRecognizer.h"

#include <cstdint>

// A finger held still: continuous. When the finger lands, recognition is
// set for `minimumPressDuration` seconds later on the main loop's clock
// (`lumin::uikit::InteractionClock`). Before then, moving further than
// `allowableMovement` points from where it landed (with 0, moving at all),
// lifting it or its cancellation fails the press. At the time, the press
// begins; after that, a move changes it, lifting ends it and a cancellation
// cancels it. The pending recognition is called off when the press fails or
// is reset, so it never acts on a later press.
//
// Only one finger is followed on this platform: a press that asks for more
// (`numberOfTouchesRequired`) fails when its finger lands.
class UILongPressGestureRecognizer : public UIGestureRecognizer {
    LUMIN_OBJECT(UILongPressGestureRecognizer, UIGestureRecognizer)
public:
    // 0.5 s by default.
    double minimumPressDuration() const;
    void setMinimumPressDuration(double seconds);
    // 10 points by default.
    CGFloat allowableMovement() const;
    void setAllowableMovement(CGFloat points);
    // 1 by default.
    long numberOfTouchesRequired() const;
    void setNumberOfTouchesRequired(long touches);

private:
    double minimumPressDuration_ = 0.5;
    CGFloat allowableMovement_ = 10;
    long numberOfTouchesRequired_ = 1;
    CGPoint start_ = CGPointZero; // in the window
    lumin::uikit::InteractionClock::Timer recognition_;

    void comeOfAge();

    double minimumPressDurationImpl() const { return minimumPressDuration_; }
    void setMinimumPressDurationImpl(double seconds) { minimumPressDuration_ = seconds; }
    CGFloat allowableMovementImpl() const { return allowableMovement_; }
    void setAllowableMovementImpl(CGFloat points) { allowableMovement_ = points; }
    long numberOfTouchesRequiredImpl() const { return numberOfTouchesRequired_; }
    void setNumberOfTouchesRequiredImpl(long touches) { numberOfTouchesRequired_ = touches; }
    void touchesBeganImpl(NSArray* touches, UIEvent* event);
    void touchesMovedImpl(NSArray* touches, UIEvent* event);
    void touchesEndedImpl(NSArray* touches, UIEvent* event);
    void touchesCancelledImpl(NSArray* touches, UIEvent* event);
    void setStateImpl(UIGestureRecognizerState state);
    void resetImpl();

public:
    // Its messages and named fields.
    using MinimumPressDuration =
        objc::Message<"minimumPressDuration",
                      &UILongPressGestureRecognizer::minimumPressDurationImpl>;
    using SetMinimumPressDuration =
        objc::Message<"setMinimumPressDuration:",
                      &UILongPressGestureRecognizer::setMinimumPressDurationImpl>;
    using AllowableMovement =
        objc::Message<"allowableMovement", &UILongPressGestureRecognizer::allowableMovementImpl>;
    using SetAllowableMovement =
        objc::Message<"setAllowableMovement:",
                      &UILongPressGestureRecognizer::setAllowableMovementImpl>;
    using NumberOfTouchesRequired =
        objc::Message<"numberOfTouchesRequired",
                      &UILongPressGestureRecognizer::numberOfTouchesRequiredImpl>;
    using SetNumberOfTouchesRequired =
        objc::Message<"setNumberOfTouchesRequired:",
                      &UILongPressGestureRecognizer::setNumberOfTouchesRequiredImpl>;
    using TouchesBegan = objc::Override<UIGestureRecognizer::TouchesBegan,
                                        &UILongPressGestureRecognizer::touchesBeganImpl>;
    using TouchesMoved = objc::Override<UIGestureRecognizer::TouchesMoved,
                                        &UILongPressGestureRecognizer::touchesMovedImpl>;
    using TouchesEnded = objc::Override<UIGestureRecognizer::TouchesEnded,
                                        &UILongPressGestureRecognizer::touchesEndedImpl>;
    using TouchesCancelled = objc::Override<UIGestureRecognizer::TouchesCancelled,
                                            &UILongPressGestureRecognizer::touchesCancelledImpl>;
    using SetState =
        objc::Override<UIGestureRecognizer::SetState, &UILongPressGestureRecognizer::setStateImpl>;
    using Reset =
        objc::Override<UIGestureRecognizer::Reset, &UILongPressGestureRecognizer::resetImpl>;
};
