#include "tests/apps/ToolProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lumin::testing {
namespace {

namespace fs = std::filesystem;

// Starts the tool with standard input from `input` and the outputs into files.
pid_t spawnTool(const std::vector<std::string>& arguments, int input, const fs::path& out,
                const fs::path& err) {
    std::vector<std::string> words{LUMIN_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << LUMIN_TOOL;
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumin-apps-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
        fs::remove_all(path_, ignored);
    }
}

fs::path TemporaryFolder::write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

ToolRun runSpringBoard(const fs::path& deviceRoot, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"springboard", "--device-root", deviceRoot.string()});
    return runTool(arguments);
}

ToolRun runTool(const std::vector<std::string>& arguments, const std::string& input) {
    TemporaryFolder outputs;
    const fs::path in = outputs.write("in", input);
    const int inputFile = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t pid =
        spawnTool(arguments, inputFile, outputs.path() / "out", outputs.path() / "err");
    ::close(inputFile);
    ToolRun run;
    if (pid < 0) {
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = exitStatus(status);
    run.out = readFile(outputs.path() / "out");
    run.err = readFile(outputs.path() / "err");
    return run;
}

RunningTool::RunningTool(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    pid_ = spawnTool(arguments, pipeEnds[0], outputs_.path() / "out", outputs_.path() / "err");
    ::close(pipeEnds[0]);
    input_ = pipeEnds[1];
}

RunningTool::~RunningTool() {
    closeInput();
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

void RunningTool::sendLine(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

void RunningTool::sendLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t wrote = ::write(input_, text.data() + sent, text.size() - sent);
        ASSERT_GT(wrote, 0) << "cannot write to the tool's input";
        sent += static_cast<std::size_t>(wrote);
    }
}

void RunningTool::signal(int number) const {
    if (pid_ > 0) {
        ::kill(pid_, number);
    }
}

void RunningTool::closeInput() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

std::optional<int> RunningTool::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return exitStatus(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::string RunningTool::out() const {
    return readFile(outputs_.path() / "out");
}

std::string RunningTool::err() const {
    return readFile(outputs_.path() / "err");
}

bool eventually(const std::function<bool()>& holds,
                std::chrono::steady_clock::time_point deadline) {
    while (true) {
        if (holds()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace lumin::testing
