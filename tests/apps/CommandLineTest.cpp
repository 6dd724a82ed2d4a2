// The tools' command lines as people expect them: one style of usage error
// naming the word, help and version, the device root from the environment,
// and standard input and output kept for data.

#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using lumin::testing::DeviceRootFixture;
using lumin::testing::readFile;
using lumin::testing::runTool;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The example scene's folder holds the icons the tests below use.
const fs::path exampleScene = LUMIN_EXAMPLE_SCENE;

TEST(CommandLine, EveryUsageErrorNamesTheWordAndShowsTheUsageInOneStyle) {
    const fs::path icon = exampleScene.parent_path() / "icons/mail.png";
    struct Case {
        std::vector<std::string> words;
        // "color" is reported as "colour", and an empty command means the message starts "lumin:
        // ".
        std::string command; // as the message starts: "lumin COMMAND: "
        std::string named;   // the word the message must name
    };
    const Case cases[] = {
        {{"colour", "--frobnicate", icon}, "colour", "--frobnicate"},
        {{"color", "--method", "two", icon}, "colour", "--method"},
        {{"colour"}, "colour", "FILE is required"},
        {{"springboard", "--bad"}, "springboard", "--bad"},
        {{"springboard", "--render", "picture.jpg"}, "springboard", "picture.jpg"},
        {{"settings", "--style", "sepia"}, "settings", "sepia"},
        {{"settings", "--render", "page.gif"}, "settings", "page.gif"},
        {{"defaults", "frob", "a.domain"}, "defaults", "frob"},
        {{"defaults", "write", "a.domain", "k", "-number", "1"}, "defaults", "-number"},
        {{"notifyutil", "-x", "a.name"}, "notifyutil", "-x"},
        {{"bogus"}, "", "bogus"},
        {{"help", "bogus"}, "help", "bogus"},
    };
    // The build's folder, which a default shown in the usage would give away.
    const std::string buildFolder = fs::path(LUMIN_TOOL).parent_path().parent_path().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const ToolRun run = runTool(c.words);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::string start = c.command.empty() ? "lumin: " : "lumin " + c.command + ": ";
        EXPECT_THAT(run.err, StartsWith(start));
        // Only the first line of the error has to name the word.
        EXPECT_THAT(run.err.substr(0, run.err.find('\n')), HasSubstr(c.named));
        EXPECT_THAT(run.err, ::testing::ContainsRegex("[Uu]sage: lumin"));
        // buildFolder is two levels above the tool, so no path under the build may appear in any
        // message or usage.
        EXPECT_THAT(run.err, Not(HasSubstr(buildFolder)));
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    const ToolRun version = runTool({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is one line of exactly three dotted numbers.
    EXPECT_THAT(version.out, ::testing::MatchesRegex("lumin [0-9]+\\.[0-9]+\\.[0-9]+\n"));

    const ToolRun overview = runTool({"help"});
    EXPECT_EQ(overview.status, 0);
    // The overview lists the colour command and its alias together.
    for (const char* command :
         {"springboard", "settings", "defaults", "notifyutil", "colour, color"}) {
        EXPECT_THAT(overview.out, HasSubstr(command));
    }
    const std::pair<const char*, const char*> topics[] = {
        {"springboard", "--live"}, {"settings", "--locale"}, {"defaults", "read DOMAIN"},
        {"notifyutil", "-w NAME"}, {"colour", "--average"},  {"color", "--average"},
    };
    for (const auto& [topic, shown] : topics) {
        // Each help topic goes to standard output with nothing on standard error; "color" gets the
        // same help as "colour".
        const ToolRun help = runTool({"help", topic});
        EXPECT_EQ(help.status, 0) << topic;
        EXPECT_THAT(help.out, HasSubstr(shown)) << topic;
        EXPECT_EQ(help.err, "") << topic;
    }
}

TEST(CommandLine, TheDeviceRootComesFromTheEnvironmentWhenNotNamed) {
    TemporaryFolder root;
    // Overwrites any inherited value, and is unset right after the run so later tests see no
    // device root.
    ASSERT_EQ(::setenv("LUMIN_DEVICE_ROOT", root.path().c_str(), 1), 0);
    const ToolRun posted = runTool({"notifyutil", "-p", "a.name"});
    ::unsetenv("LUMIN_DEVICE_ROOT");
    EXPECT_EQ(posted.status, 0) << posted.err;
    // An empty root still exits 0, with a note on standard error naming the root.
    EXPECT_THAT(posted.err, HasSubstr("the device root had no " + root.path().string()));
}

// Standard output carries the data alone (the report, the colours);
// messages and settings go to standard error; "-" reads standard input.
TEST(CommandLine, StandardInputAndOutputCarryTheDataAlone) {
    const fs::path icon = exampleScene.parent_path() / "icons/mail.png";
    const ToolRun named = runTool({"colour", icon.string()});
    // The second argument is fed to the tool's standard input.
    const ToolRun piped = runTool({"colour", "-"}, readFile(icon));
    EXPECT_EQ(piped.status, 0) << piped.err;
    // The piped line must equal the named one with the path replaced by "-"; substr drops the
    // path's length from the start of the named line.
    EXPECT_EQ(piped.out, "-" + named.out.substr(icon.string().size()));

    DeviceRootFixture device;
    const std::string scene = R"({"notifications": [{"app": "com.apple.MobileSMS",
        "icon": "icons/messages.png", "title": "Piped", "message": "in"}]})";
    TemporaryFolder folder;
    // The symlink lets the scene's relative icons/messages.png resolve from the temporary folder.
    fs::create_symlink(exampleScene.parent_path() / "icons", folder.path() / "icons");
    // Image paths of a piped scene start in the current folder.
    const fs::path here = fs::current_path();
    // The working directory is process-wide and inherited by the tool, so it is put back right
    // after the run.
    fs::current_path(folder.path());
    const ToolRun shown = runTool({"springboard", "--device-root", device.root().string(),
                                   "--scene", "-", "--report", "-", "--print-settings"},
                                  scene);
    fs::current_path(here);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // With exceptions off, invalid JSON gives a discarded value, so any stray text on standard
    // output fails the ASSERT.
    const nlohmann::json report = nlohmann::json::parse(shown.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << "standard output is the report alone: " << shown.out;
    EXPECT_EQ(report["notifications"][0]["title"], "Piped");
    EXPECT_TRUE(report["notifications"][0]["material"].is_object()) << "the icon was found";
    // --print-settings writes the settings to standard error, leaving standard output to the
    // report.
    EXPECT_THAT(shown.err, HasSubstr("notifications: appearanceStyle="));

    const ToolRun both = runTool(
        {"springboard", "--device-root", device.root().string(), "--scene", "-", "--live"}, scene);
    // A scene from standard input cannot be combined with --live, so that pairing is a usage
    // error, status 2.
    EXPECT_EQ(both.status, 2);
    EXPECT_THAT(both.err, HasSubstr("--scene - and --live"));
}

} // namespace
