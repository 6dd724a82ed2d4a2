#pragma once

#include "platform/graphics/ColourModel.h"

namespace lumin::graphics {

// What an encoded image's header says about it, read without decoding pixels.
struct ImageInfo {
    int width = 0;
    int height = 0;
    ColourModel colourModel = ColourModel::rgb;
    bool hasAlpha = false; // an alpha channel or, for PNG, a tRNS chunk
    // The Exif Orientation tag of a JPEG (1–8, see ExifOrientation.h); 1 for
    // a file without one. The width and height above are as stored.
    int exifOrientation = 1;

    friend bool operator==(const ImageInfo&, const ImageInfo&) = default;
};

} // namespace lumin::graphics
