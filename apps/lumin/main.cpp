// lumin: the project's command-line tool.

#include "apps/common/CommandLine.h"
#include "apps/lumin/ColourCommand.h"
#include "apps/lumin/DefaultsCommand.h"
#include "apps/lumin/NotifyUtilCommand.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// `lumin springboard ...` is the stand-in program beside this one, so that
// the light commands never load what SpringBoard needs.
int runSpringBoard(int argc, char** argv) {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::string name = (self.parent_path() / "lumin-springboard").string();
    std::vector<char*> arguments{name.data()};
    for (int i = 2; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    arguments.push_back(nullptr);
    execv(name.c_str(), arguments.data());
    std::cerr << "lumin springboard: cannot start " << name << ": " << std::strerror(errno) << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "springboard") {
        return runSpringBoard(argc, argv);
    }
    // Its value flags (-int, -bool, ...) are single-dash words, as on the
    // phone, which the option parser would take for bundles of short flags.
    if (argc > 1 && std::string_view(argv[1]) == "defaults") {
        return lumin::apps::runDefaultsCommand(std::vector<std::string>(argv + 2, argv + argc));
    }
    CLI::App app("Lumin's tools: the SpringBoard stand-in and helpers around it");
    app.require_subcommand(1);
    // Listed for the usage text; its own program reads its options.
    app.add_subcommand("springboard", "Run the SpringBoard stand-in with the libraries of a "
                                      "device root (see lumin springboard --help)")
        ->allow_extras();
    app.add_subcommand("defaults", "Read and change the preferences of a device root "
                                   "(see lumin defaults --help)")
        ->allow_extras();
    int exitCode = 0;
    lumin::apps::ColourOptions colour;
    lumin::apps::addColourCommand(app, colour, exitCode);
    lumin::apps::NotifyUtilOptions notifyUtil;
    lumin::apps::addNotifyUtilCommand(app, notifyUtil, exitCode);
    return lumin::apps::runCommandLine(app, argc, argv, exitCode);
}
