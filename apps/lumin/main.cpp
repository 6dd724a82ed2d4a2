// lumin: the project's command-line tool.
//
// A small front end: it runs `defaults` and `notifyutil` itself (they are
// called often, as by scripts after every settings change, so they start
// without the image, drawing and interface layers), and hands every other
// command to the program beside it that does that work: lumin-springboard,
// lumin-settings, lumin-studio, and lumin-colour (the colour command and the tool's usage,
// version and help texts).

#include "apps/lumin/DefaultsCommand.h"
#include "apps/lumin/NotifyUtilCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Replaces this process with lumin-NAME beside it, given `arguments`. Answers
// only if that could not start.
int runBeside(std::string_view name, std::string_view command,
              const std::vector<std::string>& arguments) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string program = (self.parent_path() / ("lumin-" + std::string(name))).string();
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "lumin%s%s: cannot start %s: %s\n", command.empty() ? "" : " ",
                 std::string(command).c_str(), program.c_str(), std::strerror(errno));
    return 1;
}

// The commands that read their own words, after the command's name. Their
// words follow the phone's tools (-int, -1, ...), which an option parser
// would take for bundles of short flags.
bool readsOwnWords(std::string_view command) {
    return command == "springboard" || command == "settings" || command == "studio" ||
           command == "defaults" || command == "notifyutil";
}

int runOwnCommand(std::string_view command, const std::vector<std::string>& arguments) {
    if (command == "springboard" || command == "settings" || command == "studio") {
        return runBeside(command, command, arguments);
    }
    if (command == "defaults") {
        return lumin::apps::runDefaultsCommand(arguments);
    }
    return lumin::apps::runNotifyUtilCommand(arguments);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && readsOwnWords(words[0])) {
        return runOwnCommand(words[0], std::vector<std::string>(words.begin() + 1, words.end()));
    }
    // `lumin help COMMAND` is `lumin COMMAND --help`.
    if (words.size() == 2 && words[0] == "help" && readsOwnWords(words[1])) {
        return runOwnCommand(words[1], {"--help"});
    }
    return runBeside("colour", words.empty() ? std::string_view() : words[0], words);
}
