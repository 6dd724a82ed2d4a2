// The stand-in's live mode across processes: it keeps running, another
// process changes the settings and posts the reload signal, or a person
// types commands, and the report follows every change.

#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lumin::testing::DeviceRootFixture;
using lumin::testing::eventually;
using lumin::testing::readFile;
using lumin::testing::RunningTool;
using lumin::testing::runTool;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using nlohmann::json;
using ::testing::HasSubstr;

const fs::path exampleScene = LUMIN_EXAMPLE_SCENE;
// Bounds on waiting, not speed goals: starting a process with Lumin injected,
// or redrawing the page after a change, is slow under the sanitizers.
constexpr auto startUpTime = std::chrono::seconds(30);
constexpr auto changeTime = std::chrono::seconds(30);

class LiveMode : public ::testing::Test {
protected:
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const fs::path reportFile = outputs.path() / "report.json";

    std::unique_ptr<RunningTool> start() {
        auto tool = std::make_unique<RunningTool>(std::vector<std::string>{
            "springboard", "--device-root", device.root().string(), "--scene",
            exampleScene.string(), "--live", "--report", reportFile.string()});
        EXPECT_TRUE(eventually([&] { return fs::exists(reportFile); }, Clock::now() + startUpTime))
            << "no first report: " << tool->err();
        return tool;
    }

    json report() const {
        // Replaced atomically, so whatever is there is whole.
        return json::parse(readFile(reportFile), nullptr, false);
    }

    bool reportHolds(const std::function<bool(const json&)>& holds) const {
        const json current = report();
        return !current.is_discarded() && holds(current);
    }
};

bool widgetsTinted(const json& report) {
    for (const json& widget : report["widgets"]) {
        if (widget["background"].is_null() || widget["background"]["alpha"] == 0 ||
            widget["background"] != widget["headerBackground"]) {
            return false;
        }
    }
    return !report["widgets"].empty();
}

TEST_F(LiveMode, ASettingsChangeFromAnotherProcessTintsTheWidgetsWithinASecond) {
    auto springBoard = start();
    ASSERT_FALSE(reportHolds(widgetsTinted)) << "widgets are not tinted by default";

    const ToolRun written =
        runTool({"defaults", "--device-root", device.root().string(), "write",
                 "diva.norvale.luminprefs", "colorizeWidgets", "-bool", "true"});
    ASSERT_EQ(written.status, 0) << written.err;
    const ToolRun posted = runTool({"notifyutil", "--device-root", device.root().string(), "-p",
                                    "diva.norvale.luminprefs.reload"});
    const auto postedAt = Clock::now();
    ASSERT_EQ(posted.status, 0) << posted.err;

    EXPECT_TRUE(
        eventually([&] { return reportHolds(widgetsTinted); }, postedAt + std::chrono::seconds(1)))
        << "no tinted widgets within a second: " << readFile(reportFile);
    // The notifications keep their tints.
    EXPECT_NE(report()["notifications"][0]["material"]["alpha"], 0);
}

TEST_F(LiveMode, CommandsOnStandardInputChangeTheSceneAndTheReportFollows) {
    auto springBoard = start();
    const std::size_t shown = report()["notifications"].size();

    springBoard->sendLine("style light");
    EXPECT_TRUE(
        eventually([&] { return reportHolds([](const json& r) { return r["style"] == "light"; }); },
                   Clock::now() + changeTime));

    // An app's notification goes on top, with the icon of that app.
    springBoard->sendLine("notify com.apple.mobilemail \"Build server\" \"Tests failed\"");
    ASSERT_TRUE(eventually(
        [&] {
            return reportHolds(
                [&](const json& r) { return r["notifications"].size() == shown + 1; });
        },
        Clock::now() + changeTime));
    const json afterNotify = report();
    EXPECT_EQ(afterNotify["notifications"][0]["app"], "com.apple.mobilemail");
    EXPECT_EQ(afterNotify["notifications"][0]["title"], "Build server");
    // In light style the mail icon's tint differs from the dark one only in alpha.
    EXPECT_EQ(afterNotify["notifications"][0]["material"]["blue"],
              afterNotify["notifications"][2]["material"]["blue"]);

    // Lumin's own preview bulletin, published from a thread of its own.
    springBoard->sendLine("bulletin diva Diva \"Hello there\"");
    ASSERT_TRUE(eventually(
        [&] {
            return reportHolds(
                [&](const json& r) { return r["notifications"].size() == shown + 2; });
        },
        Clock::now() + changeTime));
    const json afterBulletin = report();
    EXPECT_EQ(afterBulletin["notifications"][0]["app"], "com.apple.Preferences");
    EXPECT_EQ(afterBulletin["notifications"][0]["title"], "Diva");
    // The settings app's registered icon tints it as the scene's settings notification.
    EXPECT_EQ(afterBulletin["notifications"][0]["material"],
              afterBulletin["notifications"].back()["material"]);

    springBoard->sendLine("dance");
    springBoard->sendLine("quit");
    EXPECT_EQ(springBoard->waitForExit(changeTime), 0);
    EXPECT_THAT(springBoard->err(),
                HasSubstr("lumin springboard: line 4: unknown command \"dance\"; commands are "));
}

// The picture and the track: `render` redraws now, a new track's artwork
// re-tints the media item, and every change rewrites the picture too.
TEST_F(LiveMode, TrackAndRenderCommandsReachTheMediaItemAndThePicture) {
    device.writeSettings(
        DeviceRootFixture::settingsXml("<key>colorizeCoverSheetItem</key><true/>"));
    const fs::path picture = outputs.path() / "lockscreen.png";
    RunningTool springBoard({"springboard", "--device-root", device.root().string(), "--scene",
                             exampleScene.string(), "--live", "--report", reportFile.string(),
                             "--render", picture.string()});
    ASSERT_TRUE(eventually([&] { return fs::exists(reportFile) && fs::exists(picture); },
                           Clock::now() + startUpTime))
        << springBoard.err();
    const json firstTint = report()["media"]["material"];
    ASSERT_TRUE(firstTint.is_object());

    fs::remove(picture);
    springBoard.sendLine("render");
    EXPECT_TRUE(eventually([&] { return fs::exists(picture); }, Clock::now() + changeTime));

    fs::remove(picture);
    const fs::path greenArt = exampleScene.parent_path() / "icons/messages.png";
    springBoard.sendLine("track '" + greenArt.string() + "'");
    EXPECT_TRUE(eventually(
        [&] {
            return reportHolds([&](const json& r) {
                return r["media"]["material"].is_object() && r["media"]["material"] != firstTint;
            });
        },
        Clock::now() + changeTime));
    EXPECT_TRUE(eventually([&] { return fs::exists(picture); }, Clock::now() + changeTime))
        << "the change redraws the picture";

    springBoard.sendLine("track none");
    EXPECT_TRUE(eventually(
        [&] {
            return reportHolds([&](const json& r) { return r["media"]["material"].is_null(); });
        },
        Clock::now() + changeTime))
        << "nothing plays: the item stays, untinted";

    springBoard.sendLine("track /nonexistent/art.png");
    springBoard.sendLine("quit");
    EXPECT_EQ(springBoard.waitForExit(changeTime), 0);
    EXPECT_THAT(springBoard.err(), HasSubstr("line 4: /nonexistent/art.png: no such image file"));
}

TEST_F(LiveMode, TheEndOfStandardInputIsNoQuit) {
    auto springBoard = start();
    springBoard->closeInput();
    EXPECT_EQ(springBoard->waitForExit(std::chrono::milliseconds(300)), std::nullopt);
}

} // namespace
