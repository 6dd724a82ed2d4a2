/*
 * Decides when a module tints, and builds its record from the stored readings, falling back to a
 * default for each key on its own.
 */
#include "tweak/ModuleSettings.h"

#include "tweak/SettingsFile.h"

namespace lumin::tweak {

bool ModuleSettings::tints() const {
    return enabled && appearanceStyle == colouredAppearanceStyle;
}

ModuleSettings moduleSettingsFrom(const StoredSettings& stored, ModuleSwitch moduleSwitch) {
    // Example: a file holding only colorAlpha keeps the default style and the module switch's own
    // default.
    return ModuleSettings{
        .appearanceStyle =
            stored.appearanceStyle ? stored.appearanceStyle->intValue : defaultAppearanceStyle,
        .colorAlpha = stored.colorAlpha ? stored.colorAlpha->floatValue : defaultColorAlpha,
        .enabled = stored.moduleSwitch ? stored.moduleSwitch->boolValue : moduleSwitch.defaultValue,
    };
}

} // namespace lumin::tweak
