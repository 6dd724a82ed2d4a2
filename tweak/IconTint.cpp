/*
 * Turns a module's settings and the interface style into a tint decision, and works out the alpha
 * of an icon's tint.
 */
#include "tweak/IconTint.h"

namespace lumin::tweak {

float iconTintAlpha(float colorAlpha, long interfaceStyle) {
    // Example: colorAlpha 5 gives strength 0.5, then 0.3 in dark style and 0.4 otherwise.
    float strength = colorAlpha / 10.0f;
    double factor = interfaceStyle == darkInterfaceStyle ? 0.6 : 0.8;
    return static_cast<float>(static_cast<double>(strength) * factor);
}

IconTint iconTint(bool hasIcon, long interfaceStyle, const ModuleSettings& settings) {
    // Checked first, so a module that does not tint is clear even when it has an icon.
    if (!settings.tints()) {
        return {IconTint::Kind::clear};
    }
    if (hasIcon) {
        return {IconTint::Kind::iconColour, iconTintAlpha(settings.colorAlpha, interfaceStyle)};
    }
    if (interfaceStyle == darkInterfaceStyle) {
        return {IconTint::Kind::translucentBlack};
    }
    return {IconTint::Kind::clear};
}

} // namespace lumin::tweak
