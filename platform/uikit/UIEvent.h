#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class NSArray;
class UITouch;

// What a window delivers to its views: the touches of one change, and its
// time on the main loop's clock (seconds).
class UIEvent : public NSObject {
    LUMIN_OBJECT(UIEvent, NSObject)
public:
    static Ref<UIEvent> withTouch(Borrowed<UITouch> touch, double timestamp);

    // The event's touches (the platform hands a set; an array here).
    Ref<NSArray> allTouches() const;
    double timestamp() const;

private:
    Ref<NSArray> touches_;
    double timestamp_ = 0;

    Ref<NSArray> allTouchesImpl() const { return touches_; }
    double timestampImpl() const { return timestamp_; }

public:
    using AllTouches = objc::Message<"allTouches", &UIEvent::allTouchesImpl>;
    using Timestamp = objc::Message<"timestamp", &UIEvent::timestampImpl>;
};
