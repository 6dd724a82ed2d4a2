#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DecodeOptions.h"
#include "platform/graphics/ImageInfo.h"

#include <cstdint>
#include <span>

namespace lumin::graphics {

// Whether the bytes begin with a JPEG start-of-image marker.
bool hasJpegSignature(std::span<const std::uint8_t> bytes);

// The size and colour model from a JPEG's header (grey for one-component
// images, rgb for everything else); JPEG has no alpha.
Result<ImageInfo> readJpegInfo(std::span<const std::uint8_t> bytes);

// Decodes an 8-bit JPEG (baseline, progressive or arithmetic-coded; grey,
// YCbCr, RGB, CMYK or YCCK) into opaque RGBA, at the reduced scale that
// options.minimumSize allows. Truncated data is refused rather than decoded
// with a grey remainder.
Result<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});

} // namespace lumin::graphics
