#pragma once

#include "tweak/ModuleSettings.h"

namespace lumin::tweak {

// The platform's interface style value that means dark; every other value
// counts as light.
inline constexpr long darkInterfaceStyle = 2;

// What the tint rule of notification and widget platters decides, before any
// colour is made.
struct IconTint {
    enum class Kind {
        clear,            // the clear colour
        translucentBlack, // black with alpha 0.4
        iconColour,       // the icon's full-mean colour with `alpha`
    };
    Kind kind;
    float alpha = 0.0f; // for iconColour only

    bool operator==(const IconTint&) const = default;
};

// The tint for an icon (or none) in an interface style with a module's
// settings: clear unless the module tints; then the icon's colour at
// (colorAlpha ÷ 10) × 0.6 in dark style or × 0.8 otherwise; without an
// icon, translucent black in dark style and clear otherwise.
IconTint iconTint(bool hasIcon, long interfaceStyle, const ModuleSettings& settings);

// colorAlpha ÷ 10 in single precision, times the style's factor in double
// precision, handed over in single precision.
float iconTintAlpha(float colorAlpha, long interfaceStyle);

} // namespace lumin::tweak
