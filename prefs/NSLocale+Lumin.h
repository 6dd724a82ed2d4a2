#pragma once

#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"

class NSLocale;

// NSLocale (Lumin): `systemTimeIs24HourFormat`, added to the platform's
// locale class when the bundle loads. It answers for the locale in force
// (the device's), whatever locale receives it: YES when the short time style
// shows no AM or PM marker.
class NSLocaleLumin {
public:
    static bool systemTimeIs24HourFormat(Borrowed<NSLocale> locale);

    // Adds the category's method to NSLocale; calling it again does nothing.
    static void registerCategory();

private:
    // The receiver plays no part: the answer is the device's.
    static bool systemTimeIs24HourFormatImpl(id self, SEL selector);
};
