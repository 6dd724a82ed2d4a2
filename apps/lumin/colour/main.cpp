// lumin-colour: the commands of `lumin` that the front end (apps/lumin/main.cpp)
// does not run itself: `colour`, and the usage, version and help texts of the
// whole tool, which lists every command. The front end passes its words on
// unchanged.

#include "apps/common/CommandLine.h"
#include "apps/lumin/ColourCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    static constexpr std::string_view known[] = {
        "springboard", "settings", "defaults", "notifyutil", "colour", "color", "help"};
    if (!words.empty() && !words[0].starts_with('-') &&
        std::find(std::begin(known), std::end(known), words[0]) == std::end(known)) {
        // Named here: the option parser would only say a command is missing.
        return lumin::apps::usageFailure(
            "", "unknown command \"" + words[0] + "\" (see lumin help)",
            "usage: lumin COMMAND [ARGUMENTS]...; commands: springboard, settings, defaults, "
            "notifyutil, colour, help\n");
    }
    CLI::App app("Lumin's tools: the SpringBoard and Settings app stand-ins and helpers around "
                 "them",
                 "lumin");
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string(lumin::apps::toolsVersion),
                         "Print the tools' version");
    // Listed for the usage text; the front end runs them.
    app.add_subcommand("springboard", "Run the SpringBoard stand-in with the libraries of a "
                                      "device root (see lumin help springboard)")
        ->allow_extras();
    app.add_subcommand("settings", "Drive Lumin's page, or any package's (--open LABEL), in the "
                                   "Settings app stand-in with the preference bundles of a device "
                                   "root (see lumin help settings)")
        ->allow_extras();
    app.add_subcommand("studio", "Show the lock screen and Lumin's settings page side by side "
                                 "in a browser, live (see lumin help studio)")
        ->allow_extras();
    app.add_subcommand("defaults", "Read and change the preferences of a device root, as the "
                                   "phone's defaults (see lumin help defaults)")
        ->allow_extras();
    app.add_subcommand("notifyutil", "Post and wait for Darwin notifications of a device root, "
                                     "as the phone's notifyutil (see lumin help notifyutil)")
        ->allow_extras();
    int exitCode = 0;
    lumin::apps::ColourOptions colour;
    lumin::apps::addColourCommand(app, colour, exitCode);

    std::string helpTopic;
    CLI::App* help = app.add_subcommand("help", "Print the usage of lumin, or of one COMMAND");
    help->add_option("COMMAND", helpTopic, "The command")
        ->check(CLI::IsMember(
            {"springboard", "settings", "studio", "defaults", "notifyutil", "colour", "color"}));
    help->callback([&] {
        if (helpTopic.empty()) {
            std::cout << lumin::apps::usageOf(app);
        } else {
            std::cout << lumin::apps::usageOf(*app.get_subcommand("colour"));
        }
    });
    return lumin::apps::runCommandLine(app, argc, argv, exitCode);
}
