#include "apps/common/OutputFile.h"

#include "platform/foundation/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumin::apps {

std::string writeOutputFile(const std::filesystem::path& destination, std::string_view bytes) {
    if (destination == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0) {
            return std::string("cannot write standard output: ") + std::strerror(errno);
        }
        return {};
    }
    // What was printed before comes first, should the file be standard
    // output under another name (/dev/stdout).
    std::fflush(stdout);
    return lumin::foundation::writeAtomically(
               destination, bytes, {.otherTargets = lumin::foundation::OtherTargets::writeThrough})
        .message;
}

} // namespace lumin::apps
