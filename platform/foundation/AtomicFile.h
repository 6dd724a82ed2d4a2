#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumin::foundation {

// What to do when the path names something other than a regular file.
enum class OtherTargets {
    // Write into a character device or a FIFO (an output such as /dev/null or
    // a pipe to another program), and replace the regular file a symbolic
    // link leads to, keeping the link. One of this process's open files named
    // as such (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is
    // written to where it stands. Folders, sockets and block devices are
    // refused.
    writeThrough,
    // Refuse everything but a regular file or nothing at all.
    refuse,
};

struct AtomicWriteOptions {
    OtherTargets otherTargets = OtherTargets::refuse;
    // Flush the file and its folder to disk before answering.
    bool durable = false;
};

// Why a write failed; the old file is intact whatever it says.
struct AtomicWriteResult {
    enum class Problem {
        none,
        folderMissing, // the folder the file goes in does not exist
        failed,        // anything else; message says what
    };

    Problem problem = Problem::none;
    std::string message; // "cannot write <path>: <what went wrong>"

    explicit operator bool() const { return problem == Problem::none; }
};

// Writes bytes as the whole content of a file, so that a reader sees either
// the old content or the new, never half of one.
//
// A regular file is replaced by renaming a temporary file of its folder over
// it; the new file keeps the old one's mode, owner and group (and the write is
// refused when it could not keep them). A new file gets 0666 less the umask.
// A device node, FIFO or symbolic link is never replaced (see OtherTargets).
// Temporary files that writers killed before they finished left in the folder
// for the same file are removed.
AtomicWriteResult writeAtomically(const std::filesystem::path& path, std::string_view bytes,
                                  const AtomicWriteOptions& options = {});

// Whether a name in a folder is one of the temporary files writeAtomically
// makes for `target` (a file name, no folder).
bool isTemporaryFileFor(std::string_view name, std::string_view target);

} // namespace lumin::foundation
