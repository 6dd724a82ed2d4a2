#pragma once

#include "platform/objc/NSObject.h"

// A moment, as seconds since the first instant of 2001 (UTC).
class NSDate : public NSObject {
public:
    static Class staticClass();

    static Ref<NSDate> from(double secondsSinceReferenceDate);
    // Now.
    static Ref<NSDate> date();

    double timeIntervalSinceReferenceDate() const;

private:
    double seconds_ = 0.0;

    static Ref<NSDate> now();
    double intervalImpl() const { return seconds_; }
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;
};
