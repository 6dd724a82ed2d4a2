#include "apps/common/CommandLine.h"

namespace lumin::apps {

int runCommandLine(CLI::App& app, int argc, char** argv, const int& exitCode) {
    app.failure_message(CLI::FailureMessage::help);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    return exitCode;
}

} // namespace lumin::apps
