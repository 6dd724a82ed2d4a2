#include "apps/common/LineReader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumin::apps {

LineReader::LineReader(int descriptor, LineHandler onLine, std::size_t maxLineBytes,
                       std::function<void()> onEnd)
    : descriptor_(descriptor), stopEvent_(::eventfd(0, EFD_CLOEXEC)), onLine_(std::move(onLine)),
      onEnd_(std::move(onEnd)), maxLineBytes_(maxLineBytes) {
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

void LineReader::take(const char* bytes, std::size_t size) {
    std::string_view rest(bytes, size);
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        const std::string_view piece = rest.substr(0, newline);
        if (!overlong_ && pending_.size() + piece.size() > maxLineBytes_) {
            overlong_ = true;
            std::string().swap(pending_); // give the memory back at once
        }
        if (!overlong_) {
            pending_.append(piece);
        }
        if (newline == std::string_view::npos) {
            return;
        }
        if (overlong_) {
            onLine_(std::nullopt);
        } else {
            onLine_(std::move(pending_));
        }
        pending_.clear();
        overlong_ = false;
        rest.remove_prefix(newline + 1);
    }
}

void LineReader::readLines() {
    char chunk[65536];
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
            // The end of the input ends the last line.
            if (overlong_) {
                onLine_(std::nullopt);
            } else if (!pending_.empty()) {
                onLine_(std::move(pending_));
            }
            if (onEnd_) {
                onEnd_();
            }
            return;
        }
        take(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace lumin::apps
