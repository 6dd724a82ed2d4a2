/*
 * Turns one line of live-mode input into a SettingsCommand. splitCommandWords breaks the line into
 * words, the first word picks the verb, and each verb checks how many arguments follow and what
 * form they take. press and touch, which have several forms, have their own parsers. Numbers go
 * through finiteNumber or countingNumber. Every path answers either a command or a problem naming
 * the expected form, never both.
 */
#include "apps/settings/SettingsInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace lumin::apps {
namespace {

// One of the two ways out: no command, only the message.
SettingsCommandParse problem(std::string text) {
    return SettingsCommandParse{std::nullopt, std::move(text)};
}

SettingsCommandParse command(SettingsCommand parsed) {
    return SettingsCommandParse{std::move(parsed), {}};
}

// The whole word as a finite number; none for anything else, including
// numbers too large for a double.
std::optional<double> finiteNumber(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    // from_chars takes no leading blank and no '+', so "+1" is refused. It does read "inf" and
    // "nan", which isfinite then refuses. A value beyond double's range comes back as an error.
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The whole word as a counting number (1, 2, ...); none for anything else.
std::optional<std::size_t> countingNumber(const std::string& word) {
    std::size_t value = 0;
    const char* end = word.data() + word.size();
    // For an unsigned type, from_chars refuses a leading '-', so "-1" fails. "0" parses but is
    // refused as no counting number, and "3" gives 3.
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end || value == 0) {
        return std::nullopt;
    }
    return value;
}

SettingsCommandParse parsePress(const std::vector<std::string>& words) {
    const char* form = "press takes ROW INDEX [HOLD [MOVE]] or ROW INDEX cancel";
    // The verb, ROW and INDEX, then up to two more words: 3 to 5 words in all.
    if (words.size() < 3 || words.size() > 5) {
        return problem(form);
    }
    PressCommand press;
    press.row = words[1];
    const std::optional<std::size_t> tile = countingNumber(words[2]);
    if (!tile) {
        return problem(std::string(form) + "; INDEX counts tiles from the left from 1, not \"" +
                       words[2] + "\"");
    }
    press.tile = *tile;
    // "cancel" counts only as the fourth and last word. With five words the fourth must be a HOLD,
    // so "press Style 2 cancel 5" fails as a bad HOLD. A cancelled press keeps the 0.2 s default
    // hold.
    if (words.size() == 4 && words[3] == "cancel") {
        press.cancelled = true;
        return command(press);
    }
    // Example: "press Style 2 1.5 40" gives tile 2, a 1.5 s hold and a 40-point move. "press Style
    // 2" keeps the default hold and has no move.
    if (words.size() >= 4) {
        const std::optional<double> hold = finiteNumber(words[3]);
        // Both ends are allowed: 0 and 60 pass, 60.5 is refused.
        if (!hold || *hold < 0 || *hold > PressCommand::longestHold) {
            return problem(std::string(form) +
                           "; HOLD is a number of seconds from 0 to 60, not \"" + words[3] + "\"");
        }
        press.hold = *hold;
    }
    if (words.size() == 5) {
        press.move = finiteNumber(words[4]);
        if (!press.move) {
            return problem(std::string(form) + "; MOVE is a finite number of points, not \"" +
                           words[4] + "\"");
        }
    }
    return command(press);
}

SettingsCommandParse parseTouch(const std::vector<std::string>& words) {
    const char* form = "touch takes down, move, up or cancel, then X Y in points";
    using Phase = TouchCommand::Phase;
    // Matched word for word, so "Down" is refused.
    static constexpr std::pair<std::string_view, Phase> phases[] = {
        {"down", Phase::Down}, {"move", Phase::Move}, {"up", Phase::Up}, {"cancel", Phase::Cancel}};
    if (words.size() != 4) {
        return problem(form);
    }
    TouchCommand touch;
    const auto* phase = std::find_if(std::begin(phases), std::end(phases),
                                     [&](const auto& each) { return each.first == words[1]; });
    if (phase == std::end(phases)) {
        return problem(std::string(form) + ", not \"" + words[1] + "\"");
    }
    touch.phase = phase->second;
    // Index 2 fills x and index 3 fills y. The first bad coordinate ends parsing, so "touch up 5
    // nan" names "nan". The limit is inclusive: 100000 passes, 100001 does not.
    for (std::size_t i : {2, 3}) {
        const std::optional<double> value = finiteNumber(words[i]);
        if (!value || std::abs(*value) > TouchCommand::farthest) {
            return problem(std::string(form) + "; a point is a finite number from -100000 to " +
                           "100000, not \"" + words[i] + "\"");
        }
        (i == 2 ? touch.x : touch.y) = *value;
    }
    return command(touch);
}

constexpr const char* knownCommands = "switch ROW on|off, slide ROW VALUE, tap ROW, press ROW "
                                      "INDEX [HOLD [MOVE]|cancel], touch down|move|up|cancel X Y, "
                                      "style light|dark, back, reload, render, report or quit";

} // namespace

SettingsCommandParse parseSettingsCommand(std::string_view line) {
    CommandWords split = splitCommandWords(line);
    // A problem from splitting is passed on unchanged.
    if (!split.problem.empty()) {
        return problem(split.problem);
    }
    const std::vector<std::string>& words = split.words;
    // Checked on the split words, so blanks before "#" still make the line a comment. A blank line
    // splits into no words at all.
    if (words.empty() || words[0].starts_with('#')) {
        return command(NoCommand{});
    }
    const std::string& verb = words[0];
    // Cannot underflow: the empty case has already returned.
    const std::size_t arguments = words.size() - 1;
    auto usage = [&](const char* form) {
        return problem(verb + " takes " + form + " (quote words with blanks in them)");
    };

    if (verb == "switch") {
        // "switch Wi-Fi on" gives row "Wi-Fi" with on true. Any other last word, including "ON",
        // is a usage problem.
        if (arguments != 2 || (words[2] != "on" && words[2] != "off")) {
            return usage("ROW, then on or off");
        }
        return command(SwitchCommand{words[1], words[2] == "on"});
    }
    if (verb == "slide") {
        if (arguments != 2) {
            return usage("ROW VALUE");
        }
        const std::optional<double> value = finiteNumber(words[2]);
        if (!value) {
            return problem("slide takes ROW VALUE, where VALUE is a finite decimal number (0.5, "
                           "-2, 1e-3), not \"" +
                           words[2] + "\"");
        }
        return command(SlideCommand{words[1], *value});
    }
    if (verb == "tap") {
        if (arguments != 1) {
            return usage("ROW");
        }
        return command(TapCommand{words[1]});
    }
    if (verb == "press") {
        return parsePress(words);
    }
    if (verb == "touch") {
        return parseTouch(words);
    }
    if (verb == "style") {
        if (arguments != 1 || (words[1] != "light" && words[1] != "dark")) {
            return usage("light or dark");
        }
        return command(DisplayStyleCommand{words[1] == "dark"});
    }
    // These five verbs take nothing after them, so "back now" is refused.
    if (verb == "back" || verb == "reload" || verb == "render" || verb == "report" ||
        verb == "quit") {
        if (arguments != 0) {
            return usage("no arguments");
        }
        if (verb == "back") {
            return command(BackCommand{});
        }
        if (verb == "reload") {
            return command(ReloadCommand{});
        }
        if (verb == "render") {
            return command(RenderCommand{});
        }
        return verb == "report" ? command(ReportCommand{}) : command(QuitCommand{});
    }
    // Any verb not matched above ends here, including a known one written with capitals, and the
    // message lists every command.
    return problem("unknown command \"" + verb + "\"; commands are " + knownCommands);
}

} // namespace lumin::apps
