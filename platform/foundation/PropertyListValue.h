#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumin::plist {

// A moment as property lists keep it: seconds since 2001-01-01 00:00:00 UTC.
struct Date {
    double secondsSince2001 = 0;

    friend bool operator==(const Date&, const Date&) = default;
};

class Value;

using Data = std::vector<std::uint8_t>;
using Array = std::vector<Value>;
// Sorted by key, so that walking a dictionary and writing it are deterministic.
// The transparent comparison lets `find` take a string_view without a copy.
using Dictionary = std::map<std::string, Value, std::less<>>;

enum class Kind {
    Boolean,
    Integer,         // int64
    UnsignedInteger, // uint64 above INT64_MAX; anything smaller is an Integer
    Real,
    String,
    Data,
    Date,
    Array,
    Dictionary,
};

// "boolean", "integer", ..., for messages.
std::string_view kindName(Kind kind);

// One node of a property list: a scalar, or an array or dictionary of nodes.
// A default-constructed Value is the boolean false.
//
// Destroying a value takes constant stack however deep it nests, so that a
// tree too deep to write can still be let go of; copying and comparing recurse
// once per level (parsed trees are at most Limits::maxDepth deep).
class Value {
public:
    Value() = default;
    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    ~Value();

    Value(bool boolean) : storage_(boolean) {}
    template <std::signed_integral T>
    Value(T integer) : storage_(std::int64_t{integer}) {}
    // An unsigned number that fits int64 is stored as an Integer, so that one
    // number has one representation and compares equal however it was made.
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) Value(T integer) {
        if (static_cast<std::uint64_t>(integer) <= static_cast<std::uint64_t>(INT64_MAX)) {
            storage_ = static_cast<std::int64_t>(integer);
        } else {
            storage_ = static_cast<std::uint64_t>(integer);
        }
    }
    Value(double real) : storage_(real) {}
    Value(std::string string) : storage_(std::move(string)) {}
    Value(std::string_view string) : storage_(std::string(string)) {}
    Value(const char* string) : storage_(std::string(string)) {}
    Value(Data data) : storage_(std::move(data)) {}
    Value(Date date) : storage_(date) {}
    Value(Array array) : storage_(std::move(array)) {}
    Value(Dictionary dictionary) : storage_(std::move(dictionary)) {}

    Kind kind() const { return static_cast<Kind>(storage_.index()); }

    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isUnsignedInteger() const { return kind() == Kind::UnsignedInteger; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // Each accessor asserts that the value is of its kind: ask with isX() first.
    bool asBoolean() const;
    std::int64_t asInteger() const;
    std::uint64_t asUnsignedInteger() const;
    double asReal() const;
    const std::string& asString() const;
    const Data& asData() const;
    Date asDate() const;
    const Array& asArray() const;
    Array& asArray();
    const Dictionary& asDictionary() const;
    Dictionary& asDictionary();

    // The value under `key`, or null when this is not a dictionary or has no
    // such key.
    const Value* find(std::string_view key) const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    // Moves this value's items, if it has any, to the end of `into`.
    void moveItemsInto(std::vector<Value>& into);

    // The order of the alternatives is the order of Kind.
    std::variant<bool, std::int64_t, std::uint64_t, double, std::string, Data, Date, Array,
                 Dictionary>
        storage_;
};

} // namespace lumin::plist
