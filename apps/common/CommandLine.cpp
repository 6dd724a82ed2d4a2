#include "apps/common/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace lumin::apps {
namespace {

// The innermost command the words chose: the one whose usage fits an error.
const CLI::App* chosenCommand(const CLI::App& app) {
    for (const CLI::App* sub : app.get_subcommands()) {
        return chosenCommand(*sub);
    }
    return &app;
}

// The command's words after "lumin": a subcommand's name, or what the
// program's own name ("lumin springboard") holds beyond the tool's.
std::string commandName(const CLI::App& command) {
    if (command.get_parent()) {
        return command.get_name();
    }
    const std::string& name = command.get_name();
    return name.starts_with("lumin ") ? name.substr(6) : std::string();
}

} // namespace

std::string usageOf(const CLI::App& command) {
    // Made by the formatter itself: App::help would show the usage of the
    // subcommand chosen instead, and a subcommand's name without "lumin".
    std::string name = command.get_name();
    for (const CLI::App* parent = command.get_parent(); parent; parent = parent->get_parent()) {
        name = parent->get_name() + " " + name;
    }
    return command.get_formatter()->make_help(&command, name, CLI::AppFormatMode::Normal);
}

CLI::Validator pictureFileValidator() {
    return CLI::Validator(
        [](const std::string& file) -> std::string {
            if (file == "-") {
                return "a picture goes into a file, not standard output";
            }
            std::string extension = std::filesystem::path(file).extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return extension == ".png"
                       ? ""
                       : file + ": a picture is written as PNG only; give a name ending in .png";
        },
        "FILE.png");
}

int usageFailure(std::string_view command, std::string_view message, std::string_view usage) {
    std::string text = "lumin";
    if (!command.empty()) {
        text += ' ';
        text += command;
    }
    text += ": ";
    text += message;
    text += "\n";
    text += usage;
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 2;
}

int runCommandLine(CLI::App& app, int argc, char** argv, const int& exitCode) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        const std::string usage = usageOf(*chosenCommand(app));
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        const std::string usage = usageOf(app);
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::printf("lumin %.*s\n", static_cast<int>(toolsVersion.size()), toolsVersion.data());
        return 0;
    } catch (const CLI::ParseError& error) {
        const CLI::App& command = *chosenCommand(app);
        // In the tools' own words: no capital after "lumin COMMAND: ".
        std::string message = error.what();
        // A capitalised word loses its capital; a name in capitals ("FILE") keeps it.
        if (message.size() > 1 && std::islower(static_cast<unsigned char>(message[1]))) {
            message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
        }
        return usageFailure(commandName(command), message, usageOf(command));
    }
    return exitCode;
}

} // namespace lumin::apps
