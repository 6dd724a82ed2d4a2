#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>

namespace lumin::apps {

struct SpringBoardOptions {
    std::filesystem::path deviceRoot;
    bool printSettings = false;
    std::optional<double> runForSeconds; // none: until idle
    bool live = false;
    std::optional<std::filesystem::path> scene;  // none: an empty lock screen
    std::optional<std::filesystem::path> render; // a PNG file
    std::optional<std::filesystem::path> report; // "-": standard output
    std::string device = "11pro";                // a name of uikit::deviceModels
    // As SpringBoard's safe mode: the substrate loader injects no library.
    bool safeMode = false;
    std::optional<std::string> style;           // "light" or "dark", over the scene's
    std::optional<std::filesystem::path> sheet; // the before-and-after sheet, a PNG file
    std::optional<double> sheetScale;           // none: the panels' own
};

// `lumin springboard`: the SpringBoard stand-in's options and run, on the
// program's own command line.
//
// It injects the device root's libraries, builds the lock screen of the
// scene (so the libraries' hooks see its views made), starts the bulletin
// server and runs its main loop until every layout pass has run; then it
// writes the outputs asked for. With `--live` it keeps running (see
// LiveSession.h). The display stands for the `--device` phone (its size,
// scale and lock-screen geometry). A scene, an image, a device root or a
// device name that cannot be used stops it before anything is built, with
// the problem on standard error and exit status 1. With `--sheet` it draws
// no lock screen of its own: it runs itself once for each panel of the
// before-and-after sheet (see BeforeAfterSheet.h).
void configureSpringBoardCommand(CLI::App& command, SpringBoardOptions& options, int& exitCode);

} // namespace lumin::apps
