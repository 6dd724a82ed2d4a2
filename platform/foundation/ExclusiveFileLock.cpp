#include "platform/foundation/ExclusiveFileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumin::foundation {
namespace {

lumin::Error lockFailure(const std::filesystem::path& lockFile, const char* what) {
    return lumin::Error{lumin::ErrorKind::WriteFailed, "cannot lock " + lockFile.string() + ": " +
                                                           what + ": " + std::strerror(errno)};
}

} // namespace

lumin::Result<ExclusiveFileLock> ExclusiveFileLock::acquire(const std::filesystem::path& lockFile) {
    while (true) {
        // Never through a link: one planted at the path would make the lock
        // create or truncate a file anywhere, outside the device root too.
        const int descriptor =
            ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (descriptor < 0) {
            if (errno == ELOOP) {
                return lumin::Error{lumin::ErrorKind::WriteFailed,
                                    "cannot lock " + lockFile.string() +
                                        ": it is a symbolic link, which is never followed"};
            }
            return lockFailure(lockFile, "cannot open the lock file");
        }
        // Owned from here, so every early return closes it.
        ExclusiveFileLock candidate(lockFile, descriptor);
        struct stat opened {};
        if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            candidate.lockFile_.clear(); // not ours to remove
            return lumin::Error{lumin::ErrorKind::WriteFailed,
                                "cannot lock " + lockFile.string() + ": not a regular file"};
        }
        int locked;
        do {
            locked = ::flock(descriptor, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            candidate.lockFile_.clear(); // never remove a file we do not hold
            return lockFailure(lockFile, "flock");
        }
        // The previous holder removes the file before letting go: holding a
        // lock on a file no longer at the path excludes nobody.
        struct stat held {};
        struct stat atPath {};
        if (::fstat(descriptor, &held) == 0 && ::stat(lockFile.c_str(), &atPath) == 0 &&
            held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino) {
            return candidate;
        }
        candidate.lockFile_.clear();
    }
}

ExclusiveFileLock::ExclusiveFileLock(std::filesystem::path lockFile, int descriptor)
    : lockFile_(std::move(lockFile)), descriptor_(descriptor) {}

ExclusiveFileLock::ExclusiveFileLock(ExclusiveFileLock&& other) noexcept
    : lockFile_(std::move(other.lockFile_)), descriptor_(std::exchange(other.descriptor_, -1)) {
    other.lockFile_.clear();
}

ExclusiveFileLock& ExclusiveFileLock::operator=(ExclusiveFileLock&& other) noexcept {
    if (this != &other) {
        release();
        lockFile_ = std::move(other.lockFile_);
        other.lockFile_.clear();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

ExclusiveFileLock::~ExclusiveFileLock() {
    release();
}

void ExclusiveFileLock::release() noexcept {
    if (descriptor_ < 0) {
        return;
    }
    if (!lockFile_.empty()) {
        // Still held while it goes, so no newcomer can lock this file.
        ::unlink(lockFile_.c_str());
    }
    ::close(std::exchange(descriptor_, -1));
}

} // namespace lumin::foundation
