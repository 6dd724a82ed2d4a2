#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace lumin::apps {

// The tools' version, printed by `lumin --version`.
inline constexpr std::string_view toolsVersion = "0.1.0";

// Parses the command line and runs what it chose. Wrong usage is reported
// as every tool reports it (see `usageFailure`), naming the word that was
// not understood, and answers 2, told apart from a run that failed (the
// commands' own exit code, usually 1); asking for help prints the usage on
// standard output and answers 0.
int runCommandLine(CLI::App& app, int argc, char** argv, const int& exitCode);

// Reports wrong usage of `lumin COMMAND` on standard error: "lumin COMMAND:
// MESSAGE", then the command's usage. Answers 2.
int usageFailure(std::string_view command, std::string_view message, std::string_view usage);

// The usage text of a command made with CLI11, in the tools' words.
std::string usageOf(const CLI::App& command);

// Checks an option that names a picture to write: a file (not "-") whose
// name ends in .png, any case. Its message names the file.
CLI::Validator pictureFileValidator();

// What `--device-root` says of its default, shown in every usage text.
inline constexpr const char* deviceRootHelp =
    "The folder that plays the phone (default: $LUMIN_DEVICE_ROOT, else the build's device "
    "root beside the tool)";

} // namespace lumin::apps
