#pragma once

// The few SpringBoard interfaces Lumin touches, as the messages it sends.
// Lumin is not linked against SpringBoard: it finds SpringBoard's classes by
// name at run time and talks to them with messages, so it would load into
// any host that defines them. A receiver that does not answer one of these
// messages answers none, as a missing link of a chain does.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIView.h"

namespace lumin::tweak::springboard {

using objc::sel;
using objc::sendIfImplemented;

// NCNotificationShortLookView, the platter of one notification: its icons
// (images, possibly none), and the views behind its content.
inline Ref<NSArray> icons(Borrowed<NSObject> view) {
    return sendIfImplemented<Ref<NSArray>()>(view, sel<"icons">());
}
inline Ref<UIView> backgroundMaterialView(Borrowed<NSObject> platter) {
    return sendIfImplemented<Ref<UIView>()>(platter, sel<"backgroundMaterialView">());
}
inline void setBackgroundView(Borrowed<NSObject> platter, Borrowed<UIView> view) {
    sendIfImplemented<void(UIView*)>(platter, sel<"setBackgroundView:">(), view.get());
}

// A notification cell shows its platter through its content controller.
inline Ref<NSObject> contentViewController(Borrowed<NSObject> cell) {
    return sendIfImplemented<Ref<NSObject>()>(cell, sel<"contentViewController">());
}
inline Ref<UIView> viewForPreview(Borrowed<NSObject> controller) {
    return sendIfImplemented<Ref<UIView>()>(controller, sel<"viewForPreview">());
}

// NCNotificationListCellActionButtonsView: its buttons, in display order,
// each with a view behind it.
inline Ref<NSArray> actionButtons(Borrowed<NSObject> actionButtonsView) {
    Ref<UIView> stack =
        sendIfImplemented<Ref<UIView>()>(actionButtonsView, sel<"buttonsStackView">());
    return sendIfImplemented<Ref<NSArray>()>(stack.get(), sel<"arrangedSubviews">());
}
inline Ref<UIView> backgroundView(Borrowed<NSObject> button) {
    return sendIfImplemented<Ref<UIView>()>(button, sel<"backgroundView">());
}

// WGWidgetPlatterView's private views, reached by key-value lookup.
inline Ref<NSObject> headerContentView(Borrowed<NSObject> platter) {
    return valueForKey(platter, "_headerContentView");
}
inline Ref<UIView> widgetBackgroundView(Borrowed<NSObject> platter) {
    return objc::cast<UIView>(valueForKey(platter, "_backgroundView"));
}
inline Ref<UIView> headerBackgroundView(Borrowed<NSObject> platter) {
    return objc::cast<UIView>(valueForKey(platter, "_headerBackgroundView"));
}

} // namespace lumin::tweak::springboard
