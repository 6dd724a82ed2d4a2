#include "platform/foundation/PropertyListNode.h"

#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/Utf8.h"

#include <bit>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace lumin::plist {

namespace {

// libplist 2.2 hands out its dictionary keys and iterators from malloc.
struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};
using Malloced = std::unique_ptr<void, FreeDeleter>;
using MallocedString = std::unique_ptr<char, FreeDeleter>;

struct BinaryDeleter {
    void operator()(char* bytes) const { plist_to_bin_free(bytes); }
};

// ---- from libplist --------------------------------------------------------

// libplist 2.2's getters lose two facts: whether an integer with its top bit
// set is negative (int64) or above INT64_MAX (uint64), and a date's exact
// seconds (they come as truncated 32-bit seconds plus microseconds, whose sign
// is lost within a second before 2001). Its binary writer keeps both, so such
// a value is encoded alone and its one object read back with our reader.
Result<Value> exactValueOf(plist_t node) {
    char* encoded = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &encoded, &length);
    const std::unique_ptr<char, BinaryDeleter> holder(encoded);
    if (!encoded) {
        return invalid("libplist could not re-encode a value");
    }
    const std::string_view bytes(encoded, length);
    const Result<binary::Layout> layout = binary::Layout::read(bytes);
    if (!layout) {
        return layout.error();
    }
    const Result<binary::Object> object = layout.value().object(layout.value().topObject());
    if (!object) {
        return object.error();
    }
    const std::string_view body = layout.value().body(object.value());
    switch (object.value().type) {
    case binary::ObjectType::Integer:
        if (body.size() == 16) {
            return Value(binary::readBigEndian(body, 8, 8));
        }
        if (body.size() == 8) {
            return Value(static_cast<std::int64_t>(binary::readBigEndian(body, 0, 8)));
        }
        break;
    case binary::ObjectType::Date: {
        const double seconds = std::bit_cast<double>(binary::readBigEndian(body, 0, 8));
        if (!std::isfinite(seconds)) {
            return invalid("a date that is not a finite number of seconds");
        }
        return Value(Date{seconds});
    }
    default:
        break;
    }
    return invalid("libplist re-encoded a value as something else");
}

Result<Value> scalarFromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t boolean = 0;
        plist_get_bool_val(node, &boolean);
        return Value(boolean != 0);
    }
    case PLIST_UINT: {
        std::uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        if (bits <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Value(static_cast<std::int64_t>(bits));
        }
        return exactValueOf(node);
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        if (!std::isfinite(real)) {
            return invalid("a real that is not finite (" + std::to_string(real) + ")");
        }
        return Value(real);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return Value(text ? std::string(text, static_cast<std::size_t>(length)) : std::string());
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const auto* bytes =
            reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
        return Value(bytes ? Data(bytes, bytes + length) : Data());
    }
    case PLIST_DATE:
        return exactValueOf(node);
    case PLIST_UID:
        return invalid("a UID (a keyed archive's reference), which has no plain value");
    case PLIST_KEY:
        return invalid("a dictionary key where a value belongs");
    default:
        return invalid("a value of a type libplist does not name");
    }
}

// An array or dictionary whose items are still to be read into `target`.
struct ReadFrame {
    plist_t node;
    bool isDictionary;
    Malloced iterator;
    Value* target;
};

// ---- to libplist ----------------------------------------------------------

// XML 1.0 has no way to write NUL or the other C0 controls but tab, newline
// and return; and libplist takes C strings, so a NUL would cut the text short.
// Other programs read what is written here with strict XML parsers: text must
// be well-formed UTF-8 of characters XML 1.0 allows.
Result<void> checkWritableText(std::string_view text, std::string_view what) {
    for (std::size_t at = 0; at < text.size();) {
        const auto [length, code] = lumin::foundation::decodeUtf8(text.substr(at));
        if (length == 0) {
            return invalid(std::string(what) + " is not valid UTF-8 (at byte " +
                           std::to_string(at) + ")");
        }
        if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE ||
            code == 0xFFFF) {
            return invalid(std::string(what) + " holds the character " + std::to_string(code) +
                           ", which XML cannot carry");
        }
        at += length;
    }
    return {};
}

// libplist 2.2's plist_new_uint marks every number signed, so UINT64_MAX would
// be written as -1. Its XML parser marks a number above INT64_MAX unsigned,
// and is the one public way to make such a node.
Result<Node> unsignedNode(std::uint64_t number) {
    const std::string xml = "<plist><integer>" + std::to_string(number) + "</integer></plist>";
    plist_t raw = nullptr;
    plist_from_xml(xml.c_str(), static_cast<std::uint32_t>(xml.size()), &raw);
    Node node(raw);
    if (!node || plist_get_node_type(node.get()) != PLIST_UINT) {
        return invalid("libplist could not make the integer " + std::to_string(number));
    }
    return node;
}

// plist_new_date takes 32-bit seconds, 1932 to 2069 only, but libplist's XML
// parser reads any four-digit year: a date node is made from its XML form.
Result<Node> dateNode(Date date) {
    using namespace std::chrono;
    constexpr double unixSecondsAt2001 = 978307200;
    const double unixSeconds = std::floor(date.secondsSince2001) + unixSecondsAt2001;
    // XML dates are read with four-digit years, and libplist writes a year
    // before 1000 with fewer digits.
    constexpr double earliest = -30610224000; // 1000-01-01T00:00:00Z
    constexpr double latest = 253402300799;   // 9999-12-31T23:59:59Z
    if (!(unixSeconds >= earliest && unixSeconds <= latest)) {
        return invalid("a date " + std::to_string(date.secondsSince2001) +
                       " s from 2001, outside the years 1000 to 9999");
    }
    const sys_seconds moment{seconds{static_cast<std::int64_t>(unixSeconds)}};
    const sys_days day = floor<days>(moment);
    const year_month_day calendar{day};
    const hh_mm_ss time{moment - day};
    char text[64];
    std::snprintf(text, sizeof text, "<plist><date>%04d-%02u-%02uT%02d:%02d:%02dZ</date></plist>",
                  static_cast<int>(calendar.year()), static_cast<unsigned>(calendar.month()),
                  static_cast<unsigned>(calendar.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    plist_t raw = nullptr;
    plist_from_xml(text, static_cast<std::uint32_t>(std::strlen(text)), &raw);
    Node node(raw);
    if (!node || plist_get_node_type(node.get()) != PLIST_DATE) {
        return invalid(std::string("libplist could not make the date ") + text);
    }
    return node;
}

// A node for a scalar, or an empty node for an array or dictionary.
Result<Node> shellFromValue(const Value& value, const Limits& limits) {
    switch (value.kind()) {
    case Kind::Boolean:
        return Node(plist_new_bool(value.asBoolean() ? 1 : 0));
    case Kind::Integer:
        // Marked signed by plist_new_uint, so a negative number is written so.
        return Node(plist_new_uint(static_cast<std::uint64_t>(value.asInteger())));
    case Kind::UnsignedInteger:
        return unsignedNode(value.asUnsignedInteger());
    case Kind::Real:
        if (!std::isfinite(value.asReal())) {
            return invalid("a real that is not finite (" + std::to_string(value.asReal()) + ")");
        }
        return Node(plist_new_real(value.asReal()));
    case Kind::String:
        if (auto writable = checkWritableText(value.asString(), "a string"); !writable) {
            return writable.error();
        }
        return Node(plist_new_string(value.asString().c_str()));
    case Kind::Data:
        return Node(plist_new_data(reinterpret_cast<const char*>(value.asData().data()),
                                   value.asData().size()));
    case Kind::Date:
        return dateNode(value.asDate());
    case Kind::Array:
        return Node(plist_new_array());
    case Kind::Dictionary:
        if (value.asDictionary().size() > limits.maxDictionaryKeys) {
            return invalid("a dictionary of " + std::to_string(value.asDictionary().size()) +
                           " keys, more than " + std::to_string(limits.maxDictionaryKeys));
        }
        return Node(plist_new_dict());
    }
    assert(false && "every Kind is handled");
    return invalid("a value of no kind");
}

// An array or dictionary whose items are still to be added to `target`.
struct WriteFrame {
    const Value* source;
    std::size_t nextIndex;
    Dictionary::const_iterator nextEntry;
    plist_t target;
};

} // namespace

Result<Value> valueFromNode(plist_t root, const Limits& limits) {
    Value result;
    std::vector<ReadFrame> stack;

    // Fills `slot` with the node's value; an array or dictionary starts empty
    // and its frame is pushed, to be filled as the walk reaches its items. The
    // slot stays put meanwhile: nothing is added to its parent until it is done.
    const auto place = [&](plist_t node, Value& slot) -> Result<void> {
        const plist_type type = plist_get_node_type(node);
        if (type != PLIST_ARRAY && type != PLIST_DICT) {
            Result<Value> scalar = scalarFromNode(node);
            if (!scalar) {
                return scalar.error();
            }
            slot = std::move(scalar).value();
            return {};
        }
        if (stack.size() + 1 > limits.maxDepth) {
            return invalid(nestingMessage(limits));
        }
        plist_array_iter iterator = nullptr;
        if (type == PLIST_ARRAY) {
            slot = Array{};
            slot.asArray().reserve(plist_array_get_size(node));
            plist_array_new_iter(node, &iterator);
        } else {
            slot = Dictionary{};
            plist_dict_new_iter(node, &iterator);
        }
        stack.push_back(ReadFrame{node, type == PLIST_DICT, Malloced(iterator), &slot});
        return {};
    };

    if (auto placed = place(root, result); !placed) {
        return placed.error();
    }
    while (!stack.empty()) {
        ReadFrame& frame = stack.back();
        plist_t child = nullptr;
        Value* slot = nullptr;
        if (frame.isDictionary) {
            char* key = nullptr;
            plist_dict_next_item(frame.node, frame.iterator.get(), &key, &child);
            const MallocedString keyHolder(key);
            if (child && !key) {
                return invalid("a dictionary entry without a key");
            }
            if (child) {
                // A key given twice (possible in a binary list) keeps its last value.
                slot = &frame.target->asDictionary().insert_or_assign(key, Value()).first->second;
            }
        } else {
            plist_array_next_item(frame.node, frame.iterator.get(), &child);
            if (child) {
                slot = &frame.target->asArray().emplace_back();
            }
        }
        if (!child) {
            stack.pop_back();
            continue;
        }
        if (auto placed = place(child, *slot); !placed) {
            return placed.error();
        }
    }
    return result;
}

Result<Node> nodeFromValue(const Value& value, const Limits& limits) {
    std::vector<WriteFrame> stack;

    // A node for `source`, and for an array or dictionary a frame whose items
    // are added later. The caller attaches the node where it belongs.
    const auto make = [&](const Value& source) -> Result<Node> {
        Result<Node> node = shellFromValue(source, limits);
        if (!node || (!source.isArray() && !source.isDictionary())) {
            return node;
        }
        if (stack.size() + 1 > limits.maxDepth) {
            return invalid(nestingMessage(limits));
        }
        const auto firstEntry =
            source.isDictionary() ? source.asDictionary().begin() : Dictionary::const_iterator{};
        stack.push_back(WriteFrame{&source, 0, firstEntry, node.value().get()});
        return node;
    };

    Result<Node> root = make(value);
    if (!root) {
        return root;
    }
    while (!stack.empty()) {
        WriteFrame& frame = stack.back();
        const plist_t parent = frame.target;
        if (frame.source->isArray()) {
            const Array& items = frame.source->asArray();
            if (frame.nextIndex == items.size()) {
                stack.pop_back();
                continue;
            }
            Result<Node> child = make(items[frame.nextIndex++]);
            if (!child) {
                return child;
            }
            plist_array_append_item(parent, std::move(child).value().release());
        } else {
            if (frame.nextEntry == frame.source->asDictionary().end()) {
                stack.pop_back();
                continue;
            }
            const auto& [key, item] = *frame.nextEntry++;
            if (auto writable = checkWritableText(key, "a dictionary key"); !writable) {
                return writable.error();
            }
            Result<Node> child = make(item);
            if (!child) {
                return child;
            }
            plist_dict_set_item(parent, key.c_str(), std::move(child).value().release());
        }
    }
    return root;
}

} // namespace lumin::plist
