#include "platform/uikit/UIResponder.h"

#include "platform/objc/ClassBuilder.h"

Class UIResponder::staticClass() {
    static const Class cls =
        objc::registerClass<UIResponder>("UIResponder", NSObject::staticClass(), [](auto& c) {
            c.template method<&UIResponder::nextResponderImpl>("nextResponder");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(UIResponder)

Ref<UIResponder> UIResponder::nextResponder() const {
    return objc::send<Ref<UIResponder>()>(this, objc::sel<"nextResponder">());
}
