#include "platform/uikit/UIWindow.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/InteractionClock.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(UIWindow, SendEvent, RootViewController, SetRootViewController)

UIWindow::UIWindow() {
    UIScreen::shared().addWindow(this);
}

void UIWindow::sendTouch(UITouchPhase phase, CGPoint location, double timestamp) {
    WeakRef<UIWindow> window(this);
    dispatch_async(dispatch_get_main_queue(), [window, phase, location, timestamp] {
        if (Ref<UIWindow> strong = window.lock()) {
            strong->deliverTouch(phase, location, timestamp);
        }
    });
}

void UIWindow::sendEvent(Borrowed<UIEvent> event) {
    SendEvent::send(this, event.get());
}

void UIWindow::displayStyleDidChange() {
    updateTraitCollection();
}

void UIWindow::deliverTouch(UITouchPhase phase, CGPoint location, double timestamp) {
    lumin::uikit::InteractionClock::main().advanceTo(timestamp);
    if (phase == UITouchPhaseBegan) {
        if (touch_) {
            deliverTouch(UITouchPhaseCancelled, touch_->locationInView(nullptr), timestamp);
        }
        Ref<UIView> hit = hitTest(location, nullptr);
        if (!hit) {
            return; // outside the window: nobody hears this finger
        }
        touch_ = objc::make<UITouch>();
        touch_->attach(this, hit);
        followWithRecognizers(touch_.get());
    }
    if (!touch_) {
        return; // a finger that never landed in the window
    }
    const Ref<UITouch> touch = touch_;
    touch->update(phase, location, timestamp);
    if (phase == UITouchPhaseEnded || phase == UITouchPhaseCancelled) {
        touch_ = nullptr;
    }
    sendEvent(UIEvent::withTouch(touch, timestamp));
}

void UIWindow::sendEventImpl(UIEvent* event) {
    if (!event) {
        return;
    }
    const Ref<NSArray> touches = event->allTouches();
    const Ref<UITouch> touch = objc::cast<UITouch>(touches->firstObject());
    const Ref<UIView> view = touch->view();
    const UITouchPhase phase = touch->phase();
    const bool followed = touch == gestureTouch_;
    if (followed) {
        // A copy: a recogniser may fail others, or end the finger's gestures.
        const std::vector<Ref<UIGestureRecognizer>> recognizers = recognizers_;
        for (const Ref<UIGestureRecognizer>& recognizer : recognizers) {
            if (!recognizer->isFollowing()) {
                continue;
            }
            switch (phase) {
            case UITouchPhaseBegan:
                recognizer->touchesBegan(touches, event);
                break;
            case UITouchPhaseMoved:
            case UITouchPhaseStationary:
                recognizer->touchesMoved(touches, event);
                break;
            case UITouchPhaseEnded:
                recognizer->touchesEnded(touches, event);
                break;
            case UITouchPhaseCancelled:
                recognizer->touchesCancelled(touches, event);
                break;
            }
        }
    }
    if (!followed || !viewCancelled_) {
        deliverToView(view.get(), touches.get(), event, phase);
        if (followed && phase == UITouchPhaseBegan) {
            viewHeardBegan_ = true;
        }
    }
    if (followed && (phase == UITouchPhaseEnded || phase == UITouchPhaseCancelled)) {
        const std::vector<Ref<UIGestureRecognizer>> recognizers = std::move(recognizers_);
        recognizers_.clear();
        gestureTouch_ = nullptr;
        for (const Ref<UIGestureRecognizer>& recognizer : recognizers) {
            recognizer->touchSequenceDidEnd();
        }
    }
}

void UIWindow::deliverToView(UIView* view, NSArray* touches, UIEvent* event, UITouchPhase phase) {
    switch (phase) {
    case UITouchPhaseBegan:
        view->touchesBegan(touches, event);
        break;
    case UITouchPhaseMoved:
    case UITouchPhaseStationary:
        view->touchesMoved(touches, event);
        break;
    case UITouchPhaseEnded:
        view->touchesEnded(touches, event);
        break;
    case UITouchPhaseCancelled:
        view->touchesCancelled(touches, event);
        break;
    }
}

Ref<UIViewController> UIWindow::rootViewController() const {
    return RootViewController::send(this);
}
void UIWindow::setRootViewController(Borrowed<UIViewController> controller) {
    SetRootViewController::send(this, controller.get());
}

Ref<UIViewController> UIWindow::rootViewControllerImpl() const {
    return rootViewController_;
}

void UIWindow::setRootViewControllerImpl(UIViewController* controller) {
    Ref<UIViewController> outgoing = std::move(rootViewController_);
    rootViewController_ = Ref<UIViewController>::retaining(controller);
    if (outgoing) {
        outgoing->beginAppearanceTransition(false, false);
        outgoing->view()->removeFromSuperview();
        outgoing->endAppearanceTransition();
    }
    if (controller) {
        controller->beginAppearanceTransition(true, false);
        Ref<UIView> view = controller->view();
        view->setFrame(bounds());
        addSubview(view);
        controller->endAppearanceTransition();
    }
}

// ---- gestures ----------------------------------------------------------------------------

void UIWindow::followWithRecognizers(UITouch* touch) {
    // The previous finger was cancelled before this one landed, which ended
    // its gestures; whatever is left belongs to a finger that missed the
    // window's delivery (sendEvent: from elsewhere) and is let go.
    const std::vector<Ref<UIGestureRecognizer>> stale = std::move(recognizers_);
    recognizers_.clear();
    for (const Ref<UIGestureRecognizer>& recognizer : stale) {
        recognizer->touchSequenceDidEnd();
    }
    gestureTouch_ = Ref<UITouch>::retaining(touch);
    viewHeardBegan_ = false;
    viewCancelled_ = false;
    for (Ref<UIView> view = touch->view(); view; view = view->superview()) {
        const Ref<NSArray> attached = view->gestureRecognizers();
        if (!attached) {
            continue;
        }
        for (const Ref<NSObject>& object : attached->objects()) {
            const Ref<UIGestureRecognizer> recognizer = objc::cast<UIGestureRecognizer>(object);
            if (recognizer && recognizer->isEnabled()) {
                recognizer->followTouch(touch);
                recognizers_.push_back(recognizer);
            }
        }
    }
}

bool UIWindow::gestureRecognizerMayBegin(UIGestureRecognizer* recognizer) {
    for (const Ref<UIGestureRecognizer>& other : recognizers_) {
        const UIGestureRecognizerState state = other->state();
        const bool underWay =
            state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged;
        if (other.get() != recognizer && underWay && other->isFollowing() &&
            !recognizer->mayRecognizeAlongside(other.get())) {
            return false;
        }
    }
    return true;
}

void UIWindow::gestureRecognizerDidBegin(UIGestureRecognizer* recognizer) {
    const Ref<UIWindow> self = Ref<UIWindow>::retaining(this);
    const std::vector<Ref<UIGestureRecognizer>> recognizers = recognizers_;
    for (const Ref<UIGestureRecognizer>& other : recognizers) {
        if (other.get() != recognizer && other->isFollowing() &&
            other->state() == UIGestureRecognizerStatePossible &&
            !recognizer->mayRecognizeAlongside(other.get())) {
            other->setState(UIGestureRecognizerStateFailed);
        }
    }
    if (recognizer->cancelsTouchesInView()) {
        cancelTouchInView();
    }
}

void UIWindow::cancelTouchInView() {
    if (viewCancelled_ || !gestureTouch_) {
        return;
    }
    viewCancelled_ = true;
    if (!viewHeardBegan_) {
        return; // taken before the view heard of it: nothing to call off
    }
    // The view sees its finger cancelled now, while the recognisers go on
    // following it in the phase it is really in.
    const Ref<UITouch> touch = gestureTouch_;
    const UITouchPhase phase = touch->phase();
    const CGPoint location = touch->locationInView(nullptr);
    const double timestamp = touch->timestamp();
    const double now = std::max(timestamp, lumin::uikit::InteractionClock::main().now());
    touch->update(UITouchPhaseCancelled, location, now);
    const Ref<NSArray> touches = NSArray::from({Ref<NSObject>::retaining(touch.get())});
    touch->view()->touchesCancelled(touches, UIEvent::withTouch(touch, now));
    touch->update(phase, location, timestamp);
}
