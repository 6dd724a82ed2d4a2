#include "apps/springboard/LineReader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumin::apps {

LineReader::LineReader(int descriptor, std::function<void(std::string line)> onLine)
    : descriptor_(descriptor), stopEvent_(::eventfd(0, EFD_CLOEXEC)), onLine_(std::move(onLine)) {
    if (stopEvent_ < 0) {
        // Without a way to wake the thread it could never be joined.
        std::fprintf(stderr, "cannot read standard input: eventfd: %s\n", std::strerror(errno));
        return;
    }
    thread_ = std::thread([this] { readLines(); });
}

LineReader::~LineReader() {
    if (!thread_.joinable()) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopEvent_, &one, sizeof one);
    thread_.join();
    ::close(stopEvent_);
}

void LineReader::readLines() {
    std::string pending;
    char chunk[4096];
    while (true) {
        pollfd watched[2] = {{descriptor_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[1].revents != 0) {
            return; // told to stop
        }
        const ssize_t got = ::read(descriptor_, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            if (!pending.empty()) {
                onLine_(std::move(pending));
            }
            return; // the end of the input
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            onLine_(pending.substr(start, end - start));
        }
        pending.erase(0, start);
    }
}

} // namespace lumin::apps
