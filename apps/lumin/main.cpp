// lumin: the project's command-line tool.

#include "apps/common/CommandLine.h"
#include "apps/lumin/ColourCommand.h"
#include "apps/lumin/DefaultsCommand.h"
#include "apps/lumin/NotifyUtilCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// `lumin springboard ...`, `lumin settings ...` and `lumin studio ...` are the
// programs beside this one (lumin-springboard, lumin-settings, lumin-studio),
// so that the light commands never load what SpringBoard, the Settings app or
// a web server needs.
int runStandIn(std::string_view command, const std::vector<std::string>& arguments) {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::string name = (self.parent_path() / ("lumin-" + std::string(command))).string();
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{name.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    execv(name.c_str(), argv.data());
    std::cerr << "lumin " << command << ": cannot start the stand-in: " << std::strerror(errno)
              << "\n";
    return 1;
}

// The commands that read their own words, after the command's name. Their
// words follow the phone's tools (-int, -1, ...), which the option parser
// would take for bundles of short flags.
int runOwnCommand(std::string_view command, const std::vector<std::string>& arguments) {
    if (command == "springboard" || command == "settings" || command == "studio") {
        return runStandIn(command, arguments);
    }
    if (command == "defaults") {
        return lumin::apps::runDefaultsCommand(arguments);
    }
    return lumin::apps::runNotifyUtilCommand(arguments);
}

bool readsOwnWords(std::string_view command) {
    return command == "springboard" || command == "settings" || command == "studio" ||
           command == "defaults" || command == "notifyutil";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && readsOwnWords(words[0])) {
        return runOwnCommand(words[0], std::vector<std::string>(words.begin() + 1, words.end()));
    }
    static constexpr std::string_view known[] = {"springboard", "settings", "studio", "defaults",
                                                 "notifyutil",  "colour",   "color",  "help"};
    if (!words.empty() && !words[0].starts_with('-') &&
        std::find(std::begin(known), std::end(known), words[0]) == std::end(known)) {
        // Named here: the option parser would only say a command is missing.
        return lumin::apps::usageFailure("",
                                         "unknown command \"" + words[0] + "\" (see lumin help)",
                                         "usage: lumin COMMAND [ARGUMENTS]...; commands: "
                                         "springboard, settings, studio, defaults, "
                                         "notifyutil, colour, help\n");
    }
    // `lumin help COMMAND` is `lumin COMMAND --help`.
    if (words.size() == 2 && words[0] == "help" && readsOwnWords(words[1])) {
        return runOwnCommand(words[1], {"--help"});
    }

    CLI::App app("Lumin's tools: the SpringBoard and Settings app stand-ins and helpers around "
                 "them",
                 "lumin");
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string(lumin::apps::toolsVersion),
                         "Print the tools' version");
    // Listed for the usage text; each reads its own words (see above).
    app.add_subcommand("springboard", "Run the SpringBoard stand-in with the libraries of a "
                                      "device root (see lumin help springboard)")
        ->allow_extras();
    app.add_subcommand("settings", "Drive Lumin's page in the Settings app stand-in with the "
                                   "preference bundles of a device root (see lumin help settings)")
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
