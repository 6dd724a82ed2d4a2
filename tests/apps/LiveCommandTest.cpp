// The commands of the stand-in's live mode, one line each.

#include "apps/springboard/LiveCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace lumin::apps;
using ::testing::HasSubstr;

// A command's words, for comparing parses whatever their type.
std::string describe(const LiveCommand& command) {
    // One operator() per alternative. std::visit will not compile if a LiveCommand alternative has
    // no overload here.
    struct {
        std::string operator()(const NoCommand&) const { return "none"; }
        std::string operator()(const TrackCommand& c) const {
            return "track [" + c.artworkFile.value_or("<none>") + "]";
        }
        std::string operator()(const StyleCommand& c) const {
            // Only the dark style is told apart; every other value prints as light.
            return c.style == UIUserInterfaceStyleDark ? "style dark" : "style light";
        }
        std::string operator()(const NotifyCommand& c) const {
            return "notify [" + c.app + "] [" + c.title + "] [" + c.message + "]";
        }
        std::string operator()(const BulletinCommand& c) const {
            // Any publisher other than fake prints as diva.
            return std::string("bulletin ") +
                   (c.publisher == BulletinCommand::Publisher::fake ? "fake" : "diva") + " [" +
                   c.title + "] [" + c.message + "]";
        }
        std::string operator()(const RenderCommand&) const { return "render"; }
        std::string operator()(const ReportCommand&) const { return "report"; }
        std::string operator()(const QuitCommand&) const { return "quit"; }
    } visitor;
    return std::visit(visitor, command);
}

// Every line must yield a command. Blank and # lines give NoCommand instead of failing, extra
// blanks are ignored, and quoting follows the shell-like word splitting, so '' gives an empty
// word.
TEST(LiveCommand, LinesBecomeTheirCommands) {
    const struct {
        const char* line;
        const char* command;
    } cases[] = {
        {"", "none"},
        {"   \t ", "none"},
        {"# a comment", "none"},
        {"track art/cover.png", "track [art/cover.png]"},
        {"track none", "track [<none>]"},
        {"track 'my cover.png'", "track [my cover.png]"},
        {"style light", "style light"},
        {"  style   dark  ", "style dark"},
        {"notify com.apple.MobileSMS Anna Lunch?", "notify [com.apple.MobileSMS] [Anna] [Lunch?]"},
        {"notify com.apple.MobileSMS \"Anna B\" 'Lunch at one?'",
         "notify [com.apple.MobileSMS] [Anna B] [Lunch at one?]"},
        {R"(notify app "say \"hi\"" back\ slash)", R"(notify [app] [say "hi"] [back slash])"},
        {"notify app '' \"\"", "notify [app] [] []"},
        {R"(notify app 'a\b' x)", R"(notify [app] [a\b] [x])"},
        {"bulletin fake Title Message", "bulletin fake [Title] [Message]"},
        {"bulletin diva \"Diva\" \"Hello there\"", "bulletin diva [Diva] [Hello there]"},
        {"render", "render"},
        {"report", "report"},
        {"quit", "quit"},
    };
    for (const auto& c : cases) {
        const LiveCommandParse parsed = parseLiveCommand(c.line);
        // ASSERT keeps a failed parse from being dereferenced below, and prints the problem.
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.problem;
        EXPECT_EQ(describe(*parsed.command), c.command) << c.line;
    }
}

// A bad line gives no command and a problem. Command names are case-sensitive, so Quit is unknown,
// argument counts must be exact, and an open quote reports the splitter's problem.
TEST(LiveCommand, ALineItDoesNotUnderstandGetsAMessageSayingWhatWasExpected) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"dance", "unknown command \"dance\"; commands are track FILE|none, style light|dark"},
        {"Quit", "unknown command \"Quit\""},
        {"track", "track takes FILE or none"},
        {"track a b", "track takes FILE or none"},
        {"style sepia", "style takes light or dark"},
        {"style", "style takes light or dark"},
        {"notify app title", "notify takes APP TITLE MESSAGE (quote words with blanks in them)"},
        {"notify app title message extra", "notify takes APP TITLE MESSAGE"},
        {"bulletin loud Title Message", "bulletin takes fake or diva, then TITLE MESSAGE"},
        {"bulletin fake Title", "bulletin takes fake or diva, then TITLE MESSAGE"},
        {"render now", "render takes no arguments"},
        {"quit please", "quit takes no arguments"},
        {"notify app \"open quote", "a \" is not closed"},
        {"notify app 'open quote", "a ' is not closed"},
    };
    for (const auto& c : cases) {
        const LiveCommandParse parsed = parseLiveCommand(c.line);
        EXPECT_FALSE(parsed.command) << c.line;
        // HasSubstr because a message may go on past the checked part; the unknown-command
        // message, for one, goes on to list the commands.
        EXPECT_THAT(parsed.problem, HasSubstr(c.problem)) << c.line;
    }
}

} // namespace
