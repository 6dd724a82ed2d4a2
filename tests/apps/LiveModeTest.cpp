// The stand-in's live mode across processes: it keeps running, another
// process changes the settings and posts the reload signal, or a person
// types commands, and the report follows every change.

#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <csignal>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>
#include <vector>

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

namespace {

// What a burst of commands must leave on the lock screen: the newest
// notification on top, the last style, and the media item tinted while a
// track with artwork plays.
struct ExpectedScreen {
    std::vector<std::string> titles; // top to bottom
    std::string style;
    bool tintedMedia = true;
};

// Splits standard output into the reports written there, each ending with
// a closing brace alone on its line.
std::vector<json> reportsIn(const std::string& out) {
    std::vector<json> reports;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find("\n}\n", start)) != std::string::npos; start = end + 3) {
        reports.push_back(json::parse(out.substr(start, end + 2 - start), nullptr, false));
    }
    return reports;
}

std::vector<std::string> titlesOf(const json& report) {
    std::vector<std::string> titles;
    for (const json& notification : report["notifications"]) {
        titles.push_back(notification["title"]);
    }
    return titles;
}

// A PNG's width and height, from its header.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes) {
    auto at = [&](std::size_t offset) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
        }
        return value;
    };
    return {at(16), at(20)};
}

} // namespace

// The studio pipes commands with no pause between them: each takes effect,
// its work on other threads included, before the next line is read, so each
// `report` shows every command before it, in order, and `quit` loses nothing.
// Many stand-ins (each its own test, so that each has its own time bound
// under the sanitizers), as the race this guards against came and went.
class LiveModeBurst : public LiveMode, public ::testing::WithParamInterface<int> {};

TEST_P(LiveModeBurst, CommandsPipedWithNoPauseAllTakeEffectInOrder) {
    device.writeSettings(
        DeviceRootFixture::settingsXml("<key>colorizeCoverSheetItem</key><true/>"));
    const fs::path artwork = exampleScene.parent_path() / "icons/messages.png";
    const json scene = json::parse(readFile(exampleScene));
    std::vector<std::string> sceneTitles;
    for (const json& notification : scene["notifications"]) {
        sceneTitles.push_back(notification["title"]);
    }

    std::vector<std::string> script;
    std::vector<ExpectedScreen> expected;
    ExpectedScreen screen{sceneTitles, "dark", true};
    json added = json::array(); // the notifications shown, newest first, for the picture's scene
    auto shown = [&](const std::string& app, const std::string& title) {
        screen.titles.insert(screen.titles.begin(), title);
        added.insert(
            added.begin(),
            json{{"app", app}, {"icon", "icons/settings.png"}, {"title", title}, {"message", "m"}});
    };
    for (int group = 0; group < 6; ++group) {
        const std::string n = std::to_string(group);
        screen.style = group % 2 ? "dark" : "light";
        script.push_back("style " + screen.style);
        script.push_back("notify com.apple.mobilemail 'Mail " + n + "' m");
        shown("com.apple.mobilemail", "Mail " + n);
        script.push_back("bulletin fake 'Fake " + n + "' m");
        shown("com.apple.MobileSMS", "Fake " + n);
        screen.tintedMedia = group % 3 != 2;
        script.push_back(screen.tintedMedia ? "track '" + artwork.string() + "'" : "track none");
        script.push_back("bulletin diva 'Diva " + n + "' m");
        shown("com.apple.Preferences", "Diva " + n);
        script.push_back("report");
        expected.push_back(screen);
    }
    script.push_back("quit");

    // The first stand-in also draws: the picture written at quit must be as
    // tall as the page of the same notifications drawn from a scene, as the
    // page grows with each one. (Drawing is slow under the sanitizers; the
    // others check the reports alone.)
    const bool drawn = GetParam() == 0;
    const fs::path picture = outputs.path() / "burst.png";
    std::vector<std::string> words{"springboard", "--device-root",       device.root().string(),
                                   "--scene",     exampleScene.string(), "--live"};
    if (drawn) {
        words.insert(words.end(), {"--render", picture.string()});
    }
    // The others run the burst several times each, in fresh stand-ins.
    for (int run = 0; run < (drawn ? 1 : 4); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunningTool springBoard(words);
        springBoard.sendLines(script);
        // A bound on waiting: under ThreadSanitizer a loaded machine takes long.
        ASSERT_EQ(springBoard.waitForExit(std::chrono::seconds(100)), 0) << springBoard.err();

        const std::vector<json> reports = reportsIn(springBoard.out());
        ASSERT_EQ(reports.size(), expected.size()) << springBoard.out();
        for (std::size_t i = 0; i < reports.size(); ++i) {
            SCOPED_TRACE("report " + std::to_string(i));
            ASSERT_FALSE(reports[i].is_discarded());
            EXPECT_EQ(titlesOf(reports[i]), expected[i].titles);
            EXPECT_EQ(reports[i]["style"], expected[i].style);
            EXPECT_EQ(reports[i]["media"]["material"].is_object(), expected[i].tintedMedia);
        }
    }
    if (!drawn) {
        return;
    }
    json full = scene;
    for (const json& notification : scene["notifications"]) {
        added.push_back(notification);
    }
    full["notifications"] = added;
    const fs::path sceneFile = outputs.write("scene/scene.json", full.dump());
    for (const char* beside : {"icons", "art", "wallpaper.png"}) {
        fs::create_symlink(fs::absolute(exampleScene.parent_path() / beside),
                           sceneFile.parent_path() / beside);
    }
    const fs::path reference = outputs.path() / "reference.png";
    const ToolRun referenceRun =
        runTool({"springboard", "--device-root", device.root().string(), "--scene",
                 sceneFile.string(), "--render", reference.string()});
    ASSERT_EQ(referenceRun.status, 0) << referenceRun.err;
    ASSERT_TRUE(fs::exists(picture)) << "quit writes the picture";
    EXPECT_EQ(pngSize(readFile(picture)), pngSize(readFile(reference)));
}

INSTANTIATE_TEST_SUITE_P(ManyStandIns, LiveModeBurst, ::testing::Range(0, 8));

// However the stand-in is stopped, it takes its participant file out of the
// device root's notify folder, so that posters do not write to a dead one.
TEST_F(LiveMode, StoppingRemovesTheParticipantFile) {
    const fs::path participants = device.root() / "var/run/notify";
    auto entries = [&] {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(participants, error), end; !error && it != end;
             it.increment(error)) {
            names.push_back(it->path().filename().string());
        }
        return names;
    };
    struct Way {
        const char* name;
        int signal; // 0: the quit command
    };
    for (const Way way : {Way{"quit", 0}, Way{"SIGINT", SIGINT}, Way{"SIGTERM", SIGTERM}}) {
        SCOPED_TRACE(way.name);
        fs::remove(reportFile);
        auto springBoard = start();
        ASSERT_EQ(entries().size(), 1U) << "the running stand-in is listed";
        if (way.signal) {
            springBoard->signal(way.signal);
        } else {
            springBoard->sendLine("quit");
        }
        ASSERT_TRUE(springBoard->waitForExit(changeTime).has_value()) << springBoard->err();
        EXPECT_THAT(entries(), ::testing::IsEmpty());
        EXPECT_TRUE(report().is_object()) << "the report is whole";
    }
}

// A stand-in killed while it rewrites its report leaves the old report or a
// new one, whole, whenever the kill comes.
TEST_F(LiveMode, AKilledStandInLeavesAWholeReport) {
    std::vector<std::string> toggles;
    for (int i = 0; i < 100; ++i) {
        toggles.push_back(i % 2 ? "style dark" : "style light");
        toggles.push_back("report");
    }
    for (const int pause : {0, 2, 10, 30}) {
        SCOPED_TRACE("killed after " + std::to_string(pause) + " ms");
        fs::remove(reportFile);
        auto springBoard = start();
        springBoard->sendLines(toggles);
        // Only spreads the kills over the writing; nothing waits on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        springBoard->signal(SIGKILL);
        ASSERT_TRUE(springBoard->waitForExit(changeTime).has_value());
        EXPECT_TRUE(report().is_object()) << readFile(reportFile);
    }
}

// A line over the bound is refused with its number; the lines around it run.
TEST_F(LiveMode, ALineLongerThanTheBoundIsSkippedWithAMessage) {
    auto springBoard = start();
    springBoard->sendLines({"style light",
                            "notify com.apple.mobilemail " + std::string(3 << 20, 'x') + " m",
                            "report", "quit"});
    EXPECT_EQ(springBoard->waitForExit(changeTime), 0);
    EXPECT_THAT(springBoard->err(), HasSubstr("line 2: longer than 1048576 bytes; skipped"));
    EXPECT_EQ(report()["style"], "light");
}
