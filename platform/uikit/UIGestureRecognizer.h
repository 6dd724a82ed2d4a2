#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"

#include <vector>

class NSArray;
class UIEvent;
class UITouch;
class UIView;
class UIWindow;

enum UIGestureRecognizerState : long {
    UIGestureRecognizerStatePossible = 0,
    UIGestureRecognizerStateBegan = 1,
    UIGestureRecognizerStateChanged = 2,
    UIGestureRecognizerStateEnded = 3,
    UIGestureRecognizerStateCancelled = 4,
    UIGestureRecognizerStateFailed = 5,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

// Turns the touches of a view into a gesture, and the gesture into actions.
//
// A view owns its recognisers (`addGestureRecognizer:`); a recogniser's view
// is a weak back-reference. When a finger lands, the enabled recognisers of
// the view it hit and of that view's ancestors, nearest first, follow it:
// the window hands each phase to them (`touchesBegan:withEvent:` and the
// rest, where a subclass does its work) before the view hears it. A
// recogniser that fails hears no more of that finger.
//
// States. A subclass moves the state with `setState:` from Possible to
// Began, then Changed, then Ended or Cancelled (a continuous gesture), or
// from Possible to Recognized (a discrete one), or to Failed. Before leaving
// Possible for Began or Recognized the delegate is asked
// `gestureRecognizerShouldBegin:`; no, or another recogniser of the finger
// already under way that may not work alongside this one, fails it instead.
// Once it has begun, the other recognisers of the finger that are still
// possible fail unless either's delegate answers yes to
// `gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:`,
// and with `cancelsTouchesInView` (yes by default) the view is sent
// `touchesCancelled:withEvent:` and hears nothing more of the finger. Once the
// finger is gone, a recogniser in a final state is sent `reset` and is
// possible again (one still possible then fails first; one still under way
// is cancelled).
//
// Target-action. Targets are kept weakly, in the order they were added; the
// same pair added again is kept once. Each target is sent its action on
// Began, Changed, Ended (Recognized) and Cancelled, never on Failed, with the
// recogniser as the argument (an action of no argument is sent bare). A
// target that does not answer its action is skipped, with a warning the
// first time.
//
// The delegate is kept weakly and asked by selector, so any object will do:
//   gestureRecognizerShouldBegin:             bool(UIGestureRecognizer*)    default yes
//   gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:
//                                             bool(UIGestureRecognizer*, UIGestureRecognizer*)
//                                                                           default no
//
// Disabling a recogniser cancels a gesture under way, fails one that is
// still possible, and keeps it out of later fingers.
class UIGestureRecognizer : public NSObject {
    LUMIN_OBJECT(UIGestureRecognizer, NSObject)
public:
    // Made with `objc::make` (no target) or alloc and `initWithTarget:action:`.
    Ref<NSObject> initWithTargetAction(Borrowed<NSObject> target, SEL action);
    void addTarget(Borrowed<NSObject> target, SEL action);
    // A none action removes every action of the target.
    void removeTarget(Borrowed<NSObject> target, SEL action);

    UIGestureRecognizerState state() const;
    // For subclasses: moves the state as described above, sending the
    // actions that go with it.
    void setState(UIGestureRecognizerState state);

    Ref<UIView> view() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    Ref<NSObject> delegate() const;
    void setDelegate(Borrowed<NSObject> delegate);
    bool cancelsTouchesInView() const;
    void setCancelsTouchesInView(bool cancels);

    // Where the finger is (or last was) in `view`'s coordinates; in the
    // window's with none; zero before any finger.
    CGPoint locationInView(Borrowed<UIView> view) const;
    long numberOfTouches() const;

    // Where subclasses follow the finger; the base does nothing.
    void touchesBegan(Borrowed<NSArray> touches, Borrowed<UIEvent> event);
    void touchesMoved(Borrowed<NSArray> touches, Borrowed<UIEvent> event);
    void touchesEnded(Borrowed<NSArray> touches, Borrowed<UIEvent> event);
    void touchesCancelled(Borrowed<NSArray> touches, Borrowed<UIEvent> event);
    // Sent once the finger is gone, before the state returns to Possible:
    // where a subclass forgets the gesture. The base does nothing.
    void reset();

    // ---- for the view and the window ----------------------------------------
    void attachToView(UIView* view);
    // The finger this recogniser follows from now on.
    void followTouch(Borrowed<UITouch> touch);
    // Whether the recogniser still hears the finger (it has not failed or
    // finished, and is enabled).
    bool isFollowing() const;
    // The finger is gone: settles the state and resets.
    void touchSequenceDidEnd();
    // Whether either delegate lets the two work alongside each other.
    bool mayRecognizeAlongside(UIGestureRecognizer* other);

private:
    struct TargetAction {
        WeakRef<NSObject> target;
        SEL action;
        bool warned = false; // the target did not answer the action
    };

    std::vector<TargetAction> targetActions_;
    UIGestureRecognizerState state_ = UIGestureRecognizerStatePossible;
    WeakRef<UIView> view_;
    WeakRef<NSObject> delegate_;
    // The latest finger, a UITouch: held by the root type, so that making a
    // recogniser (a none one too) does not need the finger's type. Once the
    // finger has lifted, a copy that keeps only its place: the touch itself
    // holds the view it landed on, which owns this recogniser.
    Ref<NSObject> touch_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool fingerDown_ = false;

    void sendActions();
    Ref<UITouch> touch() const;
    Ref<UIWindow> windowOfTouch() const;

    Ref<NSObject> initWithTargetActionImpl(NSObject* target, SEL action);
    void addTargetImpl(NSObject* target, SEL action);
    void removeTargetImpl(NSObject* target, SEL action);
    UIGestureRecognizerState stateImpl() const { return state_; }
    void setStateImpl(UIGestureRecognizerState state);
    Ref<UIView> viewImpl() const;
    bool isEnabledImpl() const { return enabled_; }
    void setEnabledImpl(bool enabled);
    Ref<NSObject> delegateImpl() const { return delegate_.lock(); }
    void setDelegateImpl(NSObject* delegate) { delegate_ = delegate; }
    bool cancelsTouchesInViewImpl() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInViewImpl(bool cancels) { cancelsTouchesInView_ = cancels; }
    CGPoint locationInViewImpl(UIView* view) const;
    long numberOfTouchesImpl() const { return fingerDown_ ? 1 : 0; }
    void touchesImpl(NSArray*, UIEvent*) {}
    void resetImpl() {}

public:
    // Its messages and named fields.
    using InitWithTargetAction =
        objc::Message<"initWithTarget:action:", &UIGestureRecognizer::initWithTargetActionImpl>;
    using AddTarget = objc::Message<"addTarget:action:", &UIGestureRecognizer::addTargetImpl>;
    using RemoveTarget =
        objc::Message<"removeTarget:action:", &UIGestureRecognizer::removeTargetImpl>;
    using State = objc::Message<"state", &UIGestureRecognizer::stateImpl>;
    using SetState = objc::Message<"setState:", &UIGestureRecognizer::setStateImpl>;
    using View = objc::Message<"view", &UIGestureRecognizer::viewImpl>;
    using IsEnabled = objc::Message<"isEnabled", &UIGestureRecognizer::isEnabledImpl>;
    using SetEnabled = objc::Message<"setEnabled:", &UIGestureRecognizer::setEnabledImpl>;
    using Delegate = objc::Message<"delegate", &UIGestureRecognizer::delegateImpl>;
    using SetDelegate = objc::Message<"setDelegate:", &UIGestureRecognizer::setDelegateImpl>;
    using CancelsTouchesInView =
        objc::Message<"cancelsTouchesInView", &UIGestureRecognizer::cancelsTouchesInViewImpl>;
    using SetCancelsTouchesInView =
        objc::Message<"setCancelsTouchesInView:",
                      &UIGestureRecognizer::setCancelsTouchesInViewImpl>;
    using LocationInView =
        objc::Message<"locationInView:", &UIGestureRecognizer::locationInViewImpl>;
    using NumberOfTouches =
        objc::Message<"numberOfTouches", &UIGestureRecognizer::numberOfTouchesImpl>;
    using TouchesBegan =
        objc::Message<"touchesBegan:withEvent:", &UIGestureRecognizer::touchesImpl>;
    using TouchesMoved =
        objc::Message<"touchesMoved:withEvent:", &UIGestureRecognizer::touchesImpl>;
    using TouchesEnded =
        objc::Message<"touchesEnded:withEvent:", &UIGestureRecognizer::touchesImpl>;
    using TouchesCancelled =
        objc::Message<"touchesCancelled:withEvent:", &UIGestureRecognizer::touchesImpl>;
    using Reset = objc::Message<"reset", &UIGestureRecognizer::resetImpl>;
};
