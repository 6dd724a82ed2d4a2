/*
 * Checks the structure of a binary property list before any value in it is read. Layout::read
 * checks the 32-byte trailer: the offset and reference widths, the object count, the root index,
 * and that the offset table fits between the header and the trailer. Layout::object looks up one
 * object's offset, decodes its marker byte, and works out its body and checks its bounds.
 * reference reads one entry of a container's body and checks that it names an existing object, and
 * body returns the bytes. Nothing here follows references by itself, so a caller walks the object
 * graph one checked step at a time.
 */
#include "platform/foundation/BinaryPropertyList.h"

#include <cassert>
#include <string>

namespace lumin::plist::binary {

namespace {

// The trailer's bytes 6 and 7 hold the offset and reference sizes; bytes 8, 16 and 24 start the
// 8-byte object count, root index and offset-table start, all big-endian.
constexpr std::size_t trailerSize = 32;

Error invalid(std::string message) {
    return Error{ErrorKind::Invalid, std::move(message)};
}

std::string objectName(std::uint64_t index) {
    return "object " + std::to_string(index);
}

// a * b, or false when it does not fit.
bool multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& product) {
    // The compiler builtin returns true when the product overflows, which the negation turns into
    // false.
    return !__builtin_mul_overflow(a, b, &product);
}

} // namespace

// For example, bytes 01 02 with size 2 give 0x0102, which is 258. The bounds are only asserted, so
// callers must have checked them first.
std::uint64_t readBigEndian(std::string_view bytes, std::size_t start, unsigned size) {
    assert(size >= 1 && size <= 8 && "big-endian numbers here are 1 to 8 bytes");
    assert(start <= bytes.size() && size <= bytes.size() - start && "read inside the bytes");
    std::uint64_t number = 0;
    for (unsigned i = 0; i < size; ++i) {
        number = (number << 8) | static_cast<std::uint8_t>(bytes[start + i]);
    }
    return number;
}

bool Object::isContainer() const {
    return type == ObjectType::Array || type == ObjectType::Set || type == ObjectType::Dictionary;
}

bool Object::isString() const {
    return type == ObjectType::AsciiString || type == ObjectType::Utf16String;
}

Result<Layout> Layout::read(std::string_view bytes) {
    // Checked before reading any trailer byte, so the fixed reads below stay inside the bytes.
    if (bytes.size() < magic.size() + trailerSize || bytes.substr(0, magic.size()) != magic) {
        return invalid("binary property list too short for its header and trailer");
    }
    Layout layout;
    layout.bytes_ = bytes;
    layout.objectsEnd_ = bytes.size() - trailerSize;
    const std::size_t trailer = layout.objectsEnd_;
    layout.offsetSize_ = static_cast<std::uint8_t>(bytes[trailer + 6]);
    layout.referenceSize_ = static_cast<std::uint8_t>(bytes[trailer + 7]);
    layout.objectCount_ = readBigEndian(bytes, trailer + 8, 8);
    layout.topObject_ = readBigEndian(bytes, trailer + 16, 8);
    const std::uint64_t offsetTableStart = readBigEndian(bytes, trailer + 24, 8);

    if (layout.offsetSize_ < 1 || layout.offsetSize_ > 8 || layout.referenceSize_ < 1 ||
        layout.referenceSize_ > 8) {
        return invalid("binary property list trailer has offset size " +
                       std::to_string(layout.offsetSize_) + " and reference size " +
                       std::to_string(layout.referenceSize_) + " (each must be 1 to 8)");
    }
    if (layout.objectCount_ == 0) {
        return invalid("binary property list holds no objects");
    }
    if (layout.topObject_ >= layout.objectCount_) {
        return invalid("binary property list's root is object " +
                       std::to_string(layout.topObject_) + " of " +
                       std::to_string(layout.objectCount_));
    }
    std::uint64_t tableSize = 0;
    // The size is compared against the remaining room by subtraction, after start ≤ objectsEnd_,
    // so that neither side can wrap. For example, 3 objects with 2-byte offsets need 6 bytes
    // before the trailer. Every offset that object() reads later therefore lies inside.
    if (offsetTableStart < magic.size() || offsetTableStart > layout.objectsEnd_ ||
        !multiply(layout.objectCount_, layout.offsetSize_, tableSize) ||
        tableSize > layout.objectsEnd_ - offsetTableStart) {
        return invalid("binary property list's offset table lies outside the file");
    }
    layout.offsetTableStart_ = static_cast<std::size_t>(offsetTableStart);
    return layout;
}

Result<Object> Layout::object(std::uint64_t index) const {
    assert(index < objectCount_ && "object index checked against objectCount");
    // index * offsetSize_ cannot overflow, because index < objectCount_ and read already checked
    // that objectCount_ * offsetSize_ fits.
    const std::size_t offset = static_cast<std::size_t>(
        readBigEndian(bytes_, offsetTableStart_ + index * offsetSize_, offsetSize_));
    // The offset must lie past the header and before the trailer, so the marker byte read next is
    // inside the objects.
    if (offset < magic.size() || offset >= objectsEnd_) {
        return invalid(objectName(index) + " lies outside the file");
    }
    const auto marker = static_cast<std::uint8_t>(bytes_[offset]);
    // For example, marker 0x5A gives type AsciiString with info 0xA, a 10-character string. A high
    // nibble with no enumerator still converts and is caught by the switch's default.
    Object object{static_cast<ObjectType>(marker >> 4), static_cast<std::uint8_t>(marker & 0x0F), 0,
                  offset + 1, 0};

    // Data, strings and containers keep a small count in the marker, or 0xF
    // and then an integer object holding the count.
    const auto readCount = [&]() -> Result<void> {
        if (object.info != 0x0F) {
            object.count = object.info;
            return {};
        }
        if (object.bodyStart >= objectsEnd_) {
            return invalid(objectName(index) + " is cut off");
        }
        const auto countMarker = static_cast<std::uint8_t>(bytes_[object.bodyStart]);
        // The count must be an integer object of 1, 2, 4 or 8 bytes (low nibble 0 to 3). For
        // example, 0x4F 0x10 0x14 is data whose 20 bytes begin after those three.
        if ((countMarker >> 4) != 0x1 || (countMarker & 0x0F) > 3) {
            return invalid(objectName(index) + " has a malformed length");
        }
        const unsigned countSize = 1u << (countMarker & 0x0F);
        // objectsEnd_ - bodyStart - 1 cannot wrap, because bodyStart < objectsEnd_ was just
        // checked.
        if (countSize > objectsEnd_ - object.bodyStart - 1) {
            return invalid(objectName(index) + " is cut off");
        }
        object.count = readBigEndian(bytes_, object.bodyStart + 1, countSize);
        object.bodyStart += 1 + countSize;
        return {};
    };

    std::uint64_t bodySize = 0;
    switch (object.type) {
    case ObjectType::Simple:
        // Only markers 0x08 and 0x09 (false and true) are accepted; every other simple marker is
        // refused.
        if (object.info != 0x8 && object.info != 0x9) {
            return invalid(objectName(index) + " is a null or fill object, which has no value");
        }
        break;
    case ObjectType::Integer:
        // Info n means 2^n bytes, so 0 to 4 covers 1 to 16 bytes.
        if (object.info > 4) {
            return invalid(objectName(index) + " is an integer wider than 16 bytes");
        }
        bodySize = 1u << object.info;
        break;
    case ObjectType::Real:
        if (object.info != 2 && object.info != 3) {
            return invalid(objectName(index) + " is a real of neither 4 nor 8 bytes");
        }
        bodySize = 1u << object.info;
        break;
    case ObjectType::Date:
        if (object.info != 3) {
            return invalid(objectName(index) + " is a date of other than 8 bytes");
        }
        bodySize = 8;
        break;
    case ObjectType::Uid:
        // The low nibble of a UID marker is its byte count minus one.
        bodySize = object.info + 1u;
        break;
    case ObjectType::Data:
    case ObjectType::AsciiString:
    case ObjectType::Utf16String:
    case ObjectType::Array:
    case ObjectType::Set:
    case ObjectType::Dictionary: {
        if (auto counted = readCount(); !counted) {
            return counted.error();
        }
        std::uint64_t unitSize = 1;
        if (object.type == ObjectType::Utf16String) {
            unitSize = 2;
        } else if (object.isContainer()) {
            // Each element is one reference, and a dictionary holds keys and then values, hence
            // twice as many. For example, 3 entries with 2-byte references make 12 bytes.
            unitSize = referenceSize_ * (object.type == ObjectType::Dictionary ? 2u : 1u);
        }
        if (!multiply(object.count, unitSize, bodySize)) {
            return invalid(objectName(index) + " claims more elements than fit in the file");
        }
        break;
    }
    default:
        return invalid(objectName(index) + " has the unknown type 0x" +
                       std::string(1, "0123456789abcdef"[marker >> 4]));
    }
    // bodyStart can equal objectsEnd_ after readCount, so it is compared first and the subtraction
    // stays from wrapping.
    if (object.bodyStart > objectsEnd_ || bodySize > objectsEnd_ - object.bodyStart) {
        return invalid(objectName(index) + " runs past the end of the objects");
    }
    object.bodySize = static_cast<std::size_t>(bodySize);
    return object;
}

Result<std::uint64_t> Layout::reference(const Object& container, std::uint64_t position) const {
    assert(container.isContainer() && "only containers hold references");
    // position * referenceSize_ fits because the body's size was checked against the objects'
    // extent.
    assert(position * referenceSize_ < container.bodySize && "reference inside the body");
    const std::uint64_t target = readBigEndian(
        bytes_, container.bodyStart + static_cast<std::size_t>(position) * referenceSize_,
        referenceSize_);
    // Checked here so that the caller can pass the result straight to object(), whose precondition
    // is index < objectCount_.
    if (target >= objectCount_) {
        return invalid("a reference names object " + std::to_string(target) + " of " +
                       std::to_string(objectCount_));
    }
    return target;
}

// Does no checking of its own; object must come from this layout's object().
std::string_view Layout::body(const Object& object) const {
    return bytes_.substr(object.bodyStart, object.bodySize);
}

} // namespace lumin::plist::binary
