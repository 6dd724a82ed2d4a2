#include "platform/uikit/UIWindow.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"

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
    switch (touch->phase()) {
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
