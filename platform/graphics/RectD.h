#pragma once

namespace lumin::graphics {

// A rectangle in destination pixels: origin top-left, y growing downwards.
// Coordinates may be fractional and may lie outside the surface drawn on.
struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const RectD&, const RectD&) = default;
};

} // namespace lumin::graphics
