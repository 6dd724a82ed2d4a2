/*
 * Implements a control's target-action list and its touch tracking. targetActions_ holds pairs of
 * a weak target or responder-chain flag, a selector and an event mask; sendActions walks a copy of
 * it, and sendActionImpl picks a receiver and calls the selector with as many arguments as it has
 * colons. The touch handlers move finger_ through none, following and abandoned: touchesBegan
 * starts following, moves send drag events, and end or cancel send the final event and return to
 * none. Disabling the control mid-touch abandons the finger, so the rest of that touch sends
 * nothing, while touches arriving with finger_ at none go to the superclass.
 */
#include "platform/uikit/UIControl.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cstring>

LUMIN_IMPLEMENT_CLASS(UIControl, AddTarget, RemoveTarget, AllControlEvents,
                      SendActionsForControlEvents, SendAction, IsEnabled, SetEnabled, IsHighlighted,
                      SetHighlighted, IsSelected, SetSelected, State, IsTracking, IsTouchInside,
                      BeginTracking, ContinueTracking, EndTracking, CancelTracking, TouchesBegan,
                      TouchesMoved, TouchesEnded, TouchesCancelled)

namespace {

// The finger of a touch event: the window delivers one at a time.
Ref<UITouch> touchOf(NSArray* touches) {
    // Only the first touch of the array is used; when it is not a touch the result is null, which
    // contains() treats as outside.
    return objc::cast<UITouch>(Ref<NSArray>::retaining(touches)->firstObject());
}

} // namespace

// ---- faces -------------------------------------------------------------------

void UIControl::addTarget(Borrowed<NSObject> target, SEL action, UIControlEvents events) {
    AddTarget::send(this, target.get(), action, events);
}
void UIControl::removeTarget(Borrowed<NSObject> target, SEL action, UIControlEvents events) {
    RemoveTarget::send(this, target.get(), action, events);
}
UIControlEvents UIControl::allControlEvents() const {
    return AllControlEvents::send(this);
}
void UIControl::sendActionsForControlEvents(UIControlEvents events) {
    SendActionsForControlEvents::send(this, events);
}
void UIControl::sendAction(SEL action, Borrowed<NSObject> target, Borrowed<UIEvent> event) {
    SendAction::send(this, action, target.get(), event.get());
}
bool UIControl::isEnabled() const {
    return IsEnabled::send(this);
}
void UIControl::setEnabled(bool enabled) {
    SetEnabled::send(this, enabled);
}
bool UIControl::isHighlighted() const {
    return IsHighlighted::send(this);
}
void UIControl::setHighlighted(bool highlighted) {
    SetHighlighted::send(this, highlighted);
}
bool UIControl::isSelected() const {
    return IsSelected::send(this);
}
void UIControl::setSelected(bool selected) {
    SetSelected::send(this, selected);
}
UIControlState UIControl::state() const {
    return State::send(this);
}
bool UIControl::isTracking() const {
    return IsTracking::send(this);
}
bool UIControl::isTouchInside() const {
    return IsTouchInside::send(this);
}
bool UIControl::beginTrackingWithTouch(Borrowed<UITouch> touch, Borrowed<UIEvent> event) {
    return BeginTracking::send(this, touch.get(), event.get());
}
bool UIControl::continueTrackingWithTouch(Borrowed<UITouch> touch, Borrowed<UIEvent> event) {
    return ContinueTracking::send(this, touch.get(), event.get());
}
void UIControl::endTrackingWithTouch(Borrowed<UITouch> touch, Borrowed<UIEvent> event) {
    EndTracking::send(this, touch.get(), event.get());
}
void UIControl::cancelTrackingWithEvent(Borrowed<UIEvent> event) {
    CancelTracking::send(this, event.get());
}

// ---- target-action -----------------------------------------------------------------

void UIControl::addTargetImpl(NSObject* target, SEL action, UIControlEvents events) {
    // A null selector or an empty event mask adds nothing.
    if (!action || !events) {
        return;
    }
    // A null target stands for the responder chain and matches only another responder-chain pair.
    // Adding the same target and action again merges the masks: TouchDown and then TouchUpInside
    // leave one pair with both bits.
    for (TargetAction& pair : targetActions_) {
        const bool sameTarget = target ? pair.target.lock().get() == target : pair.toResponderChain;
        if (sameTarget && pair.action == action) {
            pair.events |= events;
            return;
        }
    }
    // Pairs whose target has gone go now, so the list does not grow with them.
    std::erase_if(targetActions_, [](const TargetAction& pair) {
        return !pair.toResponderChain && !pair.target.lock();
    });
    // The target is held weakly, so the control never keeps it alive.
    targetActions_.push_back({WeakRef<NSObject>(target), target == nullptr, action, events});
}

void UIControl::removeTargetImpl(NSObject* target, SEL action, UIControlEvents events) {
    // A null target matches every pair, responder-chain ones included, and a null action matches
    // every selector. The given events are cleared from each match, and a pair whose mask reaches
    // 0 is dropped, as is any pair whose target has gone. Example: TouchDown|TouchUpInside minus
    // TouchDown leaves the pair on TouchUpInside alone.
    std::erase_if(targetActions_, [&](TargetAction& pair) {
        const Ref<NSObject> held = pair.target.lock();
        if (!pair.toResponderChain && !held) {
            return true;
        }
        const bool matches = (!target || (!pair.toResponderChain && held.get() == target)) &&
                             (!action || pair.action == action);
        if (matches) {
            pair.events &= ~events;
        }
        return pair.events == 0;
    });
}

UIControlEvents UIControl::allControlEventsImpl() const {
    UIControlEvents all = 0;
    // Pairs whose target has gone but which have not been pruned yet add nothing.
    for (const TargetAction& pair : targetActions_) {
        if (pair.toResponderChain || pair.target.lock()) {
            all |= pair.events;
        }
    }
    return all;
}

void UIControl::sendActionsForControlEventsImpl(UIControlEvents events) {
    // A programmatic send has no UIEvent, so two-argument actions receive null for it.
    sendActions(events, nullptr);
}

void UIControl::sendActions(UIControlEvents events, UIEvent* event) {
    // An action may release the control, or add and remove pairs: a snapshot.
    const Ref<UIControl> self = Ref<UIControl>::retaining(this);
    const std::vector<TargetAction> pairs = targetActions_;
    for (const TargetAction& pair : pairs) {
        // A pair fires when any one of its events is in the mask.
        if (!(pair.events & events)) {
            continue;
        }
        const Ref<NSObject> target = pair.target.lock();
        if (!target && !pair.toResponderChain) {
            continue; // the target has gone
        }
        // For a responder-chain pair the target is null, which sendAction turns into a search up
        // the chain.
        sendAction(pair.action, target, event);
    }
}

void UIControl::sendActionImpl(SEL action, NSObject* target, UIEvent* event) {
    if (!action) {
        return;
    }
    Ref<NSObject> receiver = Ref<NSObject>::retaining(target);
    if (!receiver) {
        // No first responder on this platform: the chain starts at the sender.
        for (Ref<UIResponder> responder = Ref<UIResponder>::retaining(this); responder;
             responder = responder->nextResponder()) {
            if (responder->respondsToSelector(action)) {
                receiver = responder;
                break;
            }
        }
    } else if (!receiver->respondsToSelector(action)) {
        receiver = nullptr;
    }
    if (!receiver) {
        return;
    }
    const char* name = sel_getName(action);
    // The number of colons decides the arguments: "tap" gets none, "tap:" the sender, and
    // "tap:forEvent:" the sender and the event.
    switch (std::count(name, name + std::strlen(name), ':')) {
    case 0:
        objc::send<void()>(receiver.get(), action);
        break;
    case 1:
        objc::send<void(NSObject*)>(receiver.get(), action, this);
        break;
    case 2:
        objc::send<void(NSObject*, UIEvent*)>(receiver.get(), action, this, event);
        break;
    default:
        break; // the platform passes no more than the sender and the event
    }
}

// ---- state ----------------------------------------------------------------------------

void UIControl::setEnabledImpl(bool enabled) {
    enabled_ = enabled;
    // Disabling during a touch abandons it: tracking is cancelled, the highlight cleared, and the
    // remaining moves and the end of that touch send no actions.
    if (!enabled && finger_ == Finger::following) {
        abandonFinger(nullptr);
    }
}

UIControlState UIControl::stateImpl() const {
    UIControlState state = UIControlStateNormal;
    // Each bit is read through its message-sending getter rather than from a field.
    if (isHighlighted()) {
        state |= UIControlStateHighlighted;
    }
    if (!isEnabled()) {
        state |= UIControlStateDisabled;
    }
    if (isSelected()) {
        state |= UIControlStateSelected;
    }
    return state;
}

// ---- touches ----------------------------------------------------------------------------

bool UIControl::contains(UITouch* touch, UIEvent* event) {
    // A null touch counts as outside.
    return touch && pointInside(touch->locationInView(this), event);
}

void UIControl::abandonFinger(UIEvent* event) {
    // finger_ stays abandoned until the touch ends or is cancelled, both of which reset it to
    // none.
    finger_ = Finger::abandoned;
    if (tracking_) {
        cancelTrackingWithEvent(event);
        tracking_ = false;
    }
    touchInside_ = false;
    setHighlighted(false);
}

void UIControl::touchesBeganImpl(NSArray* touches, UIEvent* event) {
    // A disabled control passes the touch up and leaves finger_ at none, so the later moves and
    // the end of that touch are passed up too.
    if (!isEnabled()) {
        TouchesBegan::sendSuper(this, touches, event);
        return;
    }
    // Keeps the control alive across callbacks and actions that may release it.
    const Ref<UIControl> self = Ref<UIControl>::retaining(this);
    const Ref<UITouch> touch = touchOf(touches);
    finger_ = Finger::following;
    touchInside_ = contains(touch.get(), event);
    setHighlighted(touchInside_);
    // tracking_ is true while beginTrackingWithTouch runs and then takes its answer; a NO stops
    // the later continue and end calls but not the control events.
    tracking_ = true;
    tracking_ = beginTrackingWithTouch(touch, event);
    sendActions(UIControlEventTouchDown, event);
}

void UIControl::touchesMovedImpl(NSArray* touches, UIEvent* event) {
    if (finger_ == Finger::none) {
        TouchesMoved::sendSuper(this, touches, event);
        return;
    }
    // An abandoned finger is swallowed here rather than passed up.
    if (finger_ == Finger::abandoned) {
        return;
    }
    const Ref<UIControl> self = Ref<UIControl>::retaining(this);
    const Ref<UITouch> touch = touchOf(touches);
    const bool wasInside = touchInside_;
    const bool inside = contains(touch.get(), event);
    touchInside_ = inside;
    setHighlighted(inside);
    if (tracking_) {
        tracking_ = continueTrackingWithTouch(touch, event);
    }
    // Crossing the edge sends enter or exit first; an action there may disable the control and
    // abandon the finger, so finger_ is checked again before the inside or outside drag event.
    if (inside != wasInside) {
        sendActions(inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit, event);
    }
    if (finger_ == Finger::following) {
        sendActions(inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside, event);
    }
}

void UIControl::touchesEndedImpl(NSArray* touches, UIEvent* event) {
    if (finger_ == Finger::none) {
        TouchesEnded::sendSuper(this, touches, event);
        return;
    }
    const bool abandoned = finger_ == Finger::abandoned;
    // Reset first, so the touch counts as over whatever the actions below do.
    finger_ = Finger::none;
    if (abandoned) {
        return;
    }
    const Ref<UIControl> self = Ref<UIControl>::retaining(this);
    const Ref<UITouch> touch = touchOf(touches);
    const bool inside = contains(touch.get(), event);
    // touchInside_ holds the final position while the touch-up actions run and is cleared after
    // them.
    touchInside_ = inside;
    if (tracking_) {
        endTrackingWithTouch(touch, event);
        tracking_ = false;
    }
    setHighlighted(false);
    // Lifting inside sends TouchUpInside and lifting outside TouchUpOutside; the highlight is
    // already off when these actions run.
    sendActions(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, event);
    touchInside_ = false;
}

void UIControl::touchesCancelledImpl(NSArray* touches, UIEvent* event) {
    if (finger_ == Finger::none) {
        TouchesCancelled::sendSuper(this, touches, event);
        return;
    }
    const bool abandoned = finger_ == Finger::abandoned;
    // As with an end, an abandoned finger only returns to none and sends nothing.
    finger_ = Finger::none;
    if (abandoned) {
        return;
    }
    const Ref<UIControl> self = Ref<UIControl>::retaining(this);
    // A cancel sends TouchCancel in place of a touch-up, whatever the finger's position.
    if (tracking_) {
        cancelTrackingWithEvent(event);
        tracking_ = false;
    }
    touchInside_ = false;
    setHighlighted(false);
    sendActions(UIControlEventTouchCancel, event);
}
