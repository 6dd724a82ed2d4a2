#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// What Lumin's root settings page decides, on plain values: which rows come
// and go with the appearance style, where they go back, and the texts,
// paths and colour the page names.
namespace lumin::prefs {

// The rows shown only while the coloured style is chosen, in display
// order, each with the row it is put back after.
struct ColourRow {
    std::string_view id;
    std::string_view putBackAfter;
};
inline constexpr std::array<ColourRow, 5> colourRows{{
    {"colorizeCoverSheetItemSwitch", "appearanceStylePicker"},
    {"colorizeNotificationsSwitch", "colorizeCoverSheetItemSwitch"},
    {"colorizeWidgetsSwitch", "colorizeNotificationsSwitch"},
    {"colorAlphaGroup", "colorizeWidgetsSwitch"},
    {"colorAlphaSlider", "colorAlphaGroup"},
}};
bool isColourRow(std::string_view id);

inline constexpr std::string_view rootPageName = "Root";
inline constexpr std::string_view appearanceGroupID = "appearanceGroup";
inline constexpr std::string_view appearanceStyleKey = "appearanceStyle";

// A row's settings file: the placeholder is the row's "defaults".
inline constexpr std::string_view rowSettingsPathFormat = "/User/Library/Preferences/%@.plist";
// The file the page checks at load (on the phone /User is /var/mobile).
inline constexpr std::string_view visibilityCheckPath =
    "/var/mobile/Library/Preferences/diva.norvale.luminprefs.plist";

inline constexpr std::string_view lockWidgetsMarker =
    "/Library/MobileSubstrate/DynamicLibraries/LockWidgets.dylib";
inline constexpr std::string_view lockWidgetsFooter =
    "Lumin has detected that you have LockWidgets installed. The Colorize Widgets feature does "
    "not support LockWidgets at this time.";

// The page's tint, Lumin's accent colour.
struct PaneTint {
    double red = 0.91;
    double green = 0.31;
    double blue = 0.40;
    double alpha = 1.0;
};

// The device path of a row's settings file, or none when "defaults" is no
// plain file name (empty, ".", "..", or holding "/" or NUL): such a name
// would lead out of the Preferences folder.
std::optional<std::string> rowSettingsPath(std::string_view defaults);

// At load the colour rows are hidden only when the file stores style 0.
bool hidesColourRowsAtLoad(std::optional<long long> storedStyle);

// After the style is written: style 1 puts the colour rows back, any other
// removes them.
enum class ColourRowsChange { putBack, remove };
ColourRowsChange changeAfterWritingStyle(long long style);

} // namespace lumin::prefs
