#include "platform/uikit/UIResponder.h"

#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIEvent.h"

LUMIN_IMPLEMENT_CLASS(UIResponder, NextResponder, TouchesBegan, TouchesMoved, TouchesEnded,
                      TouchesCancelled)

Ref<UIResponder> UIResponder::nextResponder() const {
    return NextResponder::send(this);
}
void UIResponder::touchesBegan(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesBegan::send(this, touches.get(), event.get());
}
void UIResponder::touchesMoved(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesMoved::send(this, touches.get(), event.get());
}
void UIResponder::touchesEnded(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesEnded::send(this, touches.get(), event.get());
}
void UIResponder::touchesCancelled(Borrowed<NSArray> touches, Borrowed<UIEvent> event) {
    TouchesCancelled::send(this, touches.get(), event.get());
}

void UIResponder::touchesBeganImpl(NSArray* touches, UIEvent* event) {
    nextResponder()->touchesBegan(touches, event);
}
void UIResponder::touchesMovedImpl(NSArray* touches, UIEvent* event) {
    nextResponder()->touchesMoved(touches, event);
}
void UIResponder::touchesEndedImpl(NSArray* touches, UIEvent* event) {
    nextResponder()->touchesEnded(touches, event);
}
void UIResponder::touchesCancelledImpl(NSArray* touches, UIEvent* event) {
    nextResponder()->touchesCancelled(touches, event);
}
