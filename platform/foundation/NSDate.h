/*
 * Declares a date holding one double of seconds since the reference date. Its public methods send
 * the messages declared at the end, and those dispatch to the private Impl methods named there.
 */
#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

// A moment, as seconds since the first instant of 2001 (UTC).
class NSDate : public NSObject {
    LUMIN_OBJECT(NSDate, NSObject)
public:
    static Ref<NSDate> from(double secondsSinceReferenceDate);
    // Now.
    static Ref<NSDate> date();

    double timeIntervalSinceReferenceDate() const;

private:
    double seconds_ = 0.0;

    static Ref<NSDate> now();
    // Backs the timeIntervalSinceReferenceDate message; the public method of that name sends the
    // message rather than reading seconds_ directly.
    double intervalImpl() const { return seconds_; }
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using Date = objc::ClassMessage<"date", &NSDate::now>;
    using TimeIntervalSinceReferenceDate =
        objc::Message<"timeIntervalSinceReferenceDate", &NSDate::intervalImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSDate::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSDate::hashImpl>;
};
