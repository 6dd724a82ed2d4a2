#pragma once

#include "platform/foundation/PropertyListValue.h"
#include "platform/foundation/Result.h"
#include "platform/objc/NSObject.h"

#include <optional>
#include <string>
#include <string_view>

// Property-list files as the platform's objects: dictionaries, arrays,
// strings, numbers, booleans, data and dates.
namespace lumin::foundation {

// A property-list value as the platform's objects: dictionaries are
// NSDictionary, numbers and booleans NSNumber, and so on.
Ref<NSObject> objectFromPropertyList(const plist::Value& value);

// The property-list value of an object tree; none, with the problem, for an
// object that has no property-list form (or a dictionary key that is not a
// string), or a tree nested too deeply.
std::optional<plist::Value> propertyListFrom(const NSObject* object, std::string& problem);

// Reads the property list at a device path, behind the guards every
// untrusted file goes through; an error names the file.
lumin::Result<Ref<NSObject>> readPropertyListFile(std::string_view devicePath);

// Writes the object tree as an XML property list at a device path,
// atomically; answers an empty string on success, else the problem.
std::string writePropertyListFile(std::string_view devicePath, const NSObject* root);

} // namespace lumin::foundation
