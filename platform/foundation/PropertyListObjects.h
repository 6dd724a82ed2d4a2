#pragma once

#include "platform/objc/NSObject.h"

#include <string>
#include <string_view>

namespace plist {
class Value;
}

// Property-list files as the platform's objects: dictionaries, arrays,
// strings, numbers, booleans, data and dates.
namespace lumin::foundation {

struct PropertyListRead {
    Ref<NSObject> root;  // none when the file did not read
    std::string problem; // why, naming the file
};

// Reads the property list at a device path, behind the guards every
// untrusted file goes through.
PropertyListRead readPropertyListFile(std::string_view devicePath);

// A value already read (and guarded) as the platform's objects.
Ref<NSObject> objectFromPropertyList(const plist::Value& value);

// Writes the object tree as an XML property list at a device path,
// atomically; answers an empty string on success, else the problem.
std::string writePropertyListFile(std::string_view devicePath, const NSObject* root);

} // namespace lumin::foundation
