#pragma once

#include <CLI/CLI.hpp>

namespace lumin::apps {

// Parses the command line and runs what it chose. Wrong usage prints the
// usage text of the command asked for and answers 2, told apart from a run
// that failed (the commands' own exit code, usually 1); asking for help
// answers 0.
int runCommandLine(CLI::App& app, int argc, char** argv, const int& exitCode);

} // namespace lumin::apps
