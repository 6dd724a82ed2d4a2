/*
 * Reads a whole file into memory under a byte limit, and reports a Problem with a message that
 * starts with the path instead of throwing. The file is opened once, and every later step (the
 * type check through fstat, the size check, then each read) uses that one descriptor, so what is
 * checked is what gets read.
 */
#include "platform/foundation/RegularFile.h"

#include "platform/foundation/FileDescriptor.h"

#include <algorithm>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <system_error>

namespace lumin::foundation {
namespace {

RegularFileRead failed(RegularFileRead::Problem problem, const std::filesystem::path& path,
                       const std::string& what) {
    RegularFileRead read;
    read.problem = problem;
    read.message = path.string() + ": " + what;
    return read;
}

std::string errnoText(int code) {
    return std::generic_category().message(code);
}

std::string overLimit(std::size_t maxBytes) {
    return "over the limit of " + std::to_string(maxBytes) + " bytes";
}

} // namespace

RegularFileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Problem = RegularFileRead::Problem;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.isOpen()) {
        // errno is saved at once, before building the message strings can overwrite it.
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) {
            return failed(Problem::missing, path, "no such file");
        }
        return failed(Problem::unreadable, path, "cannot be opened: " + errnoText(code));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return failed(Problem::unreadable, path, errnoText(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return failed(Problem::unreadable, path, "is a folder, not a file");
    }
    if (!S_ISREG(status.st_mode)) {
        return failed(Problem::unreadable, path, "is not a regular file");
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // A size over the limit is refused from fstat alone, before any buffer is allocated.
    if (size > maxBytes) {
        return failed(Problem::tooLarge, path,
                      std::to_string(size) + " bytes, " + overLimit(maxBytes));
    }

    RegularFileRead read;
    try {
        // The file may grow between fstat and read: read one byte past the
        // limit at most, to notice.
        std::vector<std::uint8_t>& bytes = read.bytes;
        // The one byte beyond the expected size lets the read that reaches end of file happen
        // inside the buffer: a 10-byte file fills 10 of 11 bytes, and the next read returns 0.
        bytes.resize(static_cast<std::size_t>(size) + 1);
        std::size_t used = 0;
        for (;;) {
            if (used == bytes.size()) {
                if (bytes.size() > maxBytes) {
                    break;
                }
                // The buffer doubles but never grows past maxBytes + 1. With maxBytes at 100, a
                // file that grew from 10 bytes to over 100 goes through 11, 22, 44, 88 and 101
                // bytes; once 101 bytes are in, the loop stops and the file is refused without
                // reading the rest.
                bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
            }
            const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
            if (got < 0) {
                // A read cut short by a signal is retried.
                if (errno == EINTR) {
                    continue;
                }
                return failed(Problem::unreadable, path, "reading failed: " + errnoText(errno));
            }
            if (got == 0) {
                break;
            }
            used += static_cast<std::size_t>(got);
        }
        if (used > maxBytes) {
            return failed(Problem::tooLarge, path, overLimit(maxBytes));
        }
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        return failed(Problem::unreadable, path, "out of memory while reading the file");
    }
    return read;
}

} // namespace lumin::foundation
