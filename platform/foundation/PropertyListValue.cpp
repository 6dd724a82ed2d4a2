/*
 * Implements plist::Value's checked accessors, its dictionary lookup, the kind names, and a
 * destructor that takes apart nested arrays and dictionaries without recursion. The destructor and
 * moveItemsInto work as a pair: items are drained into a worklist, so each Value is destroyed only
 * after its own children have been moved away.
 */
#include "platform/foundation/PropertyListValue.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace lumin::plist {

std::string_view kindName(Kind kind) {
    switch (kind) {
    case Kind::Boolean:
        return "boolean";
    case Kind::Integer:
        return "integer";
    case Kind::UnsignedInteger:
        return "unsigned integer";
    case Kind::Real:
        return "real";
    case Kind::String:
        return "string";
    case Kind::Data:
        return "data";
    case Kind::Date:
        return "date";
    case Kind::Array:
        return "array";
    case Kind::Dictionary:
        return "dictionary";
    }
    // Reached only for a Kind outside its enumerators, such as one cast from a bad integer; with
    // asserts off, the answer is "unknown".
    assert(false && "every Kind has a name");
    return "unknown";
}

Value::~Value() {
    // Each nested array or dictionary would otherwise be destroyed by a call
    // inside its parent's destruction. Here the items are moved out level by
    // level into one list, and each is destroyed once it holds nothing.
    if (!isArray() && !isDictionary()) {
        // Scalars own no nested Values, so their member destruction is already flat.
        return;
    }
    std::vector<Value> pending;
    moveItemsInto(pending);
    while (!pending.empty()) {
        // The item is moved out and popped before its children are appended, because push_back may
        // reallocate pending and invalidate anything pointing into it. When item goes out of scope
        // it is an empty container, so its own destructor drains nothing and the stack stays one
        // frame deep.
        Value item = std::move(pending.back());
        pending.pop_back();
        item.moveItemsInto(pending);
    }
}

void Value::moveItemsInto(std::vector<Value>& into) {
    if (auto* array = std::get_if<Array>(&storage_)) {
        std::move(array->begin(), array->end(), std::back_inserter(into));
        // Clearing destroys only the moved-from shells, which hold no items.
        array->clear();
    } else if (auto* dictionary = std::get_if<Dictionary>(&storage_)) {
        // The keys stay behind and are freed by clear; only the values can nest.
        for (auto& entry : *dictionary) {
            into.push_back(std::move(entry.second));
        }
        dictionary->clear();
    }
}

bool Value::asBoolean() const {
    // The assert is gone under NDEBUG, and std::get then throws std::bad_variant_access on a wrong
    // kind instead; the same holds for every accessor below.
    assert(isBoolean() && "asBoolean on a value of another kind");
    return std::get<bool>(storage_);
}

std::int64_t Value::asInteger() const {
    assert(isInteger() && "asInteger on a value of another kind");
    return std::get<std::int64_t>(storage_);
}

std::uint64_t Value::asUnsignedInteger() const {
    assert(isUnsignedInteger() && "asUnsignedInteger on a value of another kind");
    return std::get<std::uint64_t>(storage_);
}

double Value::asReal() const {
    assert(isReal() && "asReal on a value of another kind");
    return std::get<double>(storage_);
}

const std::string& Value::asString() const {
    assert(isString() && "asString on a value of another kind");
    return std::get<std::string>(storage_);
}

const Data& Value::asData() const {
    assert(isData() && "asData on a value of another kind");
    return std::get<Data>(storage_);
}

Date Value::asDate() const {
    assert(isDate() && "asDate on a value of another kind");
    return std::get<Date>(storage_);
}

const Array& Value::asArray() const {
    assert(isArray() && "asArray on a value of another kind");
    return std::get<Array>(storage_);
}

Array& Value::asArray() {
    assert(isArray() && "asArray on a value of another kind");
    return std::get<Array>(storage_);
}

const Dictionary& Value::asDictionary() const {
    assert(isDictionary() && "asDictionary on a value of another kind");
    return std::get<Dictionary>(storage_);
}

Dictionary& Value::asDictionary() {
    assert(isDictionary() && "asDictionary on a value of another kind");
    return std::get<Dictionary>(storage_);
}

const Value* Value::find(std::string_view key) const {
    // Unlike asDictionary, this answers null for a value that is not a dictionary instead of
    // asserting, so any value can be probed.
    const auto* dictionary = std::get_if<Dictionary>(&storage_);
    if (!dictionary) {
        return nullptr;
    }
    const auto entry = dictionary->find(key);
    return entry == dictionary->end() ? nullptr : &entry->second;
}

} // namespace lumin::plist
