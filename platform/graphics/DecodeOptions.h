#pragma once

#include "platform/foundation/ResourceLimits.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/PixelSize.h"

#include <cstdint>
#include <optional>

namespace lumin::graphics {

// Whether a decoder hands a JPEG's pixels as they are stored or turned the
// way its Exif Orientation tag says they stand upright (see
// ExifOrientation.h). The platform's image class asks for the upright
// picture, as the phone's does; raw readings keep the stored one.
enum class ExifOrientationUse {
    asStored,
    upright,
};

struct DecodeOptions {
    static constexpr std::uint64_t defaultMaxPixels = lumin::limits::imagePixels;

    // Images whose header claims more pixels than this are refused before
    // anything in proportion to their size is allocated. The limit applies to
    // the full size, whatever minimumSize allows the decoder to skip, so that
    // whether an image decodes never depends on the size it is drawn at.
    std::uint64_t maxPixels = defaultMaxPixels;

    // The smallest result the caller can use. A JPEG is then decoded at the
    // smallest of the 1/1, 1/2, 1/4 and 1/8 scales that still gives at least
    // this many pixels in both directions, which skips most of the work for an
    // image drawn small. PNG has no cheap reduced decode and ignores it.
    std::optional<PixelSize> minimumSize;

    // With `upright`, minimumSize and the result are in upright pixels: a
    // JPEG turned a quarter has its width and height swapped.
    ExifOrientationUse orientation = ExifOrientationUse::asStored;
};

// The refusal of a width × height image under options.maxPixels, or nothing
// when the image fits.
std::optional<Error> checkPixelLimit(std::uint64_t width, std::uint64_t height,
                                     const DecodeOptions& options);

} // namespace lumin::graphics
