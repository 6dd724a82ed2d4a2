#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The layout of a binary property list ("bplist00"), read without trusting it:
// every offset, length and reference is checked against the bytes at hand.
// It serves the checks made before libplist parses a list, and reading the
// exact bits of a single value back from libplist.
namespace lumin::plist::binary {

inline constexpr std::string_view magic = "bplist00";

// The high nibble of an object's marker byte.
enum class ObjectType : std::uint8_t {
    Simple = 0x0, // null, false, true, fill
    Integer = 0x1,
    Real = 0x2,
    Date = 0x3,
    Data = 0x4,
    AsciiString = 0x5,
    Utf16String = 0x6,
    Uid = 0x8,
    Array = 0xA,
    Set = 0xC,
    Dictionary = 0xD,
};

// One object's marker, decoded, and where its body lies. The body of an array
// or set is `count` references; a dictionary's is `count` key references then
// `count` value references.
struct Object {
    ObjectType type;
    std::uint8_t info;   // low nibble of the marker
    std::uint64_t count; // bytes, UTF-16 units or elements, as the type says
    std::size_t bodyStart;
    std::size_t bodySize;

    bool isContainer() const;
    bool isString() const;
};

// The trailer and offset table of a binary list, checked to lie inside it.
// It views the bytes it was read from, which must outlive it.
class Layout {
public:
    // Errors are ErrorKind::Invalid, saying what is wrong.
    static Result<Layout> read(std::string_view bytes);

    std::uint64_t objectCount() const { return objectCount_; }
    std::uint64_t topObject() const { return topObject_; }

    // Decodes object `index` (< objectCount) and checks that its body lies
    // inside the list. Says nothing of the objects it refers to.
    Result<Object> object(std::uint64_t index) const;

    // The object that the `position`-th reference in `container`'s body names;
    // an error if it names no object of this list.
    Result<std::uint64_t> reference(const Object& container, std::uint64_t position) const;

    // The body's bytes.
    std::string_view body(const Object& object) const;

private:
    Layout() = default;

    std::string_view bytes_;
    std::size_t objectsEnd_ = 0; // where the trailer starts
    std::size_t offsetTableStart_ = 0;
    unsigned offsetSize_ = 0;
    unsigned referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
};

// A big-endian unsigned number of `size` (1..8) bytes.
std::uint64_t readBigEndian(std::string_view bytes, std::size_t start, unsigned size);

} // namespace lumin::plist::binary
