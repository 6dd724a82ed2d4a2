#include "apps/common/StandardInput.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace lumin::apps {

Result<std::string> readStandardInput(std::size_t maxBytes) {
    std::string bytes;
    char chunk[65536];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Error{ErrorKind::FileUnreadable,
                         std::string("cannot be read: ") + std::strerror(errno)};
        }
        if (got == 0) {
            return bytes;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            return Error{ErrorKind::TooLarge, "more than " + std::to_string(maxBytes) + " bytes"};
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace lumin::apps
