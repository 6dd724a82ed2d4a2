#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

class NSArray;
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
//
// Gestures. When a finger lands, the enabled gesture recognisers of the view
// it hit and of that view's ancestors, nearest first, follow it, and hear
// each phase before the view does (see `UIGestureRecognizer`). Once one of
// them begins or recognises with `cancelsTouchesInView`, the view is sent
// `touchesCancelled:withEvent:` and no more phases of that finger.
//
// Time. Before a phase is delivered, the main loop's clock
// (`lumin::uikit::InteractionClock`) is advanced to its timestamp, so what
// was due before it (a long press coming of age) happens first.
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

    // ---- for the recognisers of the finger ----------------------------------
    // No when another recogniser of the finger is under way and the two may
    // not work alongside each other.
    bool gestureRecognizerMayBegin(UIGestureRecognizer* recognizer);
    // Fails the others that may not work alongside it, and takes the finger
    // from the view if the recogniser cancels touches in it.
    void gestureRecognizerDidBegin(UIGestureRecognizer* recognizer);

private:
    Ref<UITouch> touch_; // main thread only
    // The finger the recognisers follow, until its last phase is delivered
    // (`touch_` lets go of it just before).
    Ref<UITouch> gestureTouch_;
    std::vector<Ref<UIGestureRecognizer>> recognizers_;
    bool viewHeardBegan_ = false;
    bool viewCancelled_ = false;
    Ref<UIViewController> rootViewController_;

    void deliverTouch(UITouchPhase phase, CGPoint location, double timestamp);
    void followWithRecognizers(UITouch* touch);
    void cancelTouchInView();
    static void deliverToView(UIView* view, NSArray* touches, UIEvent* event, UITouchPhase phase);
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
