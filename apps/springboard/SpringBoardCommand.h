#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>

namespace lumin::apps {

struct SpringBoardOptions {
    std::filesystem::path deviceRoot;
    bool printSettings = false;
    std::optional<double> runForSeconds; // none: until idle
    bool live = false;
};

// `lumin springboard`: the SpringBoard stand-in's options and run, on the
// program's own command line.
void configureSpringBoardCommand(CLI::App& command, SpringBoardOptions& options, int& exitCode);

} // namespace lumin::apps
