#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace lumin::uikit {

// Writes every byte to an open file, again after an interruption and after a
// short write; 0, or the errno of the write that failed.
inline int writeAll(int descriptor, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(descriptor, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace lumin::uikit
