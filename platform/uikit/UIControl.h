#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UIView.h"

#include <vector>

class NSArray;
class UIEvent;
class UITouch;

// What happens to a control, an NSUInteger bit mask on the phone, with the
// platform's values.
using UIControlEvents = unsigned long;
inline constexpr UIControlEvents UIControlEventTouchDown = 1UL << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1UL << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1UL << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1UL << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1UL << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1UL << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1UL << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1UL << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1UL << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1UL << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1UL << 13;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1UL << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1UL << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1UL << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1UL << 19;
inline constexpr UIControlEvents UIControlEventAllTouchEvents = 0x00000FFFUL;
inline constexpr UIControlEvents UIControlEventAllEditingEvents = 0x000F0000UL;
inline constexpr UIControlEvents UIControlEventApplicationReserved = 0x0F000000UL;
inline constexpr UIControlEvents UIControlEventSystemReserved = 0xF0000000UL;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFFUL;

// The state a control is drawn in, a bit mask on the phone.
using UIControlState = unsigned long;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1UL << 0;
inline constexpr UIControlState UIControlStateDisabled = 1UL << 1;
inline constexpr UIControlState UIControlStateSelected = 1UL << 2;

// A view that turns touches into actions sent to targets.
//
// Target-action. `addTarget:action:forControlEvents:` keeps the target weakly,
// as on the phone: a target that has gone is skipped. The same target and
// action added again only gain the new events. A none target sends the action
// up the responder chain, from the control itself, to the first responder
// that answers it. When events happen, each pair registered for any of them
// is sent `sendAction:to:forEvent:` once, in the order the pairs were added.
// An action is a selector of none, one or two arguments: `tapped`,
// `changed:` (the control) or `changed:forEvent:` (the control and the
// event, none when the actions were sent from code). A target that does not
// answer the action is skipped.
//
// Touches. A touch that lands on an enabled control is the control's: it is
// highlighted while the finger is inside its bounds, and the tracking
// messages (`beginTrackingWithTouch:withEvent:` and the rest, the points a
// subclass takes over) run before the touch events are sent: touch down,
// drag enter, exit, inside and outside as the finger moves, and touch up
// inside or outside when it lifts (or touch cancel). A disabled control
// passes touches up the responder chain; disabling a control while a finger
// is down cancels its tracking and sends nothing more for that finger.
class UIControl : public UIView {
    LUMIN_OBJECT(UIControl, UIView)
public:
    void addTarget(Borrowed<NSObject> target, SEL action, UIControlEvents events);
    // A none target stands for every target, a none action for every action;
    // the events are taken from each matching pair, and a pair left with no
    // events goes.
    void removeTarget(Borrowed<NSObject> target, SEL action, UIControlEvents events);
    // The events some pair is registered for.
    UIControlEvents allControlEvents() const;
    // Sends the actions of the events as if they had happened, with no event.
    void sendActionsForControlEvents(UIControlEvents events);
    // Sends one action to its target (up the responder chain for none).
    void sendAction(SEL action, Borrowed<NSObject> target, Borrowed<UIEvent> event);

    // Yes by default.
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isHighlighted() const;
    void setHighlighted(bool highlighted);
    bool isSelected() const;
    void setSelected(bool selected);
    UIControlState state() const;
    // Whether the control is following a finger, and whether that finger is
    // inside its bounds now.
    bool isTracking() const;
    bool isTouchInside() const;

    // Where a subclass follows a finger. `begin` and `continue` answer whether
    // to go on being told; the base answers yes and does nothing else.
    bool beginTrackingWithTouch(Borrowed<UITouch> touch, Borrowed<UIEvent> event);
    bool continueTrackingWithTouch(Borrowed<UITouch> touch, Borrowed<UIEvent> event);
    void endTrackingWithTouch(Borrowed<UITouch> touch, Borrowed<UIEvent> event);
    void cancelTrackingWithEvent(Borrowed<UIEvent> event);

protected:
    // The actions of the events, with the event that caused them.
    void sendActions(UIControlEvents events, UIEvent* event);

private:
    struct TargetAction {
        WeakRef<NSObject> target;
        bool toResponderChain; // added with none: never "gone"
        SEL action;
        UIControlEvents events;
    };
    // What the control does with the finger that is down, if any.
    enum class Finger { none, following, abandoned };

    std::vector<TargetAction> targetActions_;
    Finger finger_ = Finger::none;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;

    bool contains(UITouch* touch, UIEvent* event);
    void abandonFinger(UIEvent* event);

    void addTargetImpl(NSObject* target, SEL action, UIControlEvents events);
    void removeTargetImpl(NSObject* target, SEL action, UIControlEvents events);
    UIControlEvents allControlEventsImpl() const;
    void sendActionsForControlEventsImpl(UIControlEvents events);
    void sendActionImpl(SEL action, NSObject* target, UIEvent* event);
    bool isEnabledImpl() const { return enabled_; }
    void setEnabledImpl(bool enabled);
    bool isHighlightedImpl() const { return highlighted_; }
    void setHighlightedImpl(bool highlighted) { highlighted_ = highlighted; }
    bool isSelectedImpl() const { return selected_; }
    void setSelectedImpl(bool selected) { selected_ = selected; }
    UIControlState stateImpl() const;
    bool isTrackingImpl() const { return tracking_; }
    bool isTouchInsideImpl() const { return touchInside_; }
    bool beginTrackingImpl(UITouch*, UIEvent*) { return true; }
    bool continueTrackingImpl(UITouch*, UIEvent*) { return true; }
    void endTrackingImpl(UITouch*, UIEvent*) {}
    void cancelTrackingImpl(UIEvent*) {}
    void touchesBeganImpl(NSArray* touches, UIEvent* event);
    void touchesMovedImpl(NSArray* touches, UIEvent* event);
    void touchesEndedImpl(NSArray* touches, UIEvent* event);
    void touchesCancelledImpl(NSArray* touches, UIEvent* event);

public:
    // Its messages and named fields.
    using AddTarget =
        objc::Message<"addTarget:action:forControlEvents:", &UIControl::addTargetImpl>;
    using RemoveTarget =
        objc::Message<"removeTarget:action:forControlEvents:", &UIControl::removeTargetImpl>;
    using AllControlEvents = objc::Message<"allControlEvents", &UIControl::allControlEventsImpl>;
    using SendActionsForControlEvents =
        objc::Message<"sendActionsForControlEvents:", &UIControl::sendActionsForControlEventsImpl>;
    using SendAction = objc::Message<"sendAction:to:forEvent:", &UIControl::sendActionImpl>;
    using IsEnabled = objc::Message<"isEnabled", &UIControl::isEnabledImpl>;
    using SetEnabled = objc::Message<"setEnabled:", &UIControl::setEnabledImpl>;
    using IsHighlighted = objc::Message<"isHighlighted", &UIControl::isHighlightedImpl>;
    using SetHighlighted = objc::Message<"setHighlighted:", &UIControl::setHighlightedImpl>;
    using IsSelected = objc::Message<"isSelected", &UIControl::isSelectedImpl>;
    using SetSelected = objc::Message<"setSelected:", &UIControl::setSelectedImpl>;
    using State = objc::Message<"state", &UIControl::stateImpl>;
    using IsTracking = objc::Message<"isTracking", &UIControl::isTrackingImpl>;
    using IsTouchInside = objc::Message<"isTouchInside", &UIControl::isTouchInsideImpl>;
    using BeginTracking =
        objc::Message<"beginTrackingWithTouch:withEvent:", &UIControl::beginTrackingImpl>;
    using ContinueTracking =
        objc::Message<"continueTrackingWithTouch:withEvent:", &UIControl::continueTrackingImpl>;
    using EndTracking =
        objc::Message<"endTrackingWithTouch:withEvent:", &UIControl::endTrackingImpl>;
    using CancelTracking =
        objc::Message<"cancelTrackingWithEvent:", &UIControl::cancelTrackingImpl>;
    using TouchesBegan = objc::Override<UIResponder::TouchesBegan, &UIControl::touchesBeganImpl>;
    using TouchesMoved = objc::Override<UIResponder::TouchesMoved, &UIControl::touchesMovedImpl>;
    using TouchesEnded = objc::Override<UIResponder::TouchesEnded, &UIControl::touchesEndedImpl>;
    using TouchesCancelled =
        objc::Override<UIResponder::TouchesCancelled, &UIControl::touchesCancelledImpl>;
};
