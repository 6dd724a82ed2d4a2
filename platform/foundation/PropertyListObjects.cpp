/*
 * Converts between plist::Value trees and the platform's object trees, and reads and writes
 * property-list files in that form. Reading maps the device path, parses the file with
 * plist::readFile under a default Limits, and turns each value kind into its object by recursion.
 * Writing walks the objects back into a value through valueFrom, which tracks depth and leaves its
 * first problem in a string the caller owns, then hands that value to plist::writeFileAtomically.
 */
#include "platform/foundation/PropertyListObjects.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objc/MessageSend.h"

#include <optional>

namespace lumin::foundation {
namespace {

// Declared ahead so that propertyListFrom, which is defined before it, can call it.
std::optional<plist::Value> valueFrom(const NSObject* object, std::size_t depth,
                                      std::string& problem);

} // namespace

// The value tree's depth is bounded by the reader's limits, so converting it
// by recursion stays within the stack.
Ref<NSObject> objectFromPropertyList(const plist::Value& value) {
    // Booleans and the three numeric kinds all become NSNumber, each built from the accessor's own
    // type.
    switch (value.kind()) {
    case plist::Kind::Boolean:
        return NSNumber::from(value.asBoolean());
    case plist::Kind::Integer:
        return NSNumber::from(value.asInteger());
    case plist::Kind::UnsignedInteger:
        return NSNumber::from(value.asUnsignedInteger());
    case plist::Kind::Real:
        return NSNumber::from(value.asReal());
    case plist::Kind::String:
        return NSString::from(value.asString());
    case plist::Kind::Data:
        return NSData::from(value.asData());
    case plist::Kind::Date:
        // The date keeps its seconds since 2001 as a double, fractions included.
        return NSDate::from(value.asDate().secondsSince2001);
    case plist::Kind::Array: {
        std::vector<Ref<NSObject>> items;
        items.reserve(value.asArray().size());
        for (const plist::Value& item : value.asArray()) {
            items.push_back(objectFromPropertyList(item));
        }
        return NSArray::from(std::move(items));
    }
    case plist::Kind::Dictionary: {
        ObjectMap entries;
        for (const auto& [key, item] : value.asDictionary()) {
            entries.emplace(NSString::from(key), objectFromPropertyList(item));
        }
        return NSDictionary::from(std::move(entries));
    }
    }
    // Reached only for a Kind outside the cases above.
    return nullptr;
}

std::optional<plist::Value> propertyListFrom(const NSObject* object, std::string& problem) {
    return valueFrom(object, 0, problem);
}

namespace {

// Objects that have no property-list form (and dictionaries with keys that
// are not strings) make the whole write fail, as on the platform.
std::optional<plist::Value> valueFrom(const NSObject* object, std::size_t depth,
                                      std::string& problem) {
    // The root is depth 0 and each level adds one, scalars included. With a maxDepth of 2, an
    // array inside an array inside an array is accepted, but a scalar inside the innermost one
    // sits at depth 3 and is refused. The bound comes from a default Limits, not from the caller.
    if (depth > plist::Limits{}.maxDepth) {
        problem = "nested too deeply";
        return std::nullopt;
    }
    auto self = const_cast<NSObject*>(object);
    // The casts are tried in turn, and the first that succeeds decides the form. The NSNumber's
    // variant becomes a Value through the constructor for the type it holds, so an unsigned number
    // that fits int64 becomes an Integer.
    if (auto number = objc::cast<NSNumber>(self)) {
        return std::visit([](auto v) { return plist::Value(v); }, number->value());
    }
    if (auto string = objc::cast<NSString>(self)) {
        return plist::Value(string->utf8());
    }
    if (auto data = objc::cast<NSData>(self)) {
        return plist::Value(data->bytes());
    }
    if (auto date = objc::cast<NSDate>(self)) {
        return plist::Value(plist::Date{date->timeIntervalSinceReferenceDate()});
    }
    if (auto array = objc::cast<NSArray>(self)) {
        plist::Array items;
        for (const Ref<NSObject>& item : array->objects()) {
            auto value = valueFrom(item.get(), depth + 1, problem);
            // A failing item ends the whole array. The problem stays as its own call set it, so
            // the message names the innermost cause.
            if (!value) {
                return std::nullopt;
            }
            items.push_back(std::move(*value));
        }
        return plist::Value(std::move(items));
    }
    if (auto dictionary = objc::cast<NSDictionary>(self)) {
        plist::Dictionary entries;
        // A key that is not an NSString fails the whole write instead of being skipped. Keys go
        // into a std::map by their UTF-8 text, and emplace keeps the first entry, so two keys with
        // the same text leave one.
        for (const auto& [key, item] : dictionary->entries()) {
            auto name = objc::cast<NSString>(key.get());
            if (!name) {
                problem = "a dictionary key is not a string";
                return std::nullopt;
            }
            auto value = valueFrom(item.get(), depth + 1, problem);
            if (!value) {
                return std::nullopt;
            }
            entries.emplace(name->utf8(), std::move(*value));
        }
        return plist::Value(std::move(entries));
    }
    // Anything else is named by its runtime class in the message.
    problem = std::string("an object of class ") + class_getName(object_getClass(object)) +
              " has no property-list form";
    return std::nullopt;
}

} // namespace

lumin::Result<Ref<NSObject>> readPropertyListFile(std::string_view devicePath) {
    // Errors from the read pass through unchanged.
    auto read = plist::readFile(DeviceRoot::map(devicePath), plist::Limits{});
    if (!read) {
        return read.error();
    }
    return objectFromPropertyList(read.value());
}

std::string writePropertyListFile(std::string_view devicePath, const NSObject* root) {
    std::filesystem::path path = DeviceRoot::map(devicePath);
    std::string problem;
    // A null root is refused before any conversion, with its own message. A failed conversion
    // reports the problem valueFrom left. Either message starts with the mapped host path, not the
    // device path.
    auto value = root ? propertyListFrom(root, problem) : std::nullopt;
    if (!value) {
        return path.string() + ": " + (root ? problem : "nothing to write");
    }
    auto written = plist::writeFileAtomically(path, *value);
    // An empty string means success; a failed write gives its message alone.
    return written ? std::string() : written.error().message;
}

} // namespace lumin::foundation
