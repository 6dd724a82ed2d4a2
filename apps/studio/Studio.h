#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumin::apps {

struct StudioOptions {
    std::filesystem::path deviceRoot;
    std::optional<std::filesystem::path> scene;
    std::optional<std::string> device; // none: the SpringBoard stand-in's default
    std::uint16_t port = 0;            // 0: any free port
};

// `lumin studio [--device-root DIR] [--scene FILE] [--device NAME] [--port N]`: runs the
// SpringBoard and Settings app stand-ins on the device root as children,
// serves the page that shows both on 127.0.0.1 and prints its address on
// standard output, until SIGINT, SIGTERM or the page's stop; then ends both
// children and removes its folder of pictures and dropped files.
void configureStudioCommand(CLI::App& command, StudioOptions& options, int& exitCode);

int runStudio(const StudioOptions& options);

} // namespace lumin::apps
