/*
 * Reads property lists from bytes or files and writes them as XML. parse tells the format from the
 * first bytes, sends binary and XML input through the guard checks before libplist parses it, then
 * turns libplist's tree into a Value under the same limits; OpenStep text goes to its own parser.
 * readFile and readDictionaryFile add reading the file and putting the path before parse errors.
 * toXml converts a Value back through a libplist node, and writeFileAtomically checks the folder
 * before handing that text to the atomic writer.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/OpenStepPropertyList.h"
#include "platform/foundation/PropertyListGuard.h"
#include "platform/foundation/PropertyListNode.h"
#include "platform/foundation/RegularFile.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace lumin::plist {

namespace {

std::string describeErrno(int code) {
    return std::generic_category().message(code);
}

std::string byteCount(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

Error tooLarge(std::uint64_t size, std::size_t maxBytes) {
    return Error{ErrorKind::TooLarge,
                 byteCount(size) + ", over the limit of " + byteCount(maxBytes)};
}

// The same error with its message prefixed, to say which file it is about.
Error about(std::string_view prefix, const Error& error) {
    return Error{error.kind, std::string(prefix) + error.message};
}

Result<std::string_view> readBytes(const std::filesystem::path& path, std::size_t maxBytes,
                                   lumin::foundation::RegularFileRead& read) {
    using Problem = lumin::foundation::RegularFileRead::Problem;
    // The returned view points into read.bytes, so the caller must keep `read` alive while it uses
    // the view, as readFile does with its local.
    read = lumin::foundation::readRegularFile(path, maxBytes);
    switch (read.problem) {
    case Problem::none:
        return std::string_view(reinterpret_cast<const char*>(read.bytes.data()),
                                read.bytes.size());
    case Problem::missing:
        return Error{ErrorKind::FileMissing, read.message};
    case Problem::tooLarge:
        return Error{ErrorKind::TooLarge, read.message};
    case Problem::unreadable:
        break;
    }
    return Error{ErrorKind::FileUnreadable, read.message};
}

Result<Value> parseBinary(std::string_view bytes, const Limits& limits) {
    if (bytes.substr(0, binary::magic.size()) != binary::magic) {
        return Error{ErrorKind::Invalid, "a binary property list of a version other than 00"};
    }
    if (auto checked = guard::checkBinary(bytes, limits); !checked) {
        return checked.error();
    }
    plist_t raw = nullptr;
    // The cast cannot cut the length, because parse refuses anything over UINT32_MAX bytes first.
    plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const Node root(raw);
    // libplist leaves `raw` null when it cannot parse, the one failure told apart here.
    if (!root) {
        return Error{ErrorKind::Invalid, "a damaged binary property list"};
    }
    return valueFromNode(root.get(), limits);
}

Result<Value> parseXml(std::string_view text, const Limits& limits) {
    if (auto checked = guard::checkXml(text, limits); !checked) {
        return checked.error();
    }
    // A NUL-terminated copy, so that no C string function in libplist's parser
    // can run past the end of the text.
    const std::string terminated(text);
    plist_t raw = nullptr;
    plist_from_xml(terminated.c_str(), static_cast<std::uint32_t>(terminated.size()), &raw);
    const Node root(raw);
    if (!root) {
        return Error{ErrorKind::Invalid, "not a valid XML property list"};
    }
    return valueFromNode(root.get(), limits);
}

// Whether text that starts with its first token is XML. Only OpenStep data
// (<0fbd 7a>) also starts with '<': after it come hex digits and blanks up to
// the '>', where XML has a name (<plist>, <dict>), '?' or '!'.
bool startsXml(std::string_view text) {
    if (!text.starts_with('<')) {
        return false;
    }
    // Examples: "<0fbd 7a>" stops at '>' and reads as OpenStep; "<dict>" passes 'd' as a hex digit
    // and stops at 'i', so it is XML; "<?xml" stops at '?'. A '<' followed only by hex digits and
    // blanks to the end (npos) goes to OpenStep, whose parser reports it.
    const std::size_t end = text.find_first_not_of("0123456789abcdefABCDEF \t\r\n\f\v", 1);
    return end != std::string_view::npos && text[end] != '>';
}

} // namespace

Result<Value> parse(std::string_view bytes, const Limits& limits) {
    assert(limits.maxDepth <= deepestSupportedNesting &&
           "libplist recurses once per level: deeper lists would overflow its stack");
    // libplist takes lengths as 32-bit unsigned numbers, so a text over UINT32_MAX is refused even
    // when the limits would allow it.
    if (bytes.size() > limits.maxBytes || bytes.size() > UINT32_MAX) {
        return tooLarge(bytes.size(), limits.maxBytes);
    }
    if (bytes.empty()) {
        return Error{ErrorKind::Invalid, "empty, not a property list"};
    }
    if (bytes.starts_with("bplist")) {
        return parseBinary(bytes, limits);
    }
    // libplist does not expect a UTF-8 byte order mark; XML allows one.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    std::string_view text = bytes.starts_with(byteOrderMark) ? bytes.substr(3) : bytes;
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && startsXml(text.substr(start))) {
        return parseXml(text, limits);
    }
    return parseOpenStep(bytes, limits);
}

Result<Value> readFile(const std::filesystem::path& path, const Limits& limits) {
    lumin::foundation::RegularFileRead read;
    const Result<std::string_view> bytes = readBytes(path, limits.maxBytes, read);
    if (!bytes) {
        return bytes.error();
    }
    Result<Value> value = parse(bytes.value(), limits);
    if (!value) {
        // Errors from readBytes pass as they came; only parse errors get the path put in front
        // here.
        return about(path.string() + ": ", value.error());
    }
    return value;
}

Result<Dictionary> readDictionaryFile(const std::filesystem::path& path, const Limits& limits) {
    Result<Value> value = readFile(path, limits);
    if (!value) {
        return value.error();
    }
    if (!value.value().isDictionary()) {
        return Error{ErrorKind::WrongRootType, path.string() + ": the root is " +
                                                   std::string(kindName(value.value().kind())) +
                                                   ", where a dictionary was expected"};
    }
    return std::move(value.value().asDictionary());
}

Result<std::string> toXml(const Value& value, const Limits& limits) {
    assert(limits.maxDepth <= deepestSupportedNesting &&
           "libplist recurses once per level: deeper lists would overflow its stack");
    const Result<Node> root = nodeFromValue(value, limits);
    if (!root) {
        return root.error();
    }
    char* text = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.value().get(), &text, &length);
    // Frees libplist's text on every return below, the TooLarge one included.
    const std::unique_ptr<char, decltype(&plist_to_xml_free)> holder(text, &plist_to_xml_free);
    if (!text) {
        return Error{ErrorKind::Invalid, "libplist could not write the value as XML"};
    }
    if (length > limits.maxBytes) {
        return tooLarge(length, limits.maxBytes);
    }
    return std::string(text, length);
}

Result<void> writeFileAtomically(const std::filesystem::path& path, const Value& value,
                                 const Limits& limits) {
    const std::string prefix = "cannot write " + path.string() + ": ";
    const auto failed = [&](std::string problem) {
        return Error{ErrorKind::WriteFailed, prefix + problem};
    };

    const Result<std::string> xml = toXml(value, limits);
    if (!xml) {
        return about(prefix, xml.error());
    }

    // A bare file name has no parent path, and its folder is then the working folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    struct stat status {};
    // The folder is checked first so that a missing one (FileMissing) is told apart from one that
    // cannot be reached or is not a folder (WriteFailed).
    if (::stat(folder.c_str(), &status) != 0) {
        const int code = errno;
        if (code == ENOENT) {
            return Error{ErrorKind::FileMissing,
                         prefix + "the folder " + folder.string() + " does not exist"};
        }
        return failed("the folder " + folder.string() +
                      " cannot be reached: " + describeErrno(code));
    }
    if (!S_ISDIR(status.st_mode)) {
        return failed(folder.string() + " is not a folder");
    }
    const lumin::foundation::AtomicWriteResult written =
        lumin::foundation::writeAtomically(path, xml.value(), {.durable = true});
    if (!written) {
        // The atomic writer can still report a missing folder, which maps to the same FileMissing
        // as the check above.
        return Error{written.problem == lumin::foundation::AtomicWriteResult::Problem::folderMissing
                         ? ErrorKind::FileMissing
                         : ErrorKind::WriteFailed,
                     written.message};
    }
    return {};
}

} // namespace lumin::plist
