// The pane and the tweak meet only through the settings file and its reload
// signal: the pane's page description must name the file, the keys and the
// signal the tweak reads, and show the defaults the tweak applies while a key
// is missing, or the pane would show one thing while the phone did another.

#include "platform/foundation/PropertyList.h"
#include "tweak/ModuleSettings.h"
#include "tweak/SettingsFile.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

struct Setting {
    const char* rowId;
    const char* key;
    double tweakDefault; // booleans as 1 and 0
};

std::map<std::string, lumin::plist::Dictionary> settingRowsById() {
    auto page =
        lumin::plist::readDictionaryFile(std::string(LUMIN_PREFS_RESOURCES) + "/Root.plist");
    EXPECT_TRUE(page) << (page ? "" : page.error().message);
    std::map<std::string, lumin::plist::Dictionary> rows;
    if (!page) {
        return rows;
    }
    for (const lumin::plist::Value& item : page.value().at("items").asArray()) {
        const lumin::plist::Dictionary& row = item.asDictionary();
        auto id = row.find("id");
        if (id != row.end() && row.count("key")) {
            rows.emplace(id->second.asString(), row);
        }
    }
    return rows;
}

double numberOf(const lumin::plist::Value& value) {
    switch (value.kind()) {
    case lumin::plist::Kind::Boolean:
        return value.asBoolean() ? 1 : 0;
    case lumin::plist::Kind::Integer:
        return static_cast<double>(value.asInteger());
    case lumin::plist::Kind::Real:
        return value.asReal();
    default:
        ADD_FAILURE() << "not a number";
        return -1;
    }
}

TEST(SettingsContract, EveryRowOfThePaneWritesWhatTheTweakReadsWithTheTweaksDefault) {
    namespace tweak = lumin::tweak;
    const Setting settings[] = {
        {"appearanceStylePicker", tweak::appearanceStyleKey, tweak::defaultAppearanceStyle},
        {"colorAlphaSlider", tweak::colorAlphaKey, tweak::defaultColorAlpha},
        {"colorizeWidgetsSwitch", tweak::widgetSwitch.key,
         tweak::widgetSwitch.defaultValue ? 1.0 : 0.0},
        {"colorizeNotificationsSwitch", tweak::notificationSwitch.key,
         tweak::notificationSwitch.defaultValue ? 1.0 : 0.0},
        {"colorizeCoverSheetItemSwitch", tweak::coverSheetSwitch.key,
         tweak::coverSheetSwitch.defaultValue ? 1.0 : 0.0},
    };
    const auto rows = settingRowsById();
    const std::string settingsFile = tweak::settingsPath;
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.rowId);
        auto found = rows.find(setting.rowId);
        ASSERT_NE(found, rows.end());
        const lumin::plist::Dictionary& row = found->second;
        EXPECT_EQ(row.at("key").asString(), setting.key);
        EXPECT_EQ("/var/mobile/Library/Preferences/" + row.at("defaults").asString() + ".plist",
                  settingsFile);
        EXPECT_EQ(row.at("PostNotification").asString(), tweak::reloadNotificationName);
        EXPECT_EQ(numberOf(row.at("default")), setting.tweakDefault);
    }
    EXPECT_EQ(rows.size(), std::size(settings)) << "a setting row the tweak does not read";
}

} // namespace
