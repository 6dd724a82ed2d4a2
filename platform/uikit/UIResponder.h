#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class NSArray;
class UIEvent;

// The root of the objects that sit in the responder chain: a view's next
// responder is its superview. Touches a responder does not handle go up the
// chain: the base implementation of each touch message passes it on to the
// next responder.
class UIResponder : public NSObject {
    LUMIN_OBJECT(UIResponder, NSObject)
public:
    // The next object up the chain, or none; a view answers its superview.
    Ref<UIResponder> nextResponder() const;

    void touchesBegan(Borrowed<NSArray> touches, Borrowed<UIEvent> event);
    void touchesMoved(Borrowed<NSArray> touches, Borrowed<UIEvent> event);
    void touchesEnded(Borrowed<NSArray> touches, Borrowed<UIEvent> event);
    void touchesCancelled(Borrowed<NSArray> touches, Borrowed<UIEvent> event);

private:
    Ref<UIResponder> nextResponderImpl() const { return nullptr; }
    void touchesBeganImpl(NSArray* touches, UIEvent* event);
    void touchesMovedImpl(NSArray* touches, UIEvent* event);
    void touchesEndedImpl(NSArray* touches, UIEvent* event);
    void touchesCancelledImpl(NSArray* touches, UIEvent* event);

public:
    using NextResponder = objc::Message<"nextResponder", &UIResponder::nextResponderImpl>;
    using TouchesBegan = objc::Message<"touchesBegan:withEvent:", &UIResponder::touchesBeganImpl>;
    using TouchesMoved = objc::Message<"touchesMoved:withEvent:", &UIResponder::touchesMovedImpl>;
    using TouchesEnded = objc::Message<"touchesEnded:withEvent:", &UIResponder::touchesEndedImpl>;
    using TouchesCancelled =
        objc::Message<"touchesCancelled:withEvent:", &UIResponder::touchesCancelledImpl>;
};
