#pragma once

// Running the built tools from tests as a person runs them: arguments in,
// standard output, standard error and the exit status out.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumin::testing {

// A fresh folder in the temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file in the folder (making its folders); answers its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
std::vector<std::string> linesOf(const std::string& text);

struct ToolRun {
    int status = -1; // the exit status; -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// Runs the tool (LUMIN_TOOL) with the arguments to its end, `input` on its
// standard input.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& input = {});

// `lumin springboard --device-root ROOT ARGUMENTS...`, run to its end.
ToolRun runSpringBoard(const std::filesystem::path& deviceRoot, std::vector<std::string> arguments);

// The tool left running, its standard input a pipe that the test writes
// lines to, its outputs collected in files. Destroying it stops the tool.
class RunningTool {
public:
    explicit RunningTool(const std::vector<std::string>& arguments);
    ~RunningTool();
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    void sendLine(const std::string& line);
    // Sends many lines in one go, with no pause between them.
    void sendLines(const std::vector<std::string>& lines);
    void closeInput();
    // Sends the tool a signal (SIGINT, SIGTERM, ...).
    void signal(int number) const;
    // The exit status once the tool exits within the time (-1 when a signal
    // ended it); none if it did not.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    std::string out() const;
    std::string err() const;

private:
    TemporaryFolder outputs_;
    pid_t pid_ = -1;
    int input_ = -1;
};

// Polls until `holds` answers true or the deadline passes; answers whether
// it held.
bool eventually(const std::function<bool()>& holds, std::chrono::steady_clock::time_point deadline);

} // namespace lumin::testing
