#pragma once

#include "apps/common/CommandWords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumin::apps {

// The commands that drive the page shown in the Settings app stand-in, one a
// line on standard input in live mode. Words are separated by blanks; a word
// with blanks in it is quoted ("Tint strength" or 'Tint strength'), and a
// backslash takes the next character as it is (see splitCommandWords).
//
//   switch ROW on | switch ROW off   turn a switch row on or off
//   slide ROW VALUE                  move a slider row to VALUE
//   tap ROW                          tap a row (a link opens its page, a button acts)
//   press ROW INDEX [HOLD [MOVE]]    press the INDEX-th tile of a picker row (from the
//                                    left, from 1) for HOLD seconds (0.2), moving the
//                                    finger MOVE points to the side halfway through
//   press ROW INDEX cancel           the same press, cancelled by the system once it began
//   touch down|move|up|cancel X Y    one phase of a finger at (X, Y), in points of the
//                                    screen from its top left: what a mouse on a picture
//                                    of the screen gives
//   style light|dark                 the display's interface style
//   back                             leave the page on top for the one below
//   reload                           read the page's rows and values again
//   render                           draw the page now
//   report                           write the report now
//   quit                             stop
//
// ROW names a row of the page on top, by its id or its label as the report
// shows them. VALUE is a finite decimal number ("0.5", "-2", "1e-3"; not
// "nan" or "inf"). A blank line, or one starting with "#", is no command.
struct SwitchCommand {
    std::string row;
    bool on = false;
};
struct SlideCommand {
    std::string row;
    double value = 0;
};
struct TapCommand {
    std::string row;
};
struct PressCommand {
    static constexpr double defaultHold = 0.2;
    // Longer holds are refused: the clock is the app's own, and a typing
    // slip should not stand for an hour.
    static constexpr double longestHold = 60;
    std::string row;
    std::size_t tile = 1; // counted from the left, from 1
    double hold = defaultHold;
    std::optional<double> move; // points to the side, halfway through the hold
    bool cancelled = false;
};
struct TouchCommand {
    enum class Phase { Down, Move, Up, Cancel };
    // Points further off the screen than this are refused: no finger lands
    // there, and the numbers stay far from where floats lose whole points.
    static constexpr double farthest = 100000;
    Phase phase = Phase::Down;
    double x = 0;
    double y = 0;
};
struct DisplayStyleCommand {
    bool dark = false; // light otherwise
};
struct BackCommand {};
struct ReloadCommand {};
// NoCommand, RenderCommand, ReportCommand and QuitCommand: see CommandWords.h.

using SettingsCommand = std::variant<NoCommand, SwitchCommand, SlideCommand, TapCommand,
                                     PressCommand, TouchCommand, DisplayStyleCommand, BackCommand,
                                     ReloadCommand, ReportCommand, RenderCommand, QuitCommand>;

// The command of one line, or a message saying what is wrong with it and
// what was expected (without the line's number, which the caller knows).
struct SettingsCommandParse {
    std::optional<SettingsCommand> command;
    std::string problem;
};

SettingsCommandParse parseSettingsCommand(std::string_view line);

} // namespace lumin::apps
