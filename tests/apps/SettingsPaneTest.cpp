// Lumin's page in the Settings app stand-in, with the real LuminPrefs bundle
// loaded from a device root: in this process (to see animations and
// signals), through `lumin settings` as a person drives it, and across
// processes with the SpringBoard stand-in following the changes.

#include "apps/settings/SettingsApp.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/CFNotificationCenter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIWindow.h"
#include "tests/apps/SettingsPaneFixture.h"
#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lumin::apps::SettingsApp;
using lumin::testing::DeviceRootFixture;
using lumin::testing::eventually;
using lumin::testing::readFile;
using lumin::testing::RunningTool;
using lumin::testing::runTool;
using lumin::testing::SettingsPane;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using lumin::uikit::AnimatedChange;
using lumin::uikit::AnimationLog;
using lumin::uikit::AnimationRecord;
using nlohmann::json;
using ::testing::HasSubstr;

// Row ids in the order the report lists them. The colour rows (three switches, then
// colorAlphaGroup and colorAlphaSlider) sit between the style picker and supportGroup.
const std::vector<std::string> allRows = {"bannerGroup",
                                          "appearanceGroup",
                                          "appearanceStylePicker",
                                          "colorizeCoverSheetItemSwitch",
                                          "colorizeNotificationsSwitch",
                                          "colorizeWidgetsSwitch",
                                          "colorAlphaGroup",
                                          "colorAlphaSlider",
                                          "supportGroup",
                                          "supportLink"};
// The same list with those five colour rows taken out, in the same order.
const std::vector<std::string> rowsWithoutColour = {
    "bannerGroup", "appearanceGroup", "appearanceStylePicker", "supportGroup", "supportLink"};

// Writes one property-list dictionary entry as text; for example, ("appearanceStyle", 0) gives
// "<key>appearanceStyle</key><integer>0</integer>".
std::string integerEntry(const std::string& key, int value) {
    return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
}

// Each case rewrites or removes the file and then starts `lumin settings` with no commands. Only a
// stored style of 0 hides the colour rows; a missing file, a missing key, styles 1 and 2, and a
// file that is not a property list all show every row.
TEST_F(SettingsPane, TheColourRowsAreHiddenAtLoadOnlyWhenTheFileStoresStyleZero) {
    struct Case {
        const char* name;
        std::optional<std::string> settings; // none: no file
        const std::vector<std::string>* rows;
    };
    const Case cases[] = {
        {"no file", std::nullopt, &allRows},
        {"no style key", DeviceRootFixture::settingsXml(integerEntry("colorAlpha", 3)), &allRows},
        {"style 0", DeviceRootFixture::settingsXml(integerEntry("appearanceStyle", 0)),
         &rowsWithoutColour},
        {"style 1", DeviceRootFixture::settingsXml(integerEntry("appearanceStyle", 1)), &allRows},
        {"style 2", DeviceRootFixture::settingsXml(integerEntry("appearanceStyle", 2)), &allRows},
        {"unreadable file", std::string("not a property list"), &allRows},
    };
    // The cases share one device root, so each must set up or remove the file itself rather than
    // rely on the case before it.
    for (const Case& c : cases) {
        if (c.settings) {
            device.writeSettings(*c.settings);
        } else {
            device.removeSettings();
        }
        EXPECT_EQ(idsOf(drive({})), *c.rows) << c.name;
    }
}

TEST_F(SettingsPane, ChoosingAStylePutsTheColourRowsBackAfterThePickerOrRemovesThem) {
    device.writeSettings(DeviceRootFixture::settingsXml(integerEntry("appearanceStyle", 0)));
    // Tiles count from 1, so tile 2 stores style 1; the picker row then reports value 1 and the
    // colour rows return after it.
    const json colored = drive({"press appearanceStylePicker 2"});
    EXPECT_EQ(idsOf(colored), allRows);
    EXPECT_EQ(rowOf(colored, "appearanceStylePicker")["value"], 1);

    // Tile 1 stores style 0, which the next line checks in the file, and removes the colour rows
    // again.
    const json plain = drive({"press appearanceStylePicker 1"});
    EXPECT_EQ(idsOf(plain), rowsWithoutColour);
    EXPECT_THAT(readFile(device.settingsFile()), HasSubstr("<integer>0</integer>"));
}

// Writing a row's key must rewrite the file without dropping keys the pane knows nothing about,
// such as somethingElse.
TEST_F(SettingsPane, ASwitchAndTheSliderWriteTheirKeysAndKeepEveryOtherKey) {
    device.writeSettings(DeviceRootFixture::settingsXml(
        integerEntry("appearanceStyle", 1) + "<key>somethingElse</key><string>kept</string>"));
    // Both commands run in one process, and the report reflects the state after both.
    const json report = drive({"switch colorizeWidgetsSwitch on", "slide colorAlphaSlider 8"});
    EXPECT_EQ(rowOf(report, "colorizeWidgetsSwitch")["value"], true);
    // The slider value is compared with a tolerance of 0.05 rather than exactly.
    EXPECT_NEAR(rowOf(report, "colorAlphaSlider")["value"].get<double>(), 8.0, 0.05);
    const std::string file = readFile(device.settingsFile());
    EXPECT_THAT(file, HasSubstr("<key>somethingElse</key>"));
    EXPECT_THAT(file, HasSubstr("<key>colorizeWidgets</key>"));
    EXPECT_THAT(file, HasSubstr("<key>appearanceStyle</key>"));
}

// The footer warning is absent until a LockWidgets.dylib exists under the device root; the file's
// contents do not matter, so it is left empty.
TEST_F(SettingsPane, TheLockWidgetsWarningIsUnderTheAppearanceGroupFromTheFirstDisplay) {
    EXPECT_NE(rowOf(drive({}), "appearanceGroup")["footer"],
              "Lumin has detected that you have LockWidgets installed. The Colorize Widgets "
              "feature does not support LockWidgets at this time.");
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // next drive.
    std::ofstream(device.root() / "Library/MobileSubstrate/DynamicLibraries/LockWidgets.dylib")
        << "";
    EXPECT_EQ(rowOf(drive({}), "appearanceGroup")["footer"],
              "Lumin has detected that you have LockWidgets installed. The Colorize Widgets "
              "feature does not support LockWidgets at this time.");
}

TEST_F(SettingsPane, ACommandThatNamesNoRowIsAnErrorNamingTheLineAndTheRestRuns) {
    ToolRun run;
    const json report =
        drive({"switch noSuchRow on", "slide colorizeWidgetsSwitch 3",
               "switch colorizeWidgetsSwitch maybe", "switch colorizeWidgetsSwitch on"},
              &run);
    EXPECT_THAT(run.err, HasSubstr("line 1: no row \"noSuchRow\""));
    EXPECT_THAT(run.err, HasSubstr("line 2: the row \"colorizeWidgetsSwitch\" has no slider"));
    EXPECT_THAT(run.err, HasSubstr("line 3:"));
    EXPECT_EQ(rowOf(report, "colorizeWidgetsSwitch")["value"], true);
}

TEST_F(SettingsPane, AFailedWriteSignalsNothingAndTheRowShowsWhatIsOnDisk) {
    // A folder where the settings file should be: no write can replace it.
    device.removeSettings();
    // Creating a directory at the settings file's path makes every save of that file fail.
    fs::create_directories(device.settingsFile());
    ToolRun run;
    const json report = drive({"switch colorizeWidgetsSwitch on"}, &run);
    EXPECT_THAT(run.err, HasSubstr("\"colorizeWidgetsSwitch\" was not saved"));
    // The row shows the value on disk, false, rather than the on that was asked for.
    EXPECT_EQ(rowOf(report, "colorizeWidgetsSwitch")["value"], false);
}

// Rewrites the bundle's page description so that one row's defaults domain becomes a relative path
// that climbs out of the preferences folder.
TEST_F(SettingsPane, ADomainNameThatLeadsOutOfThePreferencesFolderIsRefused) {
    const fs::path page = device.root() / "Library/PreferenceBundles/LuminPrefs.bundle/Root.plist";
    std::string description = readFile(page);
    const std::string widgets = "<string>colorizeWidgetsSwitch</string>";
    const std::size_t at = description.find(widgets);
    ASSERT_NE(at, std::string::npos);
    // The search starts at the widgets row so that only that row's domain is replaced, and the
    // trailing "<" matches only the whole string.
    const std::size_t defaults = description.find("diva.norvale.luminprefs<", at);
    description.replace(defaults, std::string("diva.norvale.luminprefs").size(), "../../../../x");
    std::ofstream(page, std::ios::trunc) << description;

    ToolRun run;
    drive({"switch colorizeWidgetsSwitch on"}, &run);
    EXPECT_THAT(run.err, HasSubstr("the row \"colorizeWidgetsSwitch\" names the settings domain "
                                   "\"../../../../x\", which is not a file name"));
    // No file may appear either in the device root or in its parent.
    EXPECT_FALSE(fs::exists(device.root() / "x.plist"));
    EXPECT_FALSE(fs::exists(device.root().parent_path() / "x.plist"));
}

// The live pane and twenty separate `defaults write` runs edit the same file in turn; at the end
// the file must hold every written key as well as the pane's last switch value.
TEST_F(SettingsPane, ThePaneAndTheDefaultsToolAtOnceLoseNeitherOnesChanges) {
    RunningTool pane({"settings", "--device-root", device.root().string(), "--live", "--report",
                      reportFile.string()});
    // The report file appearing is taken as the sign that the live pane is up, with up to 30
    // seconds allowed.
    ASSERT_TRUE(
        eventually([&] { return fs::exists(reportFile); }, Clock::now() + std::chrono::seconds(30)))
        << pane.err();
    constexpr int rounds = 20;
    for (int i = 0; i < rounds; ++i) {
        // Even rounds switch on and odd rounds off; the final "on" after the loop fixes the value
        // expected at the end.
        pane.sendLine(std::string("switch colorizeWidgetsSwitch ") + (i % 2 == 0 ? "on" : "off"));
        const ToolRun written = runTool({"defaults", "--device-root", device.root().string(),
                                         "write", "diva.norvale.luminprefs",
                                         "key" + std::to_string(i), "-int", std::to_string(i)});
        ASSERT_EQ(written.status, 0) << written.err;
    }
    pane.sendLine("switch colorizeWidgetsSwitch on");
    pane.sendLine("quit");
    ASSERT_EQ(pane.waitForExit(std::chrono::seconds(30)), 0) << pane.err();
    const std::string file = readFile(device.settingsFile());
    for (int i = 0; i < rounds; ++i) {
        EXPECT_THAT(file, HasSubstr("<key>key" + std::to_string(i) + "</key>"));
    }
    // Expects the saved XML to put the key and its value on consecutive lines, with a tab before
    // the value.
    EXPECT_THAT(file, HasSubstr("<key>colorizeWidgets</key>\n\t<true/>"));
}

// ---- in this process ---------------------------------------------------------------

std::atomic<int> reloadSignals{0};
// Has the callback signature of the notification center. The counter is shared by the whole file
// and never reset, so the exact count checked below holds only if no other test registers this
// callback first.
void countReload(CFNotificationCenterRef, void*, CFNotificationName, const void*, CFDictionaryRef) {
    ++reloadSignals;
}

// clearLocaleInForce runs afterwards so the en_GB locale does not carry into later tests.
TEST_F(SettingsPane, TheLocaleOptionIsTheLocaleTheSystemFormatsBy) {
    lumin::apps::SettingsOptions given = options();
    given.locale = "en_GB";
    SettingsApp app(given);
    EXPECT_EQ(NSLocale::currentLocale()->identifier(), "en_GB");
    lumin::foundation::clearLocaleInForce();
}

// The list must start empty and then hold the addresses in the order they were opened.
TEST_F(SettingsPane, TheReportListsTheAddressesOpenedOldestFirst) {
    SettingsApp app(options());
    ASSERT_EQ(app.start(), "");
    EXPECT_EQ(json::parse(app.report().toJson())["opened"], json::array());

    Ref<UIApplication> application = UIApplication::sharedApplication();
    for (const char* address : {"https://example.com/help", "tweetbot://user_profile/diva"}) {
        application->openURL(NSURL::URLWithString(NSString::from(address)), nullptr, nullptr);
    }
    // The run loop is drained before the report is read, since the addresses are expected only
    // once it is idle.
    lumin::dispatch::RunLoop::main().runUntilIdle();
    EXPECT_EQ(json::parse(app.report().toJson())["opened"],
              (json{"https://example.com/help", "tweetbot://user_profile/diva"}));
    // Clears the shared application's list so later tests again start with nothing opened.
    application->clearOpenedURLs();
}

TEST_F(SettingsPane, WritingOneSwitchPostsTheReloadSignalOnce) {
    SettingsApp app(options());
    ASSERT_EQ(app.start(), "");
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), this, countReload,
                                    CFSTR("diva.norvale.luminprefs.reload"), nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
    // The switch is set to false; the test checks only that the signal is posted.
    auto outcome = app.execute(lumin::apps::SettingsCommand{
        lumin::apps::SwitchCommand{"colorizeNotificationsSwitch", false}});
    ASSERT_EQ(outcome.problem, "");
    // Each poll drains the main run loop, and the polling gives up after ten seconds.
    EXPECT_TRUE(eventually(
        [] {
            lumin::dispatch::RunLoop::main().runUntilIdle();
            return reloadSignals.load() >= 1;
        },
        Clock::now() + std::chrono::seconds(10)));
    // A second drain after the first signal lets any duplicate arrive, so exactly one post is
    // checked.
    lumin::dispatch::RunLoop::main().runUntilIdle();
    EXPECT_EQ(reloadSignals.load(), 1);
    // The observer was registered with this test object, so removing it here stops later tests
    // from counting into this callback.
    CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), this);
}

TEST_F(SettingsPane, ThePageTintsTheOuterBarAndLeavingFadesItBackInOneSecond) {
    SettingsApp app(options());
    ASSERT_EQ(app.start(), "");
    const json shown = json::parse(app.report().toJson());
    EXPECT_EQ(shown["tint"], (json{{"red", 0.91}, {"green", 0.31}, {"blue", 0.4}, {"alpha", 1}}));
    EXPECT_EQ(shown["navigationBarTint"], shown["tint"]);

    auto& log = AnimationLog::main();
    // The log is cleared first, so only animations from leaving the page are examined.
    log.clear();
    ASSERT_EQ(app.execute(lumin::apps::SettingsCommand{lumin::apps::BackCommand{}}).problem, "");
    const json left = json::parse(app.report().toJson());
    EXPECT_EQ(left["page"], "Settings");
    EXPECT_TRUE(left["navigationBarTint"].is_null());
    // The bar's tint went back inside a one-second animation.
    bool fadedInOneSecond = false;
    for (const AnimationRecord& record : log.records()) {
        for (const AnimatedChange& change : record.changes) {
            // Any record lasting exactly one second that changed tintColor is enough.
            fadedInOneSecond |= record.duration == 1.0 && change.property == "tintColor";
        }
    }
    EXPECT_TRUE(fadedInOneSecond);
}

// ---- across processes ------------------------------------------------------------------

bool allWidgetsTinted(const json& report) {
    // A widget with no background, or with an alpha of 0, counts as untinted.
    for (const json& widget : report["widgets"]) {
        if (widget["background"].is_null() || widget["background"]["alpha"] == 0) {
            return false;
        }
    }
    // An empty widget list counts as not tinted, so the check cannot pass on a scene with no
    // widgets.
    return !report["widgets"].empty();
}

// Checks both widgets and notification materials; empty lists count as nothing tinted.
bool nothingTinted(const json& report) {
    for (const json& widget : report["widgets"]) {
        if (!widget["background"].is_null() && widget["background"]["alpha"] != 0) {
            return false;
        }
    }
    for (const json& notification : report["notifications"]) {
        if (!notification["material"].is_null() && notification["material"]["alpha"] != 0) {
            return false;
        }
    }
    return true;
}

double widgetAlpha(const json& report) {
    const json& background = report["widgets"][0]["background"];
    // A widget with no background is taken as alpha 0.
    return background.is_null() ? 0.0 : background["alpha"].get<double>();
}

TEST_F(SettingsPane, TheSpringBoardStandInFollowsThePaneWithinASecond) {
    const fs::path springBoardReport = outputs.path() / "springboard.json";
    RunningTool springBoard({"springboard", "--device-root", device.root().string(), "--scene",
                             LUMIN_EXAMPLE_SCENE, "--live", "--report",
                             springBoardReport.string()});
    auto lockScreen = [&] {
        // Parsing without exceptions turns a half-written report into a discarded value, which the
        // poll below rejects and retries.
        return json::parse(readFile(springBoardReport), nullptr, false);
    };
    // Polls the SpringBoard report until the condition holds or one second has passed.
    auto holdsWithinASecond = [&](const std::function<bool(const json&)>& holds) {
        return eventually(
            [&] {
                const json report = lockScreen();
                return !report.is_discarded() && holds(report);
            },
            Clock::now() + std::chrono::seconds(1));
    };
    ASSERT_TRUE(eventually([&] { return fs::exists(springBoardReport); },
                           Clock::now() + std::chrono::seconds(30)))
        << springBoard.err();
    // The widgets must start untinted, or the first check after the switch would prove nothing.
    ASSERT_FALSE(allWidgetsTinted(lockScreen()));

    drive({"switch colorizeWidgetsSwitch on"});
    EXPECT_TRUE(holdsWithinASecond(allWidgetsTinted)) << readFile(springBoardReport);
    // This baseline alpha is what the slider change must raise.
    const double before = widgetAlpha(lockScreen());

    drive({"slide colorAlphaSlider 9"});
    EXPECT_TRUE(holdsWithinASecond([&](const json& r) { return widgetAlpha(r) > before; }))
        << readFile(springBoardReport);

    // Tile 1 stores style 0, which must clear every tint; tile 2 then brings the widget tint back.
    drive({"press appearanceStylePicker 1"});
    EXPECT_TRUE(holdsWithinASecond(nothingTinted)) << readFile(springBoardReport);

    drive({"press appearanceStylePicker 2"});
    EXPECT_TRUE(holdsWithinASecond(allWidgetsTinted)) << readFile(springBoardReport);
}

} // namespace
