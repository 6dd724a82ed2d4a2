#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"

class UIView;
class UIWindow;

enum UITouchPhase : long {
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4,
};

// One finger on the screen, from the moment it lands until it lifts: its
// phase, the time of its latest change on the main loop's clock (seconds), its
// place in its window, and the view it landed on, which receives every later
// phase of it wherever the finger moves.
class UITouch : public NSObject {
    LUMIN_OBJECT(UITouch, NSObject)
public:
    UITouchPhase phase() const;
    double timestamp() const;
    // The touch's place in `view`'s coordinates; in the window's with none.
    CGPoint locationInView(Borrowed<UIView> view) const;
    Ref<UIView> view() const;
    Ref<UIWindow> window() const;

    // ---- set by the window that tracks the touch ----------------------------
    void update(UITouchPhase phase, CGPoint locationInWindow, double timestamp);
    void attach(Borrowed<UIWindow> window, Borrowed<UIView> view);

private:
    UITouchPhase phase_ = UITouchPhaseBegan;
    double timestamp_ = 0;
    CGPoint location_ = CGPointZero;
    WeakRef<UIWindow> window_;
    Ref<UIView> view_;

    UITouchPhase phaseImpl() const { return phase_; }
    double timestampImpl() const { return timestamp_; }
    CGPoint locationInViewImpl(UIView* view) const;
    Ref<UIView> viewImpl() const { return view_; }
    Ref<UIWindow> windowImpl() const { return window_.lock(); }

public:
    using Phase = objc::Message<"phase", &UITouch::phaseImpl>;
    using Timestamp = objc::Message<"timestamp", &UITouch::timestampImpl>;
    using LocationInView = objc::Message<"locationInView:", &UITouch::locationInViewImpl>;
    using View = objc::Message<"view", &UITouch::viewImpl>;
    using Window = objc::Message<"window", &UITouch::windowImpl>;
};
