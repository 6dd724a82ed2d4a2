/*
 * Implements the touch and its event: each accessor sends its message, answered by an Impl that
 * reads fields the tracking window sets with attach and update. The location is stored in window
 * coordinates and converted on request by walking up from the view asked for.
 */
#include "platform/uikit/UITouch.h"

#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

LUMIN_IMPLEMENT_CLASS(UITouch, Phase, Timestamp, LocationInView, View, Window)
LUMIN_IMPLEMENT_CLASS(UIEvent, AllTouches, Timestamp)

UITouchPhase UITouch::phase() const {
    return Phase::send(this);
}
double UITouch::timestamp() const {
    return Timestamp::send(this);
}
CGPoint UITouch::locationInView(Borrowed<UIView> view) const {
    return LocationInView::send(this, view.get());
}
Ref<UIView> UITouch::view() const {
    return View::send(this);
}
Ref<UIWindow> UITouch::window() const {
    return Window::send(this);
}

void UITouch::update(UITouchPhase phase, CGPoint locationInWindow, double timestamp) {
    phase_ = phase;
    location_ = locationInWindow;
    timestamp_ = timestamp;
}

void UITouch::attach(Borrowed<UIWindow> window, Borrowed<UIView> view) {
    window_ = window.get();
    // The window is held weakly and the view strongly, so the touch keeps its view alive but not
    // its window.
    view_ = Ref<UIView>::retaining(view.get());
}

CGPoint UITouch::locationInViewImpl(UIView* view) const {
    CGPoint point = location_;
    Ref<UIWindow> window = window_.lock();
    if (!view || view == window.get()) {
        return point;
    }
    // From the window down: subtract the origin of every view on the way.
    for (Ref<UIView> v = Ref<UIView>::retaining(view); v && v.get() != window.get();
         v = v->superview()) {
        // Only frame origins count: a view at (10, 20) in a container at (5, 5) in the window
        // turns a touch at (100, 100) into (85, 75). With no window, the walk runs to the root.
        const CGPoint origin = v->frame().origin;
        point.x -= origin.x;
        point.y -= origin.y;
    }
    return point;
}

Ref<UIEvent> UIEvent::withTouch(Borrowed<UITouch> touch, double timestamp) {
    Ref<UIEvent> event = objc::make<UIEvent>();
    event->touches_ = NSArray::from({Ref<NSObject>::retaining(touch.get())});
    event->timestamp_ = timestamp;
    return event;
}

Ref<NSArray> UIEvent::allTouches() const {
    return AllTouches::send(this);
}
double UIEvent::timestamp() const {
    return Timestamp::send(this);
}
