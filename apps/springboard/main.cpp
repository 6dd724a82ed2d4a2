// lumin-springboard: the SpringBoard stand-in, run as `lumin springboard`.
// A program of its own, so that the other tools do not load SpringBoard's
// classes, the renderer and what they need.

#include "apps/common/CommandLine.h"
#include "apps/springboard/SpringBoardCommand.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app("Run the SpringBoard stand-in with the libraries of a device root",
                 "lumin springboard");
    int exitCode = 0;
    lumin::apps::SpringBoardOptions options;
    lumin::apps::configureSpringBoardCommand(app, options, exitCode);
    return lumin::apps::runCommandLine(app, argc, argv, exitCode);
}
