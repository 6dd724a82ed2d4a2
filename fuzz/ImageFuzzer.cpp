// PNG and JPEG decoding through the image layer, on any bytes, with the
// limits the tools use (and a smaller pixel limit, so that each input is
// quick while every path stays reachable).
#include "platform/graphics/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)lumin::graphics::readImageInfo(bytes);
    lumin::graphics::DecodeOptions options;
    options.maxPixels = 4u << 20;
    (void)lumin::graphics::decodeImage(bytes, options);
    options.minimumSize = lumin::graphics::PixelSize{16, 16};
    (void)lumin::graphics::decodeImage(bytes, options);
    // Turned upright as the image class asks, which reads the Exif segment.
    options.orientation = lumin::graphics::ExifOrientationUse::upright;
    (void)lumin::graphics::decodeImage(bytes, options);
    return 0;
}
