#pragma once

#include "platform/foundation/ResourceLimits.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DecodeOptions.h"
#include "platform/graphics/ImageInfo.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace lumin::graphics {

enum class ImageFormat {
    unknown,
    png,
    jpeg,
};

// The format the bytes' signature announces, whatever the file is called.
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes);

// The header of a PNG or JPEG image, without decoding its pixels.
Result<ImageInfo> readImageInfo(std::span<const std::uint8_t> bytes);

// Decodes a PNG or JPEG image into premultiplied RGBA; anything else fails.
Result<Bitmap> decodeImage(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});

// Far above any icon or artwork, low enough that reading a wrong or hostile
// file cannot exhaust memory.
inline constexpr std::size_t maxImageFileBytes = lumin::limits::imageFileBytes;

// The whole content of a file of at most maxBytes bytes. Failures name the file.
Result<std::vector<std::uint8_t>> readImageFileBytes(const std::filesystem::path& path,
                                                     std::size_t maxBytes = maxImageFileBytes);

// Reads and decodes an image file. Failures name the file and the problem.
Result<Bitmap> loadImageFile(const std::filesystem::path& path, const DecodeOptions& options = {});

// The scale a file name announces, as on the phone: 2 for "name@2x.png",
// 3 for "name@3x.jpg" (also before a device modifier: "name@2x~iphone.png"),
// otherwise 1.
double scaleFromFileName(const std::filesystem::path& path);

} // namespace lumin::graphics
