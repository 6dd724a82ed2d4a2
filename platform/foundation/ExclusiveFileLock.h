#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>

namespace lumin::foundation {

// An advisory lock (flock) held on a lock file for as long as the object
// lives, shared by every process that takes it on the same path.
//
// The lock file exists only while somebody holds it: the holder removes it
// before letting go, and a waiter that wakes up holding a file that is no
// longer at the path (removed or replaced meanwhile) starts again on the new
// one. So two holders never overlap, and nothing is left behind.
class ExclusiveFileLock {
public:
    // Waits until the lock on `lockFile` is held. Fails, naming the file,
    // when the lock file cannot be made or locked.
    static lumin::Result<ExclusiveFileLock> acquire(const std::filesystem::path& lockFile);

    ExclusiveFileLock(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock& operator=(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    // Removes the lock file, then lets go of the lock.
    ~ExclusiveFileLock();

private:
    ExclusiveFileLock(std::filesystem::path lockFile, int descriptor);
    void release() noexcept;

    std::filesystem::path lockFile_;
    int descriptor_ = -1;
};

} // namespace lumin::foundation
