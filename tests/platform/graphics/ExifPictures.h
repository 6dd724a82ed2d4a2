#pragma once

// One small asymmetric picture as a camera stores it for each Exif
// orientation, as JPEG files with the tag, and the upright picture to compare.

#include "tests/platform/graphics/JpegBuilder.h"

#include <cstdint>
#include <vector>

namespace lumin::graphics::testing {

// The upright picture: 32 × 16 pixels in four quadrants of 16 × 8,
//   A B
//   C D
// each colour far from the others in every channel that tells them apart.
constexpr int uprightWidth = 32;
constexpr int uprightHeight = 16;
inline const Rgb8 colourA{220, 30, 30};
inline const Rgb8 colourB{30, 200, 40};
inline const Rgb8 colourC{40, 50, 210};
inline const Rgb8 colourD{230, 220, 40};

inline Rgb8 colourOf(char quadrant) {
    switch (quadrant) {
    case 'A':
        return colourA;
    case 'B':
        return colourB;
    case 'C':
        return colourC;
    default:
        return colourD;
    }
}

// How a camera stores the upright picture for each orientation, as the
// quadrants it writes in reading order (top left, top right, bottom left,
// bottom right); for 5–8 the stored picture is 16 × 32.
struct OrientationCase {
    int orientation;
    const char* stored;
};

inline const OrientationCase orientationCases[] = {
    {1, "ABCD"}, // as it stands
    {2, "BADC"}, // mirrored left to right
    {3, "DCBA"}, // turned half round
    {4, "CDAB"}, // mirrored top to bottom
    {5, "ACBD"}, // mirrored along the top-left diagonal
    {6, "BDAC"}, // turned a quarter anticlockwise (a quarter clockwise stands it up)
    {7, "DBCA"}, // mirrored along the other diagonal
    {8, "CADB"}, // turned a quarter clockwise
};

// The picture stored as the case says, with the APP1 payload given (none:
// no Exif data, so a reader takes the stored picture as upright).
inline std::vector<std::uint8_t> storedPicture(const OrientationCase& c,
                                               const std::vector<std::uint8_t>& app1) {
    const bool swaps = c.orientation >= 5;
    const int width = swaps ? uprightHeight : uprightWidth;
    const int height = swaps ? uprightWidth : uprightHeight;
    return makeJpeg(
        width, height,
        [&](int x, int y) {
            const int index = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
            return colourOf(c.stored[index]);
        },
        app1);
}

// The picture stored as the case says with its Orientation tag.
inline std::vector<std::uint8_t> storedJpeg(const OrientationCase& c, bool bigEndian) {
    return storedPicture(c, exifWithOrientation(c.orientation, bigEndian));
}

} // namespace lumin::graphics::testing
