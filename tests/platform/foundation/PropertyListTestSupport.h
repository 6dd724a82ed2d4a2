#pragma once

#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <plist/plist.h>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lumin::plist {

// Lets GoogleTest show a value as its XML when an expectation fails.
inline void PrintTo(const Value& value, std::ostream* out) {
    const Result<std::string> xml = toXml(value);
    *out << (xml ? xml.value()
                 : "(" + std::string(kindName(value.kind())) +
                       " not writable: " + xml.error().message + ")");
}

} // namespace lumin::plist

namespace lumin::plist::testing {

// A new, empty folder under the system's temporary folder, removed with
// whatever it holds when it goes.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumin-plist-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // The names of what the folder holds, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

// libplist's own parse of an XML text: null when it refuses it.
inline PlistHolder libplistFromXml(std::string_view xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    return PlistHolder(root);
}

// The binary twin of an XML list, as libplist writes it.
inline std::string libplistBinaryFromXml(std::string_view xml) {
    const PlistHolder root = libplistFromXml(xml);
    if (!root) {
        return {};
    }
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    std::string binary(bytes, length);
    plist_to_bin_free(bytes);
    return binary;
}

inline std::string bigEndian(std::uint64_t number, unsigned size) {
    std::string bytes(size, '\0');
    for (unsigned i = 0; i < size; ++i) {
        bytes[size - 1 - i] = static_cast<char>(number >> (8 * i));
    }
    return bytes;
}

// What a built binary list's trailer says; unset fields say the truth.
struct BinaryTrailer {
    unsigned offsetSize = 4;
    unsigned referenceSize = 4;
    std::optional<std::uint64_t> objectCount;
    std::optional<std::uint64_t> offsetTableStart;
    std::optional<std::uint64_t> offsetOfLastObject;
};

// Builds a binary property list object by object, to make damaged and hostile
// ones that no writer would. References are 4 bytes unless the trailer says
// otherwise.
class BinaryBuilder {
public:
    using Ref = std::uint64_t;

    // An object given as its encoded bytes.
    Ref add(std::string encoded) {
        objects_.push_back(std::move(encoded));
        return objects_.size() - 1;
    }
    // Replaces an object, to close a cycle through one added earlier.
    void replace(Ref object, std::string encoded) { objects_.at(object) = std::move(encoded); }

    Ref boolean(bool value) { return add(std::string(1, value ? '\x09' : '\x08')); }
    Ref integer(std::int64_t value) {
        return add("\x13" + bigEndian(static_cast<std::uint64_t>(value), 8));
    }
    Ref real(double value) {
        return add("\x23" + bigEndian(std::bit_cast<std::uint64_t>(value), 8));
    }
    Ref date(double secondsSince2001) {
        return add("\x33" + bigEndian(std::bit_cast<std::uint64_t>(secondsSince2001), 8));
    }
    Ref string(std::string_view ascii) {
        return add(header(0x5, ascii.size()) + std::string(ascii));
    }
    Ref array(const std::vector<Ref>& items) { return add(arrayBytes(items)); }
    Ref dictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values) {
        return add(dictionaryBytes(keys, values));
    }

    static std::string header(unsigned type, std::uint64_t count) {
        if (count < 15) {
            return std::string(1, static_cast<char>(type << 4 | count));
        }
        return std::string(1, static_cast<char>(type << 4 | 0xF)) + "\x13" + bigEndian(count, 8);
    }
    static std::string arrayBytes(const std::vector<Ref>& items) {
        std::string bytes = header(0xA, items.size());
        for (Ref item : items) {
            bytes += bigEndian(item, 4);
        }
        return bytes;
    }
    static std::string dictionaryBytes(const std::vector<Ref>& keys,
                                       const std::vector<Ref>& values) {
        std::string bytes = header(0xD, keys.size());
        for (Ref key : keys) {
            bytes += bigEndian(key, 4);
        }
        for (Ref value : values) {
            bytes += bigEndian(value, 4);
        }
        return bytes;
    }

    std::string build(Ref top, const BinaryTrailer& trailer = BinaryTrailer()) const {
        std::string bytes = "bplist00";
        std::vector<std::uint64_t> offsets;
        for (const std::string& object : objects_) {
            offsets.push_back(bytes.size());
            bytes += object;
        }
        if (trailer.offsetOfLastObject) {
            offsets.back() = *trailer.offsetOfLastObject;
        }
        const std::uint64_t tableStart = bytes.size();
        for (std::uint64_t offset : offsets) {
            bytes += bigEndian(offset, trailer.offsetSize);
        }
        bytes += std::string(6, '\0');
        bytes += static_cast<char>(trailer.offsetSize);
        bytes += static_cast<char>(trailer.referenceSize);
        bytes += bigEndian(trailer.objectCount.value_or(objects_.size()), 8);
        bytes += bigEndian(top, 8);
        bytes += bigEndian(trailer.offsetTableStart.value_or(tableStart), 8);
        return bytes;
    }

private:
    std::vector<std::string> objects_;
};

// An XML list of `depth` arrays nested inside one another, the innermost empty.
inline std::string nestedArraysXml(std::size_t depth) {
    std::string xml = "<plist>";
    for (std::size_t i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    return xml + "</plist>";
}

// The binary twin of nestedArraysXml, built object by object: object i holds
// object i + 1.
inline std::string nestedArraysBinary(std::size_t depth) {
    BinaryBuilder builder;
    for (std::size_t i = 0; i + 1 < depth; ++i) {
        builder.array({i + 1});
    }
    builder.array({});
    return builder.build(0);
}

// A value of `depth` arrays nested inside one another, built without recursion.
inline Value nestedArrays(std::size_t depth) {
    Value root = Array{};
    Value* innermost = &root;
    for (std::size_t i = 1; i < depth; ++i) {
        innermost = &innermost->asArray().emplace_back(Array{});
    }
    return root;
}

} // namespace lumin::plist::testing
