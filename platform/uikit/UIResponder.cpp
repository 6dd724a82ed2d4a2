#include "platform/uikit/UIResponder.h"

#include "platform/objc/Message.h"

LUMIN_IMPLEMENT_CLASS(UIResponder, NextResponder)

Ref<UIResponder> UIResponder::nextResponder() const {
    return NextResponder::send(this);
}
