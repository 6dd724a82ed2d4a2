// lumin-studio: the lock screen and the settings page side by side in a
// browser, run as `lumin studio`. A program of its own, so that the other
// tools never carry a web server.

#include "apps/common/CommandLine.h"
#include "apps/studio/Studio.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app("Show the lock screen and Lumin's settings page side by side in a browser, live",
                 "lumin studio");
    int exitCode = 0;
    lumin::apps::StudioOptions options;
    lumin::apps::configureStudioCommand(app, options, exitCode);
    return lumin::apps::runCommandLine(app, argc, argv, exitCode);
}
