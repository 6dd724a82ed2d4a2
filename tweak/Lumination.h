#pragma once

#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIView.h"

class NSString;
class UIColor;
class UIImage;

namespace lumin::tweak {

struct ModuleSettings;

// Sends the method Lumin adds to each hooked view class, so that instances
// of subclasses answer it too.
inline void performLumination(id view) {
    objc::send<void()>(view, objc::sel<"performLumination">());
}

// A hooked layout method: the implementation it replaced first, then
// `performLumination`. One instantiation per replaced-implementation slot.
template <void (**replaced)(id, SEL)>
void thenPerformLumination(id self, SEL selector) {
    (*replaced)(self, selector);
    performLumination(self);
}

// The view as a view, or none for an object that is not one.
inline Ref<UIView> asView(const NSObject* object) {
    return Ref<UIView>::retaining(dynamic_cast<UIView*>(const_cast<NSObject*>(object)));
}

// The interface style of a view's trait collection (2 is dark).
long interfaceStyle(const NSObject* view);

// Registers the view with the default centre to be sent the selector at
// every notification of that name, once however often it asks, so that
// registrations do not pile up. Other registrations of the view, such as
// SpringBoard's own, are left alone. Safe from any thread.
void observeOnce(id view, SEL selector, Borrowed<NSString> name);

// Asks the view to lay out again at every layout request, once.
void observeLayoutRequests(id view);

// The tint rule of notification and widget platters, as a colour: clear,
// translucent black, or the icon's full-mean colour.
Ref<UIColor> iconTintColor(Borrowed<UIImage> icon, long interfaceStyle,
                           const ModuleSettings& settings);

} // namespace lumin::tweak
