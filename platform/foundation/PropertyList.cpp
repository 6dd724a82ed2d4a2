#include "platform/foundation/PropertyList.h"

#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/PropertyListGuard.h"
#include "platform/foundation/PropertyListNode.h"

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

namespace plist {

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

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    // Closes now, for callers that must know whether closing worked (a write
    // can fail as late as close on some file systems): 0 or an errno value.
    int close() {
        const int result = ::close(std::exchange(descriptor_, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int descriptor_;
};

Result<std::string> readBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string prefix = path.string() + ": ";
    // Non-blocking, so that a FIFO put in the file's place cannot hang the
    // reader; it is refused below as not a regular file.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.isOpen()) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) {
            return Error{ErrorKind::FileMissing, prefix + "no such file"};
        }
        return Error{ErrorKind::FileUnreadable,
                     prefix + "cannot be opened: " + describeErrno(code)};
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return Error{ErrorKind::FileUnreadable, prefix + describeErrno(errno)};
    }
    if (S_ISDIR(status.st_mode)) {
        return Error{ErrorKind::FileUnreadable, prefix + "is a folder, not a file"};
    }
    if (!S_ISREG(status.st_mode)) {
        return Error{ErrorKind::FileUnreadable, prefix + "is not a regular file"};
    }
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        return about(prefix, tooLarge(static_cast<std::uint64_t>(status.st_size), maxBytes));
    }

    // The file may grow between fstat and read: read one byte past the limit
    // at most, to notice.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > maxBytes) {
                break;
            }
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Error{ErrorKind::FileUnreadable,
                         prefix + "reading failed: " + describeErrno(errno)};
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) {
        return Error{ErrorKind::TooLarge, prefix + "over the limit of " + byteCount(maxBytes)};
    }
    bytes.resize(used);
    return bytes;
}

Result<Value> parseBinary(std::string_view bytes, const Limits& limits) {
    if (bytes.substr(0, binary::magic.size()) != binary::magic) {
        return Error{ErrorKind::Invalid, "a binary property list of a version other than 00"};
    }
    if (auto checked = guard::checkBinary(bytes, limits); !checked) {
        return checked.error();
    }
    plist_t raw = nullptr;
    plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const Node root(raw);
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

// A new file beside the target, removed when it goes unless it was renamed
// into place.
class TemporaryFile {
public:
    static Result<TemporaryFile> createBeside(const std::filesystem::path& target) {
        const std::filesystem::path folder = target.parent_path();
        int code = EEXIST;
        for (int attempt = 0; attempt < 16 && code == EEXIST; ++attempt) {
            std::filesystem::path candidate = folder / ("." + target.filename().string() + "." +
                                                        std::to_string(randomTag()) + ".tmp");
            FileDescriptor file(
                ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (file.isOpen()) {
                return TemporaryFile(std::move(candidate), std::move(file));
            }
            code = errno;
        }
        return Error{ErrorKind::WriteFailed,
                     "cannot create a temporary file in its folder: " + describeErrno(code)};
    }

    TemporaryFile(TemporaryFile&& other) noexcept
        : path_(std::move(other.path_)), file_(std::move(other.file_)),
          placed_(std::exchange(other.placed_, true)) {}
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        if (!placed_) {
            ::unlink(path_.c_str());
        }
    }

    FileDescriptor& file() { return file_; }

    // Renames it over `target`: 0 or an errno value.
    int renameOver(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        placed_ = true;
        return 0;
    }

private:
    TemporaryFile(std::filesystem::path path, FileDescriptor file)
        : path_(std::move(path)), file_(std::move(file)) {}

    static std::uint64_t randomTag() {
        std::uint64_t tag = 0;
        if (::getrandom(&tag, sizeof tag, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof tag)) {
            tag = static_cast<std::uint64_t>(
                      std::chrono::steady_clock::now().time_since_epoch().count()) ^
                  (static_cast<std::uint64_t>(::getpid()) << 40);
        }
        return tag;
    }

    std::filesystem::path path_;
    FileDescriptor file_;
    bool placed_ = false;
};

// 0 or an errno value.
int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(descriptor, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

// Makes the rename itself durable. Best effort: the new file is in place
// whatever this says, and a failure here only leaves the rename to be flushed
// by the system later, so it is not reported as a failed write.
void flushFolder(const std::filesystem::path& folder) {
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isOpen()) {
        ::fsync(directory.get());
    }
}

} // namespace

Result<Value> parse(std::string_view bytes, const Limits& limits) {
    assert(limits.maxDepth <= deepestSupportedNesting &&
           "libplist recurses once per level: deeper lists would overflow its stack");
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
    if (start == std::string_view::npos || text[start] != '<') {
        return Error{ErrorKind::Invalid, "neither an XML nor a binary property list"};
    }
    return parseXml(text, limits);
}

Result<Value> readFile(const std::filesystem::path& path, const Limits& limits) {
    Result<std::string> bytes = readBytes(path, limits.maxBytes);
    if (!bytes) {
        return bytes.error();
    }
    Result<Value> value = parse(bytes.value(), limits);
    if (!value) {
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

    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    struct stat status {};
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
    std::optional<mode_t> replacedMode;
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        replacedMode = status.st_mode & 07777;
    }

    Result<TemporaryFile> temporary = TemporaryFile::createBeside(folder / path.filename());
    if (!temporary) {
        return about(prefix, temporary.error());
    }
    FileDescriptor& file = temporary.value().file();
    if (replacedMode && ::fchmod(file.get(), *replacedMode) != 0) {
        return failed("cannot keep the file's permissions: " + describeErrno(errno));
    }
    if (const int code = writeAll(file.get(), xml.value()); code != 0) {
        return failed("writing failed: " + describeErrno(code));
    }
    if (::fsync(file.get()) != 0) {
        return failed("flushing to disk failed: " + describeErrno(errno));
    }
    if (const int code = file.close(); code != 0) {
        return failed("closing failed: " + describeErrno(code));
    }
    if (const int code = temporary.value().renameOver(path); code != 0) {
        return failed("renaming the temporary file over it failed: " + describeErrno(code));
    }
    flushFolder(folder);
    return {};
}

} // namespace plist
