#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

class UIEvent;
class UIViewController;

// The root of a view tree on the screen. A window joins the main screen when
// it is made on the main thread (the screen holds it weakly), and follows the
// display's interface style with everything in it.
//
// Touches enter here: the host hands a finger's phases to `sendTouch`, from
// any thread, and they are delivered in order on the main loop. A touch that
// begins is hit-tested down the tree (`hitTest:withEvent:`) and belongs to the
// view it landed on until it ends or is cancelled; `sendEvent:` hands each
// phase to that view's `touchesBegan:withEvent:`, `touchesMoved:withEvent:`,
// `touchesEnded:withEvent:` or `touchesCancelled:withEvent:`, which a view
// that does not handle them passes up the responder chain. One finger at a
// time: a touch that begins while another is down cancels the earlier one.
class UIWindow : public UIView {
    LUMIN_OBJECT(UIWindow, UIView)
public:
    UIWindow();

    // The host's finger, at `location` in the window's coordinates, at
    // `timestamp` seconds on the main loop's clock. Safe from any thread.
    void sendTouch(UITouchPhase phase, CGPoint location, double timestamp);

    void sendEvent(Borrowed<UIEvent> event);

    // The controller whose view fills the window; setting one shows its view
    // (and tells it it appeared) in place of the last one's.
    Ref<UIViewController> rootViewController() const;
    void setRootViewController(Borrowed<UIViewController> controller);

    // ---- for the screen ---------------------------------------------------
    void displayStyleDidChange();

private:
    Ref<UITouch> touch_; // main thread only
    Ref<UIViewController> rootViewController_;

    void deliverTouch(UITouchPhase phase, CGPoint location, double timestamp);
    void sendEventImpl(UIEvent* event);
    Ref<UIViewController> rootViewControllerImpl() const;
    void setRootViewControllerImpl(UIViewController* controller);

public:
    using SendEvent = objc::Message<"sendEvent:", &UIWindow::sendEventImpl>;
    using RootViewController =
        objc::Message<"rootViewController", &UIWindow::rootViewControllerImpl>;
    using SetRootViewController =
        objc::Message<"setRootViewController:", &UIWindow::setRootViewControllerImpl>;
};
