#include "apps/studio/StudioOutputs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace lumin::apps {
namespace {

constexpr std::string_view names[studioOutputCount] = {"lockscreen.png", "lockscreen.json",
                                                       "settings.png", "settings.json"};

} // namespace

std::string_view studioOutputFileName(StudioOutput output) {
    return names[static_cast<std::size_t>(output)];
}

StudioOutputs::StudioOutputs(std::filesystem::path folder) : folder_(std::move(folder)) {
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    wakeup_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The stand-ins replace each file by renaming a finished one over it.
    if (inotify_ < 0 || wakeup_ < 0 ||
        inotify_add_watch(inotify_, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        std::cerr << "lumin studio: cannot watch " << folder_.string() << ": "
                  << std::strerror(errno) << "\n";
    }
    for (std::size_t i = 0; i < studioOutputCount; ++i) {
        load(static_cast<StudioOutput>(i));
    }
    thread_ = std::thread([this] { watch(); });
}

StudioOutputs::~StudioOutputs() {
    close();
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(wakeup_, &one, sizeof one);
    thread_.join();
    ::close(inotify_);
    ::close(wakeup_);
}

void StudioOutputs::load(StudioOutput output) {
    std::ifstream in(folder_ / names[static_cast<std::size_t>(output)], std::ios::binary);
    if (!in) {
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto text = std::make_shared<const std::string>(std::move(bytes).str());
    if (text->empty()) {
        return; // created, not yet written
    }
    std::lock_guard lock(mutex_);
    contents_[static_cast<std::size_t>(output)] = std::move(text);
    ++state_.versions[static_cast<std::size_t>(output)];
    changed_.notify_all();
}

void StudioOutputs::watch() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd fds[] = {{inotify_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        const ssize_t length = read(inotify_, buffer, sizeof buffer);
        if (length <= 0) {
            continue;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0) {
                continue;
            }
            const std::string_view name(event->name);
            for (std::size_t i = 0; i < studioOutputCount; ++i) {
                if (name == names[i]) {
                    load(static_cast<StudioOutput>(i));
                }
            }
        }
    }
}

std::pair<std::shared_ptr<const std::string>, std::uint64_t>
StudioOutputs::latest(StudioOutput output) const {
    std::lock_guard lock(mutex_);
    const auto i = static_cast<std::size_t>(output);
    return {contents_[i], state_.versions[i]};
}

StudioOutputsSnapshot StudioOutputs::snapshot() const {
    std::lock_guard lock(mutex_);
    return state_;
}

StudioOutputsSnapshot StudioOutputs::waitForChange(const StudioOutputsSnapshot& seen,
                                                   std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout,
                      [&] { return state_.closed || state_.versions != seen.versions; });
    return state_;
}

void StudioOutputs::close() {
    std::lock_guard lock(mutex_);
    state_.closed = true;
    changed_.notify_all();
}

} // namespace lumin::apps
