// lumin-settings: the Settings app stand-in, run as `lumin settings`. A
// program of its own, as the SpringBoard stand-in is.

#include "apps/common/CommandLine.h"
#include "apps/settings/SettingsCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app("Drive Lumin's page in the Settings app stand-in", "lumin settings");
    int exitCode = 0;
    lumin::apps::SettingsOptions options;
    lumin::apps::configureSettingsCommand(app, options, exitCode,
                                          [](const lumin::apps::SettingsOptions&) {
                                              std::fputs("lumin settings: not yet\n", stderr);
                                              return 1;
                                          });
    return lumin::apps::runCommandLine(app, argc, argv, exitCode);
}
