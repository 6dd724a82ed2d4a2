#include "apps/common/StopSignals.h"

#include "platform/foundation/DarwinNotifyCenter.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace lumin::apps {
namespace {

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

[[noreturn]] void dieBy(int signal) {
    foundation::DarwinNotifyCenter::removeParticipantFilesOfThisProcess();
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    std::_Exit(128 + signal); // not reached: the default action ends the process
}

} // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    const sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    wakeup_ = ::eventfd(0, EFD_CLOEXEC);
    if (signals_ < 0 || wakeup_ < 0) {
        // Without them the signals keep their default action: the process
        // ends at once, as it would have anyway.
        std::fprintf(stderr, "lumin: cannot take stop signals: %s\n", std::strerror(errno));
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    thread_ = std::thread([this] { waitForSignals(); });
}

StopSignals::~StopSignals() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeup_, &one, sizeof one);
        thread_.join();
    }
    for (int descriptor : {signals_, wakeup_}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
}

void StopSignals::waitForSignals() {
    while (true) {
        pollfd watched[2] = {{signals_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[1].revents != 0) {
            return;
        }
        signalfd_siginfo info{};
        if (::read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
            continue;
        }
        const int signal = static_cast<int>(info.ssi_signo);
        int none = 0;
        if (!received_.compare_exchange_strong(none, signal)) {
            dieBy(signal); // asked again: the program did not stop in time for someone
        }
        onStop_();
    }
}

int StopSignals::endAsStopped(int status) {
    if (const int signal = received_.load()) {
        dieBy(signal);
    }
    return status;
}

} // namespace lumin::apps
