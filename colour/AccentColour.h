#pragma once

#include "platform/uikit/ColorComponents.h"

namespace lumin::colour {

// The system's accent colour, a warm pink: about (232, 79, 102) in 8-bit terms. A plain constant,
// so that every place that shows the accent agrees to the last bit.
inline constexpr uikit::ColorComponents::Rgba kAccentColour{0.91, 0.31, 0.4, 1.0};

// luminAccentColor: a new colour of the accent's components on every call.
constexpr uikit::ColorComponents accentColour() {
    return uikit::ColorComponents::fromRgba(kAccentColour);
}

} // namespace lumin::colour
