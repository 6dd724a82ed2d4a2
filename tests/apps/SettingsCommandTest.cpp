// The Settings app stand-in's command line: what each option sets, what it
// refuses, and `lumin settings` reaching the stand-in program.

#include "apps/settings/SettingsCommand.h"

#include "apps/common/CommandLine.h"
#include "apps/common/DefaultDeviceRoot.h"
#include "tests/apps/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lumin::apps::SettingsOptions;
using lumin::testing::runTool;
using lumin::testing::ToolRun;
using ::testing::HasSubstr;

// Parses the words as `lumin settings WORDS...`; answers the exit status and
// the options the run was called with, if it was.
struct Parsed {
    // Stays -1 only until parse overwrites it with whatever runCommandLine answers.
    int status = -1;
    // Filled only when the run callback fires, so the refusal test can check that no refused word
    // list ever reaches it.
    std::optional<SettingsOptions> options;
};

// The words are taken by value because the program name is inserted in front of them and argv
// points into these strings, which must outlive the runCommandLine call below.
Parsed parse(std::vector<std::string> words) {
    CLI::App app("The Settings app stand-in", "lumin settings");
    // The same variable is handed to both configureSettingsCommand and runCommandLine, so the two
    // share one exit code.
    int exitCode = 0;
    SettingsOptions options;
    Parsed parsed;
    // The callback captures parsed by reference and copies the options it is given, so they can be
    // compared after the app object is gone.
    lumin::apps::configureSettingsCommand(app, options, exitCode,
                                          [&](const SettingsOptions& given) {
                                              parsed.options = given;
                                              return 7; // told apart from usage errors
                                          });
    // Command-line parsers take argv[0] as the program name; without this word the first real
    // option would be swallowed as the name.
    words.insert(words.begin(), "lumin-settings");
    std::vector<char*> argv;
    for (std::string& word : words) {
        // data() gives a writable char* here, and the pointers stay valid because words is not
        // resized after this loop.
        argv.push_back(word.data());
    }
    // In these tests the answer is 7 when the callback ran and 2 when a word was refused.
    parsed.status =
        lumin::apps::runCommandLine(app, static_cast<int>(argv.size()), argv.data(), exitCode);
    return parsed;
}

// The options in words, for comparing them whole.
std::string describe(const SettingsOptions& options) {
    return "root [" + options.deviceRoot.string() + "] style " +
           (options.style == UIUserInterfaceStyleDark    ? "dark"
            : options.style == UIUserInterfaceStyleLight ? "light"
                                                         : "other") +
           " locale [" + options.locale.value_or("<none>") + "] render [" +
           (options.render ? options.render->string() : "<none>") + "] report [" +
           (options.report ? options.report->string() : "<none>") + "]" +
           (options.live ? " live" : "");
}

// The first case shows the defaults: the root from defaultDeviceRoot and the light style. The
// second shows that a PNG name is matched in upper case and that "-" is a valid report target.
TEST(SettingsCommand, EachOptionSetsItsValue) {
    // Computed at run time because the expected root is whatever defaultDeviceRoot answers on this
    // machine.
    const std::string root = lumin::apps::defaultDeviceRoot().string();
    const struct {
        std::vector<std::string> words;
        std::string options;
    } cases[] = {
        {{}, "root [" + root + "] style light locale [<none>] render [<none>] report [<none>]"},
        {{"--device-root", "phone", "--style", "dark", "--locale", "en_GB", "--render", "page.PNG",
          "--report", "-", "--live"},
         "root [phone] style dark locale [en_GB] render [page.PNG] report [-] live"},
        {{"--style", "light", "--locale", "zh-Hans", "--report", "out/report.json"},
         "root [" + root +
             "] style light locale [zh-Hans] render [<none>] report [out/report.json]"},
        {{"--style=dark", "--locale=es-419"},
         "root [" + root + "] style dark locale [es-419] render [<none>] report [<none>]"},
    };
    for (const auto& c : cases) {
        // Labels any failure below with the word list that caused it.
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const Parsed parsed = parse(c.words);
        EXPECT_EQ(parsed.status, 7);
        // An ASSERT here ends the whole test, not just this case, since there are no later lines
        // to protect.
        ASSERT_TRUE(parsed.options);
        EXPECT_EQ(describe(*parsed.options), c.options);
    }
}

// Style names are matched case-sensitively. A locale with a slash, a dot or no text is refused,
// and so is a render target that is not PNG or is "-" (which --report accepts). Options missing
// their value, an unknown option and a stray positional word are refused too; each must give
// status 2 without the callback running.
TEST(SettingsCommand, WordsItRefusesNeverStartTheStandIn) {
    const std::vector<std::string> cases[] = {
        {"--style", "sepia"},
        {"--style", "Dark"},
        {"--style", "2"},
        {"--style"},
        {"--locale", "../../etc"},
        {"--locale", "en/GB"},
        {"--locale", "en.UTF-8"},
        {"--locale", ""},
        {"--render", "page.jpg"},
        {"--render", "-"},
        {"--report"},
        {"--live=maybe"},
        {"--bogus"},
        {"extra"},
    };
    for (const auto& words : cases) {
        SCOPED_TRACE(::testing::PrintToString(words));
        const Parsed parsed = parse(words);
        EXPECT_EQ(parsed.status, 2);
        EXPECT_FALSE(parsed.options);
    }
}

// Runs the real tool as a separate process; both "settings --help" and "help settings" must print
// usage naming every option on stdout, with status 0 and nothing on stderr.
TEST(SettingsCommand, TheLuminToolStartsTheStandInBesideIt) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"settings", "--help"}, {"help", "settings"}}) {
        SCOPED_TRACE(::testing::PrintToString(words));
        const ToolRun help = runTool(words);
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_THAT(help.out, HasSubstr("lumin settings"));
        // "light|dark" checks that the style choices are listed, not just the option name.
        for (const char* option : {"--device-root", "--style", "light|dark", "--locale", "--render",
                                   "--report", "--live"}) {
            EXPECT_THAT(help.out, HasSubstr(option));
        }
        EXPECT_EQ(help.err, "");
    }
}

} // namespace
