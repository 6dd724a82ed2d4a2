#pragma once

#include <string>

class NSString;
class NSDictionary;

// The Core Foundation face of notification centres. A CF string is an
// NSString and a CF dictionary an NSDictionary, as on the phone.
using CFStringRef = NSString*;
using CFDictionaryRef = NSDictionary*;
using CFNotificationName = CFStringRef;
struct __CFNotificationCenter;
using CFNotificationCenterRef = __CFNotificationCenter*;

using CFNotificationCallback = void (*)(CFNotificationCenterRef center, void* observer,
                                        CFNotificationName name, const void* object,
                                        CFDictionaryRef userInfo);

enum CFNotificationSuspensionBehavior : long {
    CFNotificationSuspensionBehaviorDrop = 1,
    CFNotificationSuspensionBehaviorCoalesce = 2,
    CFNotificationSuspensionBehaviorHold = 3,
    CFNotificationSuspensionBehaviorDeliverImmediately = 4,
};

// A constant string that lives as long as the process; equal texts give the
// same string.
CFStringRef CFSTR(const char* text);

// The Darwin notify centre: a post reaches the observers of that name in
// every process of the same device root, on each one's main run loop. It
// carries no object and no user information. Repeated posts of one name
// are coalesced while undelivered. The first call makes it, on any thread,
// once the main run loop exists.
CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter();

// Registers a callback for a name; observer and object are only handed back
// (and the observer identifies the registration for removal). The suspension
// behaviour is accepted as given: the host never suspends, and repeated posts
// are always coalesced.
void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callback, CFStringRef name,
                                     const void* object,
                                     CFNotificationSuspensionBehavior suspensionBehavior);
void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        CFStringRef name, const void* object);
void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer);
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name,
                                          const void* object, CFDictionaryRef userInfo,
                                          bool deliverImmediately);

namespace lumin::foundation {
// How many callbacks are registered for a name on the Darwin centre of this
// process (diagnostics and tests; not a platform call).
std::size_t darwinObserverCount(const std::string& name);
} // namespace lumin::foundation
