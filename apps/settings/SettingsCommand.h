#pragma once

#include "platform/uikit/UITraitCollection.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumin::apps {

struct SettingsOptions {
    std::filesystem::path deviceRoot;
    UIUserInterfaceStyle style = UIUserInterfaceStyleLight; // light or dark, never unspecified
    // A locale identifier ("en", "en_GB", "zh-Hans"): letters, digits, "_"
    // and "-" only, so that it can name a folder. None: the bundle's own.
    std::optional<std::string> locale;
    std::optional<std::filesystem::path> render; // a PNG file, never "-"
    std::optional<std::filesystem::path> report; // "-": standard output
    // The label of the preference-loader entry whose page is opened first;
    // none: Lumin's.
    std::optional<std::string> open;
    bool live = false;
    // The main loop's clock follows real time, so a finger held between a
    // `touch down` and a `touch up` is held as long as that really took.
    bool realTime = false;
};

// Runs the Settings app stand-in with the options given; answers the exit
// status (0, or 1 after saying on standard error what failed).
using SettingsRun = std::function<int(const SettingsOptions& options)>;

// `lumin settings`: the Settings app stand-in's options, on the program's
// own command line:
//
//   lumin settings [--device-root DIR] [--open LABEL] [--style light|dark]
//                  [--locale ID] [--render OUT.png] [--report FILE|-] [--live]
//                  [--real-time]
//
// Without --device-root the device root is the tools' default (see
// defaultDeviceRoot); the style is light. Once the words are understood the
// command calls `run` and keeps its answer in `exitCode`; wrong words are
// reported by runCommandLine before `run` is called.
void configureSettingsCommand(CLI::App& command, SettingsOptions& options, int& exitCode,
                              SettingsRun run);

} // namespace lumin::apps
