#pragma once

#include <cstdint>
#include <optional>

namespace lumin::tweak {

// One colouring module's private copy of the settings.
struct ModuleSettings {
    std::int32_t appearanceStyle;
    float colorAlpha;
    bool enabled; // the module's own switch

    // A module tints only when switched on in the coloured style.
    bool tints() const;

    bool operator==(const ModuleSettings&) const = default;
};

// Which key switches a module on, and its default.
struct ModuleSwitch {
    const char* key;
    bool defaultValue;
};

inline constexpr ModuleSwitch widgetSwitch{"colorizeWidgets", false};
inline constexpr ModuleSwitch notificationSwitch{"colorizeNotifications", true};
inline constexpr ModuleSwitch coverSheetSwitch{"colorizeCoverSheetItem", false};

// The platform's numeric readings of one stored value (`intValue`,
// `floatValue`, `boolValue`); none for a value without any, which counts as
// absent.
struct NumericReading {
    int intValue;
    float floatValue;
    bool boolValue;
};

// What the settings file holds for one module's three keys.
struct StoredSettings {
    std::optional<NumericReading> appearanceStyle;
    std::optional<NumericReading> colorAlpha;
    std::optional<NumericReading> moduleSwitch;
};

// Every field is set on every load, so a key removed from the file goes back
// to its default.
ModuleSettings moduleSettingsFrom(const StoredSettings& stored, ModuleSwitch moduleSwitch);

} // namespace lumin::tweak
