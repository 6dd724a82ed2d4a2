#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

// The root of the objects that sit in the responder chain. Only the chain's
// link is carried: events are not delivered on this platform.
class UIResponder : public NSObject {
    LUMIN_OBJECT(UIResponder, NSObject)
public:
    // The next object up the chain, or none; a view answers its superview.
    Ref<UIResponder> nextResponder() const;

private:
    Ref<UIResponder> nextResponderImpl() const { return nullptr; }

public:
    // Its messages and named fields.
    using NextResponder = objc::Message<"nextResponder", &UIResponder::nextResponderImpl>;
};
