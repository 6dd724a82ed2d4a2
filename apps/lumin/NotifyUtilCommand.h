#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <vector>

namespace lumin::apps {

struct NotifyUtilOptions {
    std::filesystem::path deviceRoot;
    std::vector<std::string> postedNames; // in the order given
};

// `lumin notifyutil -p NAME`, named after the phone's own: posts Darwin
// notifications to every process of the device root, as the settings pane
// does after a change. Each name that cannot be posted is reported on
// standard error, and the exit status is 1.
void addNotifyUtilCommand(CLI::App& app, NotifyUtilOptions& options, int& exitCode);

} // namespace lumin::apps
