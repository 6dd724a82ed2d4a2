// A settings change crossing two processes: this test plays the settings
// side, writing the file and posting the reload signal; a SpringBoard
// stand-in with Lumin injected runs in a child process.

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/CFNotificationCenter.h"
#include "platform/foundation/DeviceRoot.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The test's environment is handed on unchanged to the child.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child process whose standard error, where the stand-in prints its
// settings and messages, is read line by line.
class ChildProcess {
public:
    // The pipe's write end becomes the child's standard error and its read end is closed in the
    // child. The parent closes its own write end, so reads see end-of-file once the child exits.
    explicit ChildProcess(std::vector<std::string> arguments) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // posix_spawn does not search PATH, so the first argument must be a path.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << arguments[0];
            // Kept at -1 so the destructor does not signal or wait on a child that never started.
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        output_ = pipeEnds[0];
    }

    // The child is terminated and then reaped.
    ~ChildProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        close(output_);
    }

    // The next line that contains `wanted`, or none once the deadline passed.
    std::optional<std::string> waitForLine(const std::string& wanted, Clock::time_point deadline) {
        while (true) {
            std::size_t end;
            // Complete lines already buffered are tried first. Lines that don't match are dropped,
            // so a later wait never sees them.
            while ((end = buffer_.find('\n')) != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (line.find(wanted) != std::string::npos) {
                    return line;
                }
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd readable{output_, POLLIN, 0};
            // A timeout or interrupted poll loops back to the deadline check.
            if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char chunk[4096];
            ssize_t got = read(output_, chunk, sizeof chunk);
            // End-of-file or a read error means the child closed its standard error or exited, so
            // no line can come.
            if (got <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    // Holds a partial line between reads and calls.
    std::string buffer_;
};

} // namespace

TEST(TwoProcesses, ASettingsChangeReachesTheRunningSpringBoardWithinASecond) {
    lumin::testing::DeviceRootFixture device;
    ChildProcess springBoard({LUMIN_TOOL, "springboard", "--device-root", device.root().string(),
                              "--print-settings", "--run-for", "30"});
    // The stand-in prints every module's settings once Lumin has loaded.
    ASSERT_TRUE(springBoard.waitForLine("coverSheet:", Clock::now() + std::chrono::seconds(20)));

    // Points this process at the same device root, so the file it writes is the one the child
    // reads.
    lumin::foundation::DeviceRoot::set(device.root());
    lumin::dispatch::RunLoop::main();
    device.writeSettings(lumin::testing::DeviceRootFixture::settingsXml(
        "<key>colorizeWidgets</key><true/><key>colorAlpha</key><real>7.5</real>"));
    // Timed after the write and before the post, so the one second covers delivery, reread and
    // print.
    auto posted = Clock::now();
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                         CFSTR("diva.norvale.luminprefs.reload"), nullptr, nullptr,
                                         true);

    auto line = springBoard.waitForLine("widgets:", posted + std::chrono::seconds(1));
    ASSERT_TRUE(line) << "no reload within a second";
    // Style stays at its default of 1, while alpha and enabled come from the new file.
    EXPECT_EQ(*line, "widgets: appearanceStyle=1 colorAlpha=7.5 enabled=true");
}
