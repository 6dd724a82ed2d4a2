#pragma once

#include "apps/common/CommandWords.h"
#include "platform/uikit/UITraitCollection.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumin::apps {

// The commands that change a running lock screen, one a line on standard
// input in live mode. Words are separated by blanks; a word with blanks in
// it is quoted ("Lunch at one?" or 'Lunch at one?'), and a backslash takes
// the next character as it is (see splitCommandWords).
//
//   track FILE | track none            what plays now: the track with that artwork, or nothing
//   style light | style dark           the display's interface style
//   notify APP TITLE MESSAGE           a notification of the app, published as its bulletin
//   bulletin fake|diva TITLE MESSAGE   fakeNotification or divaNotification of Lumin
//   render                             draw the lock screen now
//   report                             write the report now
//   quit                               stop
//
// A track's FILE is relative to the current folder. A blank line, or one
// starting with "#", is no command.
struct TrackCommand {
    std::optional<std::string> artworkFile; // none: nothing plays
};
struct StyleCommand {
    UIUserInterfaceStyle style;
};
struct NotifyCommand {
    std::string app;
    std::string title;
    std::string message;
};
struct BulletinCommand {
    enum class Publisher { fake, diva };
    Publisher publisher;
    std::string title;
    std::string message;
};
// RenderCommand, ReportCommand, QuitCommand and NoCommand: see CommandWords.h.
using LiveCommand = std::variant<NoCommand, TrackCommand, StyleCommand, NotifyCommand,
                                 BulletinCommand, RenderCommand, ReportCommand, QuitCommand>;

// The command of one line, or a message saying what is wrong with it and
// what was expected.
struct LiveCommandParse {
    std::optional<LiveCommand> command;
    std::string problem;
};

LiveCommandParse parseLiveCommand(std::string_view line);

} // namespace lumin::apps
