/*
 * Checks how moduleSettingsFrom fills ModuleSettings from stored readings, and when the result
 * tints. Absent keys give style 1 and strength 5, and only the notification module's switch
 * defaults to on.
 */
#include "tweak/ModuleSettings.h"

#include <gtest/gtest.h>

using namespace lumin::tweak;

TEST(ModuleSettings, AbsentKeysTakeTheirDefaultsAndTheModulesSwitchDefault) {
    EXPECT_EQ(moduleSettingsFrom({}, notificationSwitch), (ModuleSettings{1, 5.0f, true}));
    EXPECT_EQ(moduleSettingsFrom({}, widgetSwitch), (ModuleSettings{1, 5.0f, false}));
    EXPECT_EQ(moduleSettingsFrom({}, coverSheetSwitch), (ModuleSettings{1, 5.0f, false}));
}

TEST(ModuleSettings, PresentKeysAreReadThroughTheirOwnReading) {
    // Each key takes a different field of its reading: the style comes out as 0, not 0.5, and the
    // strength as 7.25, not 7.
    StoredSettings stored{
        .appearanceStyle = NumericReading{0, 0.5f, true},
        .colorAlpha = NumericReading{7, 7.25f, true},
        .moduleSwitch = NumericReading{0, 0.0f, false},
    };
    EXPECT_EQ(moduleSettingsFrom(stored, notificationSwitch), (ModuleSettings{0, 7.25f, false}));
}

TEST(ModuleSettings, TintOnlyWhenSwitchedOnInTheColouredStyle) {
    struct Case {
        ModuleSettings settings;
        bool tints;
    };
    // Only style 1 with the switch on tints, even at strength 0; styles 0, 2 and -1 never do.
    const Case cases[] = {
        {{1, 5.0f, true}, true},  {{1, 5.0f, false}, false}, {{0, 5.0f, true}, false},
        {{2, 5.0f, true}, false}, {{-1, 5.0f, true}, false}, {{1, 0.0f, true}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.settings.tints(), c.tints) << c.settings.appearanceStyle << c.settings.enabled;
    }
}
