#include "apps/springboard/LiveCommand.h"

#include <vector>

namespace lumin::apps {
namespace {

LiveCommandParse problem(std::string text) {
    return LiveCommandParse{std::nullopt, std::move(text)};
}

LiveCommandParse command(LiveCommand parsed) {
    return LiveCommandParse{std::move(parsed), {}};
}

constexpr const char* knownCommands =
    "track FILE|none, style light|dark, notify APP TITLE MESSAGE, bulletin fake|diva TITLE "
    "MESSAGE, render, report or quit";

} // namespace

LiveCommandParse parseLiveCommand(std::string_view line) {
    CommandWords split = splitCommandWords(line);
    if (!split.problem.empty()) {
        return problem(split.problem);
    }
    const std::vector<std::string>& words = split.words;
    if (words.empty() || words[0].starts_with('#')) {
        return command(NoCommand{});
    }
    const std::string& verb = words[0];
    const std::size_t arguments = words.size() - 1;
    auto usage = [&](const char* form) {
        return problem(verb + " takes " + form + " (quote words with blanks in them)");
    };

    if (verb == "track") {
        if (arguments != 1) {
            return usage("FILE or none");
        }
        return command(TrackCommand{words[1] == "none" ? std::nullopt : std::optional(words[1])});
    }
    if (verb == "style") {
        if (arguments == 1 && words[1] == "light") {
            return command(StyleCommand{UIUserInterfaceStyleLight});
        }
        if (arguments == 1 && words[1] == "dark") {
            return command(StyleCommand{UIUserInterfaceStyleDark});
        }
        return usage("light or dark");
    }
    if (verb == "notify") {
        if (arguments != 3) {
            return usage("APP TITLE MESSAGE");
        }
        return command(NotifyCommand{words[1], words[2], words[3]});
    }
    if (verb == "bulletin") {
        if (arguments != 3 || (words[1] != "fake" && words[1] != "diva")) {
            return usage("fake or diva, then TITLE MESSAGE");
        }
        const auto publisher = words[1] == "fake" ? BulletinCommand::Publisher::fake
                                                  : BulletinCommand::Publisher::diva;
        return command(BulletinCommand{publisher, words[2], words[3]});
    }
    if (verb == "render" || verb == "report" || verb == "quit") {
        if (arguments != 0) {
            return usage("no arguments");
        }
        if (verb == "render") {
            return command(RenderCommand{});
        }
        return verb == "report" ? command(ReportCommand{}) : command(QuitCommand{});
    }
    return problem("unknown command \"" + verb + "\"; commands are " + knownCommands);
}

} // namespace lumin::apps
