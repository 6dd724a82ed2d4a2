/*
 * Picks the artwork tint's alpha by style: colorAlpha 8 gives 0.6 in dark style, and 0.72
 * brightened otherwise.
 */
#include "tweak/MediaItemTint.h"

#include "tweak/IconTint.h"

namespace lumin::tweak {

MediaItemTint mediaItemTint(long interfaceStyle, float colorAlpha) {
    float strength = colorAlpha / 10.0f;
    if (interfaceStyle == darkInterfaceStyle) {
        return {strength * 0.75f, false};
    }
    return {static_cast<float>(static_cast<double>(strength) * 0.9), true};
}

} // namespace lumin::tweak
