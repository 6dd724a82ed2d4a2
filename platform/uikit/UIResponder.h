#pragma once

#include "platform/objc/NSObject.h"

// The root of the objects that sit in the responder chain. Only the chain's
// link is carried: events are not delivered on this platform.
class UIResponder : public NSObject {
public:
    static Class staticClass();

    // The next object up the chain, or none; a view answers its superview.
    Ref<UIResponder> nextResponder() const;

private:
    Ref<UIResponder> nextResponderImpl() const { return nullptr; }
};
