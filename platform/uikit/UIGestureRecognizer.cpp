/*
 * Runs a gesture recogniser's life. Each public method sends its selector through the message
 * table below, so subclass overrides are reached, and the Impl functions hold the behaviour.
 * setStateImpl guards the state moves, asks the delegate and the finger's window before a gesture
 * starts, and fires sendActions on each reported move. The window drives the finger through
 * followTouch, isFollowing and touchSequenceDidEnd. Targets, the delegate and the view are held
 * weakly, so each use locks them first.
 */
#include "platform/uikit/UIGestureRecognizer.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cstring>
#include <iostream>

LUMIN_IMPLEMENT_CLASS(UIGestureRecognizer, InitWithTargetAction, AddTarget, RemoveTarget, State,
                      SetState, View, IsEnabled, SetEnabled, Delegate, SetDelegate,
                      CancelsTouchesInView, SetCancelsTouchesInView, LocationInView,
                      NumberOfTouches, TouchesBegan, TouchesMoved, TouchesEnded, TouchesCancelled,
                      Reset)

namespace {

bool isUnderWay(UIGestureRecognizerState state) {
    return state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged;
}

// An optional delegate answer; the default when there is no delegate or it
// does not answer.
template <class... Args>
bool askDelegate(NSObject* delegate, SEL selector, bool fallback, Args... args) {
    // Checking respondsToSelector first means a delegate that leaves out an optional method yields
    // the fallback instead of a failed send.
    if (!delegate || !delegate->respondsToSelector(selector)) {
        return fallback;
    }
    return objc::send<bool(Args...)>(delegate, selector, args...);
}

} // namespace

// ---- faces -------------------------------------------------------------------

Ref<NSObject> UIGestureRecognizer::initWithTargetAction(Borrowed<NSObject> target, SEL action) {
    return InitWithTargetAction::send(this, target.get(), action);
}
void UIGestureRecognizer::addTarget(Borrowed<NSObject> target, SEL action) {
    AddTarget::send(this, target.get(), action);
}
void UIGestureRecognizer::removeTarget(Borrowed<NSObject> target, SEL action) {
    RemoveTarget::send(this, target.get(), action);
}
UIGestureRecognizerState UIGestureRecognizer::state() const {
    return State::send(this);
}
void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
    SetState::send(this, state);
}
Ref<UIView> UIGestureRecognizer::view() const {
    return View::send(this);
}
bool UIGestureRecognizer::isEnabled() const {
    return IsEnabled::send(this);
}
void UIGestureRecognizer::setEnabled(bool enabled) {
    SetEnabled::send(this, enabled);
}
Ref<NSObject> UIGestureRecognizer::delegate() const {
    return Delegate::send(this);
}
void UIGestureRecognizer::setDelegate(Borrowed<NSObject> delegate) {
    SetDelegate::send(this, delegate.get());
}
bool UIGestureRecognizer::cancelsTouchesInView() const {
    return CancelsTouchesInView::send(this);
}
void UIGestureRecognizer::setCancelsTouchesInView(bool cancels) {
    SetCancelsTouchesInView::send(this, cancels);
}
CGPoint UIGestureRecognizer::locationInView(Borrowed<UIView> view) const {
    return LocationInView::send(this, view.get());
}
long UIGestureRecognizer::numberOfTouches() const {
    return NumberOfTouches::send(this);
}
void UIGestureRecognizer::touchesBegan(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesBegan::send(this, touches.get(), event.get());
}
void UIGestureRecognizer::touchesMoved(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesMoved::send(this, touches.get(), event.get());
}
void UIGestureRecognizer::touchesEnded(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesEnded::send(this, touches.get(), event.get());
}
void UIGestureRecognizer::touchesCancelled(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesCancelled::send(this, touches.get(), event.get());
}
void UIGestureRecognizer::reset() {
    Reset::send(this);
}

// ---- target-action -----------------------------------------------------------------

Ref<NSObject> UIGestureRecognizer::initWithTargetActionImpl(NSObject* target, SEL action) {
    // The superclass init runs before the pair is added, and the pair goes through the public
    // addTarget, so a subclass override of addTarget:action: sees it.
    Ref<NSObject> self = NSObject::Init::sendSuper(this);
    addTarget(target, action);
    return self;
}

void UIGestureRecognizer::addTargetImpl(NSObject* target, SEL action) {
    if (!target || !action) {
        return;
    }
    // Pairs whose target has gone go now, so the list does not grow with them.
    std::erase_if(targetActions_, [](const TargetAction& pair) { return !pair.target.lock(); });
    // The same live target and action already registered keeps the first entry and its place:
    // adding (t, tap:) twice leaves one pair.
    for (const TargetAction& pair : targetActions_) {
        if (pair.target.lock().get() == target && pair.action == action) {
            return;
        }
    }
    targetActions_.push_back({WeakRef<NSObject>(target), action});
}

void UIGestureRecognizer::removeTargetImpl(NSObject* target, SEL action) {
    std::erase_if(targetActions_, [&](const TargetAction& pair) {
        const Ref<NSObject> held = pair.target.lock();
        // Dead pairs go on every removal. A live pair goes only when its target matches and the
        // action matches, or the action is none. A none target matches no live pair, so it only
        // clears dead ones.
        return !held || (held.get() == target && (!action || pair.action == action));
    });
}

void UIGestureRecognizer::sendActions() {
    // An action may release the recogniser, or add and remove pairs: a snapshot.
    const Ref<UIGestureRecognizer> self = Ref<UIGestureRecognizer>::retaining(this);
    // Iterating a copy means pairs added during an action are not sent this round, while removed
    // ones still are if their target lives.
    const std::vector<TargetAction> pairs = targetActions_;
    for (const TargetAction& pair : pairs) {
        const Ref<NSObject> target = pair.target.lock();
        if (!target) {
            continue;
        }
        const char* name = sel_getName(pair.action);
        // The colon count gives the argument count: `tap` has 0 and `tapped:` has 1. Two or more
        // falls through to the warning even when the target answers it.
        const auto arguments = std::count(name, name + std::strlen(name), ':');
        if (arguments <= 1 && target->respondsToSelector(pair.action)) {
            if (arguments == 0) {
                objc::send<void()>(target.get(), pair.action);
            } else {
                objc::send<void(NSObject*)>(target.get(), pair.action, this);
            }
            continue;
        }
        if (pair.warned) {
            continue;
        }
        // A wrong action is a mistake of the program, but one gesture should
        // not take the process down: say it once and go on.
        std::cerr << "UIGestureRecognizer: " << class_getName(target->isa()) << " does not answer "
                  << name << "; the action is skipped\n";
        // The flag is set on the live list, not the copy, so later rounds skip the warning. Every
        // pair with this target and action is marked.
        for (TargetAction& held : targetActions_) {
            if (held.target.lock() == target && held.action == pair.action) {
                held.warned = true;
            }
        }
    }
}

// ---- state -------------------------------------------------------------------

Ref<UITouch> UIGestureRecognizer::touch() const {
    return objc::cast<UITouch>(touch_);
}

Ref<UIWindow> UIGestureRecognizer::windowOfTouch() const {
    const Ref<UITouch> finger = touch();
    // With no finger down the touch is the place-only copy, so no window is consulted. None is
    // consulted before any finger either.
    return fingerDown_ && finger ? finger->window() : nullptr;
}

void UIGestureRecognizer::setStateImpl(UIGestureRecognizerState state) {
    // Retained because sendActions and the window's callbacks may release the recogniser.
    const Ref<UIGestureRecognizer> self = Ref<UIGestureRecognizer>::retaining(this);
    const UIGestureRecognizerState old = state_;
    // Possible to Changed is ignored, and Began to Failed is ignored, since Failed is taken only
    // from Possible.
    switch (state) {
    case UIGestureRecognizerStatePossible:
        state_ = state;
        return;
    case UIGestureRecognizerStateFailed:
        if (old == UIGestureRecognizerStatePossible) {
            state_ = state;
        }
        return;
    case UIGestureRecognizerStateChanged:
        if (isUnderWay(old)) {
            state_ = state;
            sendActions();
        }
        return;
    case UIGestureRecognizerStateCancelled:
        if (isUnderWay(old)) {
            state_ = state;
            sendActions();
        } else if (old == UIGestureRecognizerStatePossible) {
            state_ = UIGestureRecognizerStateFailed; // nothing to cancel yet
        }
        return;
    case UIGestureRecognizerStateEnded:
        if (isUnderWay(old)) {
            state_ = state;
            sendActions();
            return;
        }
        break; // recognised at once: a discrete gesture
    case UIGestureRecognizerStateBegan:
        break;
    }
    // Only Began, or Ended straight from Possible, reach here. From any other state they are
    // ignored, so Began while already Began does nothing.
    if (old != UIGestureRecognizerStatePossible) {
        return;
    }
    const Ref<UIWindow> window = windowOfTouch();
    // The delegate is asked first. Through &&, the window is asked only when the delegate allows
    // it, and only when a finger is down in a window.
    const bool allowed = askDelegate(delegate_.lock().get(),
                                     objc::sel<"gestureRecognizerShouldBegin:">(), true, this) &&
                         (!window || window->gestureRecognizerMayBegin(this));
    if (!allowed) {
        state_ = UIGestureRecognizerStateFailed;
        return;
    }
    state_ = state;
    if (window) {
        window->gestureRecognizerDidBegin(this);
    }
    sendActions();
}

bool UIGestureRecognizer::mayRecognizeAlongside(UIGestureRecognizer* other) {
    const SEL asked =
        objc::sel<"gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:">();
    const Ref<NSObject> mine = delegate_.lock();
    const Ref<NSObject> theirs = other->delegate();
    // A yes from either side is enough, and each delegate is passed its own recogniser first. The
    // other delegate is asked only when this one says no or is missing.
    return askDelegate(mine.get(), asked, false, this, other) ||
           askDelegate(theirs.get(), asked, false, other, this);
}

void UIGestureRecognizer::setEnabledImpl(bool enabled) {
    enabled_ = enabled;
    // Only a recogniser holding a finger is settled: one under way becomes Cancelled and sends its
    // actions, any other Failed. With no finger down, only the flag changes.
    if (!enabled && fingerDown_) {
        setState(isUnderWay(state_) ? UIGestureRecognizerStateCancelled
                                    : UIGestureRecognizerStateFailed);
    }
}

// ---- the finger --------------------------------------------------------------

Ref<UIView> UIGestureRecognizer::viewImpl() const {
    return view_.lock();
}

void UIGestureRecognizer::attachToView(UIView* view) {
    if (!view && fingerDown_) {
        // Taken off its view in the middle of a gesture: it hears no more.
        setState(isUnderWay(state_) ? UIGestureRecognizerStateCancelled
                                    : UIGestureRecognizerStateFailed);
    }
    view_ = view;
}

void UIGestureRecognizer::followTouch(Borrowed<UITouch> touch) {
    touch_ = Ref<NSObject>::retaining(touch.get());
    fingerDown_ = true;
}

bool UIGestureRecognizer::isFollowing() const {
    // A disabled recogniser, or one in a final state, stops hearing the finger, though fingerDown_
    // stays set until touchSequenceDidEnd.
    return fingerDown_ && enabled_ &&
           (state_ == UIGestureRecognizerStatePossible || isUnderWay(state_));
}

void UIGestureRecognizer::touchSequenceDidEnd() {
    const Ref<UIGestureRecognizer> self = Ref<UIGestureRecognizer>::retaining(this);
    // Possible fails, and Began or Changed are cancelled and send their actions. Ended, Cancelled
    // or Failed stay as they are until the reset below.
    if (state_ == UIGestureRecognizerStatePossible) {
        setState(UIGestureRecognizerStateFailed);
    } else if (isUnderWay(state_)) {
        setState(UIGestureRecognizerStateCancelled);
    }
    fingerDown_ = false;
    if (const Ref<UITouch> finger = touch()) {
        // locationInView(nullptr) gives the window position, so the copy keeps the last point in
        // window coordinates with no view attached.
        const Ref<UITouch> place = objc::make<UITouch>();
        place->attach(finger->window(), nullptr);
        place->update(finger->phase(), finger->locationInView(nullptr), finger->timestamp());
        touch_ = place;
    }
    // reset runs before the state is forced back, so a subclass's reset still sees the final
    // state. The direct assignment matches what setState does for Possible.
    reset();
    state_ = UIGestureRecognizerStatePossible;
}

CGPoint UIGestureRecognizer::locationInViewImpl(UIView* view) const {
    const Ref<UITouch> finger = touch();
    return finger ? finger->locationInView(view) : CGPointZero;
}
