#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace lumin::apps {

// A program the studio runs beside itself, fed commands on its standard
// input, one a line. Its standard output is dropped (its outputs are files)
// and its standard error is the studio's, so its messages reach the person.
//
// The child ends with the studio: destroying this object asks it to quit,
// then stops it with SIGTERM and, failing that, SIGKILL, and waits for it;
// and the kernel sends it SIGKILL should the studio itself be killed first.
// `send` may be called from any thread.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether the program started (a problem is said on standard error).
    bool started() const { return pid_ > 0; }
    // Writes one line (a newline is added); false once the child is gone.
    bool send(std::string_view line);
    // Whether the child is still running (it has not been waited for).
    bool running();
    pid_t pid() const { return pid_; }

private:
    void stop();

    std::mutex mutex_; // guards writes to input_ and the reaping of pid_
    pid_t pid_ = -1;
    int input_ = -1;
    bool reaped_ = false;
};

} // namespace lumin::apps
