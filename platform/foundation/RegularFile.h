#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumin::foundation {

// What reading a whole file gave: its bytes, or why there are none.
struct RegularFileRead {
    enum class Problem {
        none,
        missing,    // nothing at the path, or a folder on the way is missing
        unreadable, // cannot be opened or read, or is not a regular file
        tooLarge,   // over the caller's limit; not read
    };

    Problem problem = Problem::none;
    std::string message; // "<path>: <what went wrong>" when there is a problem
    std::vector<std::uint8_t> bytes;

    explicit operator bool() const { return problem == Problem::none; }
};

// Reads a whole regular file of at most maxBytes. It is opened non-blocking
// and checked before a byte is read, so a FIFO, a device or a folder put at
// the path is refused at once instead of hanging or streaming forever, and a
// file that grows while it is read is refused once it passes the limit.
RegularFileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace lumin::foundation
