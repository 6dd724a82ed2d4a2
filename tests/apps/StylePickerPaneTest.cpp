// The appearance style picker of Lumin's root page, through the real
// LuminPrefs bundle: pressed with a finger as `lumin settings` does, and
// watched in this process where a press is held.

#include "apps/settings/SettingsApp.h"
#include "apps/settings/ViewPlaces.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/HapticLog.h"
#include "platform/uikit/InteractionClock.h"
#include "platform/uikit/UIWindow.h"
#include "tests/apps/SettingsPaneFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

namespace fs = std::filesystem;
using lumin::testing::DeviceRootFixture;
using lumin::testing::readFile;
using lumin::testing::SettingsPane;
using nlohmann::json;

std::string styleEntry(int style) {
    return "<key>appearanceStyle</key><integer>" + std::to_string(style) + "</integer>";
}

class StylePicker : public SettingsPane {
protected:
    fs::path bundleFile(const std::string& name) const {
        return device.root() / "Library/PreferenceBundles/LuminPrefs.bundle" / name;
    }

    static std::vector<bool> chosen(const json& report) {
        std::vector<bool> flags;
        for (const json& tile : report["picker"]) {
            flags.push_back(tile["chosen"].get<bool>());
        }
        return flags;
    }
};

TEST_F(StylePicker, TilesGoLeftToRightByPositionAndAMissingPartLeavesItEmpty) {
    // A page of one picker whose options come in no particular order, one
    // without a position (counted as 0), one without a caption, one naming
    // no image in the bundle.
    std::ofstream(bundleFile("Root.plist")) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>title</key><string>Lumin</string><key>items</key><array>
<dict><key>cell</key><string>PSDefaultCell</string><key>cellClass</key>
<string>LUMNStylePickerCell</string><key>id</key><string>appearanceStylePicker</string>
<key>key</key><string>appearanceStyle</string><key>default</key><integer>1</integer>
<key>defaults</key><string>diva.norvale.luminprefs</string>
<key>options</key><dict>
<key>a</key><dict><key>appearanceStyle</key><integer>5</integer><key>label</key>
<string>Five</string><key>image</key><string>StyleColored</string><key>position</key>
<integer>3</integer></dict>
<key>b</key><dict><key>appearanceStyle</key><integer>0</integer><key>label</key>
<string>Zero</string><key>image</key><string>NoSuchImage</string><key>position</key>
<integer>1</integer></dict>
<key>c</key><dict><key>appearanceStyle</key><integer>1</integer><key>image</key>
<string>StyleColored</string><key>position</key><integer>2</integer></dict>
<key>d</key><dict><key>appearanceStyle</key><integer>7</integer><key>label</key>
<string>Seven</string></dict>
</dict></dict></array></dict></plist>)";
    device.writeSettings(DeviceRootFixture::settingsXml(styleEntry(1)));

    const json report = drive({});
    ASSERT_TRUE(report["picker"].is_array()) << report.dump(2);
    std::vector<std::pair<int, std::string>> tiles;
    for (const json& tile : report["picker"]) {
        tiles.emplace_back(tile["style"].get<int>(), tile["label"].get<std::string>());
    }
    EXPECT_EQ(tiles, (std::vector<std::pair<int, std::string>>{
                         {7, "Seven"}, {0, "Zero"}, {1, ""}, {5, "Five"}}));
    EXPECT_EQ(chosen(report), (std::vector<bool>{false, false, true, false}));

    // The tile without a picture still chooses its style.
    const json pressed = drive({"press appearanceStylePicker 2"});
    EXPECT_EQ(chosen(pressed), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(rowOf(pressed, "appearanceStylePicker")["value"], 0);
}

TEST_F(StylePicker, ThePreviewClockHasTwoHourDigitsWhereTheLocaleShowsNoDayPeriod) {
    struct Case {
        const char* locale;
        const char* time;
    };
    const Case cases[] = {{"en_US", "9:41"}, {"de_DE", "09:41"}, {"en_GB", "09:41"}};
    for (const Case& c : cases) {
        const json report = drive({}, nullptr, {"--locale", c.locale});
        ASSERT_EQ(report["picker"].size(), 2u) << c.locale;
        for (const json& tile : report["picker"]) {
            EXPECT_EQ(tile["time"], c.time) << c.locale;
        }
    }
}

TEST_F(StylePicker, APressChoosesOnlyWhenRecognisedAndLiftedOnATileNotChosen) {
    // Stored: the coloured style, the second tile.
    struct Case {
        const char* name;
        const char* press;
        std::optional<int> written; // none: the file is not touched
        int impacts;
    };
    const Case cases[] = {
        {"the chosen tile", "press appearanceStylePicker 2", std::nullopt, 0},
        {"the other tile", "press appearanceStylePicker 1", 0, 1},
        {"lifted before it is recognised", "press appearanceStylePicker 1 0.02", std::nullopt, 0},
        {"moved before it is recognised", "press appearanceStylePicker 1 0.04 3", std::nullopt, 0},
        {"held long enough without moving", "press appearanceStylePicker 1 0.04", 0, 1},
        {"moved once recognised", "press appearanceStylePicker 1 0.2 3", 0, 1},
        {"cancelled once recognised", "press appearanceStylePicker 1 cancel", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.writeSettings(DeviceRootFixture::settingsXml(styleEntry(1)));
        const std::string before = readFile(device.settingsFile());
        const auto modified = fs::last_write_time(device.settingsFile());

        const json report = drive({c.press});
        EXPECT_EQ(report["impacts"], c.impacts);
        for (const json& tile : report["picker"]) {
            EXPECT_FALSE(tile["highlighted"].get<bool>()) << "a tile stays dimmed";
        }
        if (c.written) {
            EXPECT_EQ(rowOf(report, "appearanceStylePicker")["value"], *c.written);
            EXPECT_EQ(chosen(report), (std::vector<bool>{true, false}));
            // The colour rows went with the coloured style.
            EXPECT_TRUE(rowOf(report, "colorizeNotificationsSwitch").is_null());
        } else {
            EXPECT_EQ(readFile(device.settingsFile()), before);
            EXPECT_EQ(fs::last_write_time(device.settingsFile()), modified);
            EXPECT_EQ(chosen(report), (std::vector<bool>{false, true}));
            EXPECT_FALSE(rowOf(report, "colorizeNotificationsSwitch").is_null());
        }
    }
}

TEST_F(StylePicker, APressNamingNoTileSaysWhatThereIs) {
    lumin::testing::ToolRun run;
    drive({"press appearanceStylePicker 3", "press colorizeWidgetsSwitch 1"}, &run);
    EXPECT_THAT(run.err, ::testing::HasSubstr("has 2 tiles, so there is no tile 3"));
    EXPECT_THAT(run.err, ::testing::HasSubstr("\"colorizeWidgetsSwitch\" has no tiles"));
}

// ---- a press held, watched in this process ----------------------------------------------

bool highlighted(UIView* tile) {
    return objc::send<bool()>(tile, objc::sel<"highlighted">());
}
CGFloat previewAlpha(UIView* tile) {
    return objc::cast<UIView>(objc::send<Ref<NSObject>()>(tile, objc::sel<"previewImageView">()))
        ->alpha();
}

TEST_F(StylePicker, AHeldTileIsDimmedUntilTheFingerLifts) {
    struct Case {
        const char* name;
        std::size_t tile; // from the left; the second is the stored style
        int impacts;
        bool writes;
    };
    const Case cases[] = {{"the chosen tile", 1, 0, false}, {"the other tile", 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.writeSettings(DeviceRootFixture::settingsXml(styleEntry(1)));
        const std::string before = readFile(device.settingsFile());
        lumin::apps::SettingsApp app(options());
        ASSERT_EQ(app.start(), "");
        app.window()->layoutIfNeeded();
        const std::vector<Ref<UIView>> tiles = lumin::apps::pickerTiles(app.window().get());
        ASSERT_EQ(tiles.size(), 2u);
        UIView* tile = tiles[c.tile].get();
        lumin::uikit::HapticLog::main().clear();

        auto& clock = lumin::uikit::InteractionClock::main();
        const double landed = clock.now() + 1;
        const CGPoint at = lumin::apps::centreInWindow(tile);
        app.window()->sendTouch(UITouchPhaseBegan, at, landed);
        lumin::dispatch::RunLoop::main().runUntilIdle();
        EXPECT_FALSE(highlighted(tile)) << "dimmed before the press is recognised";

        clock.advanceTo(landed + 0.1);
        EXPECT_TRUE(highlighted(tile));
        EXPECT_EQ(previewAlpha(tile), 0.5);
        EXPECT_EQ(lumin::uikit::HapticLog::main().count(), std::uint64_t(c.impacts));

        app.window()->sendTouch(UITouchPhaseEnded, at, landed + 0.2);
        lumin::dispatch::RunLoop::main().runUntilIdle();
        EXPECT_FALSE(highlighted(tile));
        EXPECT_EQ(previewAlpha(tile), 1.0);
        EXPECT_EQ(readFile(device.settingsFile()) != before, c.writes);
        EXPECT_TRUE(objc::send<bool()>(tile, objc::sel<"enabled">()));
    }
}

} // namespace
