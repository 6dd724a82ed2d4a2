// lumin-springboard: the SpringBoard stand-in, run as `lumin springboard`.
// A program of its own, so that the other tools do not load SpringBoard's
// classes, the renderer and what they need.

#include "apps/springboard/SpringBoardCommand.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app("Run the SpringBoard stand-in with the libraries of a device root",
                 "lumin springboard");
    app.failure_message(CLI::FailureMessage::help);
    int exitCode = 0;
    lumin::apps::SpringBoardOptions options;
    lumin::apps::configureSpringBoardCommand(app, options, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }
    return exitCode;
}
