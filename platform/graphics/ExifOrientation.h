#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace lumin::graphics {

// How a camera stored a picture, as the Exif Orientation tag (0x0112) says:
// 1 stored upright; 2 mirrored left to right; 3 turned half round; 4 mirrored
// top to bottom; 5 mirrored along the top-left to bottom-right diagonal; 6
// needs a quarter turn clockwise to stand upright; 7 mirrored along the other
// diagonal; 8 needs a quarter turn anticlockwise.
using ExifOrientationTag = int;

inline constexpr ExifOrientationTag uprightOrientation = 1;

// The orientation an APP1 segment's payload (from "Exif\0\0" on, as a JPEG
// marker's data) declares in its first image directory; 1 for anything else:
// another APP1 payload (XMP), a tag out of 1–8, or a segment that is cut
// short or points outside itself. Reads only within the span.
ExifOrientationTag exifOrientationOf(std::span<const std::uint8_t> app1);

// Whether turning a picture of that orientation upright swaps its width and
// height (5–8).
constexpr bool swapsWidthAndHeight(ExifOrientationTag orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The stored pixels turned the right way up: the same bitmap for 1 (or any
// value outside 2–8), otherwise a new one; none when memory is short.
std::optional<Bitmap> turnedUpright(Bitmap stored, ExifOrientationTag orientation);

} // namespace lumin::graphics
