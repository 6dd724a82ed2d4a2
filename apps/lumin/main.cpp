// lumin: the project's command-line tool.

#include "apps/lumin/ColourCommand.h"
#include "apps/lumin/SpringBoardCommand.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app("Lumin's tools: the SpringBoard stand-in and helpers around it");
    app.require_subcommand(1);
    // Wrong usage shows the usage text of the command the person asked for.
    app.failure_message(CLI::FailureMessage::help);
    int exitCode = 0;
    lumin::apps::SpringBoardOptions springBoard;
    lumin::apps::addSpringBoardCommand(app, springBoard, exitCode);
    lumin::apps::ColourOptions colour;
    lumin::apps::addColourCommand(app, colour, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int status = app.exit(error);
        // Wrong usage is told apart from a failed run.
        return status == 0 ? 0 : 2;
    }
    return exitCode;
}
