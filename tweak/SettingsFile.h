#pragma once

// The one channel from the settings pane to the tweak: a property-list file,
// its reload signal, and the in-process layout request of the same name.
namespace lumin::tweak {

inline constexpr const char* settingsPath =
    "/var/mobile/Library/Preferences/diva.norvale.luminprefs.plist";
// The Darwin notification the pane posts after every write, and the
// in-process notification the loaders post so that views lay out again.
inline constexpr const char* reloadNotificationName = "diva.norvale.luminprefs.reload";

inline constexpr const char* appearanceStyleKey = "appearanceStyle";
inline constexpr const char* colorAlphaKey = "colorAlpha";
inline constexpr const char* colorizeWidgetsKey = "colorizeWidgets";
inline constexpr const char* colorizeNotificationsKey = "colorizeNotifications";
inline constexpr const char* colorizeCoverSheetItemKey = "colorizeCoverSheetItem";

inline constexpr int defaultAppearanceStyle = 1;
inline constexpr float defaultColorAlpha = 5.0f;
// The only style in which anything is tinted.
inline constexpr int colouredAppearanceStyle = 1;

} // namespace lumin::tweak
