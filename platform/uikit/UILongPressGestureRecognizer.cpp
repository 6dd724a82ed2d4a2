#include "platform/uikit/UILongPressGestureRecognizer.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>

using lumin::uikit::InteractionClock;

LUMIN_IMPLEMENT_CLASS(UILongPressGestureRecognizer, MinimumPressDuration, SetMinimumPressDuration,
                      AllowableMovement, SetAllowableMovement, NumberOfTouchesRequired,
                      SetNumberOfTouchesRequired, TouchesBegan, TouchesMoved, TouchesEnded,
                      TouchesCancelled, SetState, Reset)

namespace {

CGPoint windowLocationOf(NSArray* touches) {
    const Ref<UITouch> touch = objc::cast<UITouch>(Ref<NSArray>::retaining(touches)->firstObject());
    return touch ? touch->locationInView(nullptr) : CGPointZero;
}

bool isUnderWay(UIGestureRecognizerState state) {
    return state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged;
}

} // namespace

// ---- faces -------------------------------------------------------------------

double UILongPressGestureRecognizer::minimumPressDuration() const {
    return MinimumPressDuration::send(this);
}
void UILongPressGestureRecognizer::setMinimumPressDuration(double seconds) {
    SetMinimumPressDuration::send(this, seconds);
}
CGFloat UILongPressGestureRecognizer::allowableMovement() const {
    return AllowableMovement::send(this);
}
void UILongPressGestureRecognizer::setAllowableMovement(CGFloat points) {
    SetAllowableMovement::send(this, points);
}
long UILongPressGestureRecognizer::numberOfTouchesRequired() const {
    return NumberOfTouchesRequired::send(this);
}
void UILongPressGestureRecognizer::setNumberOfTouchesRequired(long touches) {
    SetNumberOfTouchesRequired::send(this, touches);
}

// ---- the press ---------------------------------------------------------------

void UILongPressGestureRecognizer::touchesBeganImpl(NSArray* touches, UIEvent*) {
    if (numberOfTouchesRequired() != 1) {
        setState(UIGestureRecognizerStateFailed);
        return;
    }
    start_ = windowLocationOf(touches);
    // The window has brought the clock to the finger's timestamp; the clock
    // rather than the timestamp, which a host may send from a time already past.
    InteractionClock& clock = InteractionClock::main();
    const WeakRef<UILongPressGestureRecognizer> weak(this);
    recognition_ = clock.schedule(clock.now() + minimumPressDuration(), [weak] {
        if (const Ref<UILongPressGestureRecognizer> press = weak.lock()) {
            press->comeOfAge();
        }
    });
}

void UILongPressGestureRecognizer::comeOfAge() {
    if (state() == UIGestureRecognizerStatePossible && isFollowing()) {
        setState(UIGestureRecognizerStateBegan);
    }
}

void UILongPressGestureRecognizer::touchesMovedImpl(NSArray* touches, UIEvent*) {
    const UIGestureRecognizerState current = state();
    if (isUnderWay(current)) {
        setState(UIGestureRecognizerStateChanged);
        return;
    }
    if (current != UIGestureRecognizerStatePossible) {
        return;
    }
    const CGPoint at = windowLocationOf(touches);
    if (std::hypot(at.x - start_.x, at.y - start_.y) > allowableMovement()) {
        setState(UIGestureRecognizerStateFailed);
    }
}

void UILongPressGestureRecognizer::touchesEndedImpl(NSArray*, UIEvent*) {
    setState(isUnderWay(state()) ? UIGestureRecognizerStateEnded : UIGestureRecognizerStateFailed);
}

void UILongPressGestureRecognizer::touchesCancelledImpl(NSArray*, UIEvent*) {
    setState(isUnderWay(state()) ? UIGestureRecognizerStateCancelled
                                 : UIGestureRecognizerStateFailed);
}

void UILongPressGestureRecognizer::setStateImpl(UIGestureRecognizerState state) {
    SetState::sendSuper(this, state);
    if (this->state() != UIGestureRecognizerStatePossible) {
        // Begun, failed or finished: the recognition set for this press is done with.
        recognition_.cancel();
    }
}

void UILongPressGestureRecognizer::resetImpl() {
    recognition_.cancel();
    start_ = CGPointZero;
    Reset::sendSuper(this);
}
