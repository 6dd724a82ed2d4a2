#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DecodeOptions.h"
#include "platform/graphics/ImageInfo.h"

#include <cstdint>
#include <span>

namespace lumin::graphics {

// Whether the bytes begin with the 8-byte PNG signature.
bool hasPngSignature(std::span<const std::uint8_t> bytes);

// The size, colour model and transparency from a PNG's header.
Result<ImageInfo> readPngInfo(std::span<const std::uint8_t> bytes);

// Decodes any valid PNG (every colour type and bit depth, interlaced or not)
// into premultiplied RGBA. 16-bit samples are reduced to 8 bits with rounding
// (v × 255 / 65535 to nearest); 1, 2 and 4-bit grey is scaled to the full
// 0..255 range; a tRNS chunk becomes alpha. Gamma and colour-space chunks are
// ignored: samples are taken as sRGB, as for every other image here.
Result<Bitmap> decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});

} // namespace lumin::graphics
