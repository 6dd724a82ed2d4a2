#include "apps/studio/ChildProcess.h"

#include "apps/common/ArgumentVector.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumin::apps {

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::cerr << "lumin studio: cannot make a pipe: " << std::strerror(errno) << "\n";
        return;
    }
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a copy of a threaded process.
    const ArgumentVector argv(program.string(), arguments);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127); // the studio was gone before the line above took hold
        }
        // The studio blocks its stop signals for a thread of its own; the
        // child takes them itself.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        dup2(pipeEnds[0], STDIN_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
        }
        execv(argv.program(), argv.argv());
        const char message[] = "lumin studio: cannot start a stand-in\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, message, sizeof message - 1);
        _exit(127);
    }
    close(pipeEnds[0]);
    if (pid_ < 0) {
        std::cerr << "lumin studio: cannot start " << argv.program() << ": " << std::strerror(errno)
                  << "\n";
        close(pipeEnds[1]);
        return;
    }
    input_ = pipeEnds[1];
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::send(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (input_ < 0) {
        return false;
    }
    std::string whole(line);
    whole += '\n';
    std::size_t done = 0;
    while (done < whole.size()) {
        // MSG_NOSIGNAL is for sockets; the studio ignores SIGPIPE instead.
        const ssize_t wrote = write(input_, whole.data() + done, whole.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool ChildProcess::running() {
    std::lock_guard lock(mutex_);
    if (pid_ <= 0 || reaped_) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
    }
    return !reaped_;
}

void ChildProcess::stop() {
    if (pid_ <= 0) {
        return;
    }
    send("quit");
    std::lock_guard lock(mutex_);
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    // quit first, as a person would; then ever firmer.
    const std::pair<int, std::chrono::milliseconds> steps[] = {
        {0, std::chrono::milliseconds(3000)},
        {SIGTERM, std::chrono::milliseconds(2000)},
        {SIGKILL, std::chrono::milliseconds(0)}};
    for (const auto& [signal, patience] : steps) {
        if (reaped_) {
            return;
        }
        if (signal != 0) {
            kill(pid_, signal);
        }
        if (signal == SIGKILL) {
            waitpid(pid_, nullptr, 0);
            reaped_ = true;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

} // namespace lumin::apps
