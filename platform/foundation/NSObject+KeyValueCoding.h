#pragma once

#include "platform/objc/NSObject.h"

#include <string_view>

class NSString;

// Key-value lookup: `valueForKey:` finds a private field registered with the
// object's class (or a superclass) under the key itself or the key with a
// leading underscore. An unknown key answers none rather than stopping the
// process, so a caller reaching for a field a class does not have gets a
// defined answer.
Ref<NSObject> valueForKey(const NSObject* object, Borrowed<NSString> key);
Ref<NSObject> valueForKey(const NSObject* object, std::string_view key);
