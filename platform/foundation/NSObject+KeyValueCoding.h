#pragma once

#include "platform/objc/NSObject.h"

#include <string_view>

class NSString;

// Key-value coding, as the platform does it for the keys our classes have.
//
// `valueForKey:` asks the object's accessor method first (`key`, then
// `isKey`), boxing a number or a truth value in an NSNumber, then the private
// fields registered with its class or a superclass under `_key` or the key
// itself. `setValue:forKey:` sends `setKey:` (unboxing an NSNumber where the
// setter takes a number), else writes such a field. An unknown key, or a
// value the accessor or field cannot take, answers none or changes nothing
// rather than stopping the process, so a caller reaching for a key a class
// does not have gets a defined answer.
Ref<NSObject> valueForKey(const NSObject* object, Borrowed<NSString> key);
Ref<NSObject> valueForKey(const NSObject* object, std::string_view key);
void setValueForKey(NSObject* object, Borrowed<NSObject> value, Borrowed<NSString> key);
void setValueForKey(NSObject* object, Borrowed<NSObject> value, std::string_view key);
