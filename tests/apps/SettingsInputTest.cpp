// The commands that drive the Settings app stand-in's page, one line each.

#include "apps/settings/SettingsInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace lumin::apps;
using ::testing::HasSubstr;

// A command's words, for comparing parses whatever their type.
std::string describe(const SettingsCommand& command) {
    // Has one overload for each command alternative; std::visit fails to compile if an alternative
    // has no matching overload, so adding a command type means adding a branch here.
    struct {
        std::string operator()(const NoCommand&) const { return "none"; }
        std::string operator()(const SwitchCommand& c) const {
            return "switch [" + c.row + "] " + (c.on ? "on" : "off");
        }
        std::string operator()(const SlideCommand& c) const {
            std::ostringstream text;
            // Seventeen significant digits let a double round-trip, so "0.30000000000000004" stays
            // distinct from 0.3; the default precision of 6 would print both as 0.3.
            text.precision(17);
            text << "slide [" << c.row << "] " << c.value;
            return text.str();
        }
        std::string operator()(const TapCommand& c) const { return "tap [" + c.row + "]"; }
        std::string operator()(const PressCommand& c) const {
            std::ostringstream text;
            // The hold uses the default precision; a press with no hold prints 0.2, the value the
            // parser fills in.
            text << "press [" << c.row << "] " << c.tile << " for " << c.hold;
            if (c.move) {
                text << " moving " << *c.move;
            }
            if (c.cancelled) {
                text << " cancelled";
            }
            return text.str();
        }
        std::string operator()(const TouchCommand& c) const {
            // The phases are indexed by the enum's integer value, so this relies on the enum
            // listing down, move, up and cancel in that order.
            static constexpr const char* phases[] = {"down", "move", "up", "cancel"};
            std::ostringstream text;
            text << "touch " << phases[static_cast<int>(c.phase)] << " at " << c.x << ", " << c.y;
            return text.str();
        }
        std::string operator()(const DisplayStyleCommand& c) const {
            return c.dark ? "style dark" : "style light";
        }
        std::string operator()(const BackCommand&) const { return "back"; }
        std::string operator()(const ReloadCommand&) const { return "reload"; }
        std::string operator()(const ReportCommand&) const { return "report"; }
        std::string operator()(const RenderCommand&) const { return "render"; }
        std::string operator()(const QuitCommand&) const { return "quit"; }
    } visitor;
    return std::visit(visitor, command);
}

// Blank, whitespace-only and "#" lines become NoCommand. Double quotes, single quotes and
// backslash escapes group words into one row name. Numbers accept exponents, a leading dot and
// negatives. A press with no hold gets 0.2, takes an optional move, or takes "cancel" in the
// hold's place.
TEST(SettingsInput, LinesBecomeTheirCommands) {
    const struct {
        const char* line;
        const char* command;
    } cases[] = {
        {"", "none"},
        {"  \t ", "none"},
        {"# switch enabled on", "none"},
        {"#", "none"},
        {"switch enabled on", "switch [enabled] on"},
        {"switch enabled off", "switch [enabled] off"},
        {"  switch   \"Colorize widgets\"  on ", "switch [Colorize widgets] on"},
        {"slide alpha 0.5", "slide [alpha] 0.5"},
        {"slide alpha 0", "slide [alpha] 0"},
        {"slide alpha -2", "slide [alpha] -2"},
        {"slide alpha 1e-3", "slide [alpha] 0.001"},
        {"slide alpha .25", "slide [alpha] 0.25"},
        {"slide alpha 0.30000000000000004", "slide [alpha] 0.30000000000000004"},
        {"slide 'Tint strength' 1", "slide [Tint strength] 1"},
        {"tap style", "tap [style]"},
        {R"(tap Lumin\'s\ page)", "tap [Lumin's page]"},
        {"tap ''", "tap []"},
        {"press appearanceStylePicker 2", "press [appearanceStylePicker] 2 for 0.2"},
        {"press Style 1 0", "press [Style] 1 for 0"},
        {"press Style 1 0.04 3", "press [Style] 1 for 0.04 moving 3"},
        {"press Style 3 1 -2.5", "press [Style] 3 for 1 moving -2.5"},
        {"press Style 2 cancel", "press [Style] 2 for 0.2 cancelled"},
        {"touch down 333 629.5", "touch down at 333, 629.5"},
        {"touch move -4 1e2", "touch move at -4, 100"},
        {"touch up 0 0", "touch up at 0, 0"},
        {"touch cancel 100000 -100000", "touch cancel at 100000, -100000"},
        {"style dark", "style dark"},
        {"style light", "style light"},
        {"back", "back"},
        {"reload", "reload"},
        {"report", "report"},
        {"render", "render"},
        {"quit", "quit"},
        {"  quit  ", "quit"},
    };
    for (const auto& c : cases) {
        const SettingsCommandParse parsed = parseSettingsCommand(c.line);
        // Stops at the first line that fails to parse, printing the parser's problem text.
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.problem;
        EXPECT_EQ(describe(*parsed.command), c.command) << c.line;
        // A successful parse must also leave the problem empty, not merely set a command.
        EXPECT_EQ(parsed.problem, "") << c.line;
    }
}

// Messages are matched as substrings, so a short expected text checks only part of the message.
// Command words are case-sensitive ("Quit", "ON", "Dark"). Unquoted row names with blanks split
// into extra words and fail the argument count. "1e999" overflows and is refused like "inf". Press
// indices count from 1. "cancel 3" fails because "cancel" is then read as HOLD. Touch points must
// lie between -100000 and 100000.
TEST(SettingsInput, ALineItDoesNotUnderstandGetsAMessageSayingWhatWasExpected) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"dance", "unknown command \"dance\"; commands are switch ROW on|off, slide ROW VALUE"},
        {"Quit", "unknown command \"Quit\""},
        {"track none", "unknown command \"track\""},
        {"switch enabled", "switch takes ROW, then on or off (quote words with blanks in them)"},
        {"switch enabled yes", "switch takes ROW, then on or off"},
        {"switch enabled ON", "switch takes ROW, then on or off"},
        {"switch Colorize widgets on", "switch takes ROW, then on or off"},
        {"switch", "switch takes ROW, then on or off"},
        {"slide alpha", "slide takes ROW VALUE"},
        {"slide", "slide takes ROW VALUE"},
        {"slide Tint strength 0.5", "slide takes ROW VALUE"},
        {"slide alpha abc", "VALUE is a finite decimal number (0.5, -2, 1e-3), not \"abc\""},
        {"slide alpha nan", "not \"nan\""},
        {"slide alpha NaN", "not \"NaN\""},
        {"slide alpha inf", "not \"inf\""},
        {"slide alpha -infinity", "not \"-infinity\""},
        {"slide alpha 1e999", "not \"1e999\""},
        {"slide alpha 0.5x", "not \"0.5x\""},
        {"slide alpha 0x10", "not \"0x10\""},
        {"slide alpha ''", "not \"\""},
        {"slide alpha '0.5 '", "not \"0.5 \""},
        {"tap", "tap takes ROW (quote words with blanks in them)"},
        {"tap Tint strength", "tap takes ROW"},
        {"press", "press takes ROW INDEX [HOLD [MOVE]] or ROW INDEX cancel"},
        {"press Style", "press takes ROW INDEX"},
        {"press Style 0", "INDEX counts tiles from the left from 1, not \"0\""},
        {"press Style -1", "not \"-1\""},
        {"press Style one", "not \"one\""},
        {"press Style 1 -0.1", "HOLD is a number of seconds from 0 to 60, not \"-0.1\""},
        {"press Style 1 61", "not \"61\""},
        {"press Style 1 nan", "not \"nan\""},
        {"press Style 1 0.2 inf", "MOVE is a finite number of points, not \"inf\""},
        {"press Style 1 0.2 3 4", "press takes ROW INDEX"},
        {"press Style 1 cancel 3", "HOLD is a number of seconds"},
        {"touch", "touch takes down, move, up or cancel, then X Y in points"},
        {"touch down 1", "touch takes down, move, up or cancel"},
        {"touch down 1 2 3", "touch takes down, move, up or cancel"},
        {"touch press 1 2", "then X Y in points, not \"press\""},
        {"touch Down 1 2", "not \"Down\""},
        {"touch down nan 2", "a point is a finite number from -100000 to 100000, not \"nan\""},
        {"touch down 1 inf", "not \"inf\""},
        {"touch move 100001 0", "not \"100001\""},
        {"touch up 0 -1e6", "not \"-1e6\""},
        {"style", "style takes light or dark"},
        {"style Dark", "style takes light or dark"},
        {"style light dark", "style takes light or dark"},
        {"back now", "back takes no arguments"},
        {"reload all", "reload takes no arguments"},
        {"report -", "report takes no arguments"},
        {"render out.png", "render takes no arguments"},
        {"quit please", "quit takes no arguments"},
        {"tap \"open quote", "a \" is not closed"},
        {"switch 'open on", "a ' is not closed"},
    };
    for (const auto& c : cases) {
        const SettingsCommandParse parsed = parseSettingsCommand(c.line);
        // No command may come back alongside a problem.
        EXPECT_FALSE(parsed.command) << c.line;
        EXPECT_THAT(parsed.problem, HasSubstr(c.problem)) << c.line;
    }
}

} // namespace
