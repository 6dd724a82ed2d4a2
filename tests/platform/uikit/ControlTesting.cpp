#include "ControlTesting.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"

namespace lumin::uikit_test {

namespace {

double valueOf(NSObject* sender) {
    if (auto toggle = objc::cast<UISwitch>(sender)) {
        return toggle->isOn() ? 1 : 0;
    }
    if (auto slider = objc::cast<UISlider>(sender)) {
        return slider->value();
    }
    return 0;
}

const char* phaseName(UITouchPhase phase) {
    switch (phase) {
    case UITouchPhaseBegan:
        return "began";
    case UITouchPhaseMoved:
    case UITouchPhaseStationary:
        return "moved";
    case UITouchPhaseEnded:
        return "ended";
    case UITouchPhaseCancelled:
        return "cancelled";
    }
    return "?";
}

} // namespace

LUMIN_IMPLEMENT_CLASS_NAMED(ActionRecorder, "TestActionRecorder", Tapped, ChangedForEvent, Changed,
                            Down, UpInside, UpOutside, Cancel, DragInside, DragOutside, Enter, Exit)

Ref<ActionRecorder> ActionRecorder::make(std::string label, Log& log) {
    Ref<ActionRecorder> recorder = objc::make<ActionRecorder>();
    recorder->label = std::move(label);
    recorder->log = &log;
    return recorder;
}

void ActionRecorder::listenTo(Borrowed<UIControl> control, std::initializer_list<Listen> actions) {
    for (const Listen& listen : actions) {
        control->addTarget(this, sel_registerName(listen.action), listen.events);
    }
}

void ActionRecorder::note(const char* action, NSObject* sender, bool withEvent) {
    log->push_back({label, action, sender, withEvent, valueOf(sender)});
}

LUMIN_IMPLEMENT_CLASS_NAMED(ListeningView, "TestListeningView", Changed, TouchesBegan, TouchesMoved,
                            TouchesEnded, TouchesCancelled)

Ref<ListeningView> ListeningView::make(std::string label, Log& log, CGRect frame,
                                       Borrowed<UIView> parent) {
    Ref<ListeningView> view = objc::make<ListeningView>();
    view->label = std::move(label);
    view->log = &log;
    view->setFrame(frame);
    parent->addSubview(view);
    return view;
}

void ListeningView::changedImpl(NSObject* sender) {
    log->push_back({label, "changed:", sender, false, valueOf(sender)});
}

void ListeningView::touchImpl(NSArray* touches, UIEvent*) {
    auto touch = objc::cast<UITouch>(Ref<NSArray>::retaining(touches)->firstObject());
    log->push_back({label, phaseName(touch->phase()), touch->view().get(), true, 0});
}

void touch(Borrowed<UIWindow> window, std::initializer_list<Finger> phases) {
    double time = 1;
    for (const Finger& finger : phases) {
        window->sendTouch(finger.phase, finger.at, time);
        time += 0.1;
    }
    lumin::dispatch::RunLoop::main().runUntilIdle();
}

} // namespace lumin::uikit_test
