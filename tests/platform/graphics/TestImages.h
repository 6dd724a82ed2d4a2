#pragma once

// Images for tests, made in memory: decoded pixels, and small PNG files in
// each colour model, so that no binary image is committed.

#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/PngBuilder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace lumin::graphics::testing {

using Pixel = std::array<std::uint8_t, 4>;

// A bitmap of premultiplied RGBA bytes given row by row.
inline Bitmap bitmapOf(int width, int height, const std::vector<std::uint8_t>& rgba,
                       ColourModel model = ColourModel::rgb) {
    std::optional<Bitmap> bitmap = Bitmap::create(width, height, model, true);
    assert(bitmap && rgba.size() == bitmap->bytes().size() && "bytes for every pixel");
    std::copy(rgba.begin(), rgba.end(), bitmap->bytes().begin());
    return std::move(*bitmap);
}

// A bitmap of one premultiplied RGBA pixel repeated.
inline Bitmap uniformBitmap(int width, int height, Pixel pixel) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), pixel.begin(), pixel.end());
    }
    return bitmapOf(width, height, rgba);
}

// Scanlines (filter byte 0, then the samples) of a uniform image whose pixel
// is the given samples.
inline std::vector<std::uint8_t> uniformScanlines(int width, int height,
                                                  const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> scanlines;
    for (int y = 0; y < height; ++y) {
        scanlines.push_back(0);
        for (int x = 0; x < width; ++x) {
            scanlines.insert(scanlines.end(), samples.begin(), samples.end());
        }
    }
    return scanlines;
}

// An 8-bit PNG of one colour: RGBA (colour type 6, straight alpha as PNG
// stores it), RGB (2) or grey (0).
inline std::vector<std::uint8_t> uniformRgbaPng(int width, int height, Pixel straight) {
    return makePng({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 6},
                   uniformScanlines(width, height, {straight.begin(), straight.end()}));
}
inline std::vector<std::uint8_t> uniformRgbPng(int width, int height,
                                               std::array<std::uint8_t, 3> rgb) {
    return makePng({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 2},
                   uniformScanlines(width, height, {rgb.begin(), rgb.end()}));
}
inline std::vector<std::uint8_t> uniformGreyPng(int width, int height, std::uint8_t level) {
    return makePng({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 0},
                   uniformScanlines(width, height, {level}));
}

// An 8-bit indexed PNG (colour type 3) whose palette has the one colour that
// every pixel takes.
inline std::vector<std::uint8_t> uniformIndexedPng(int width, int height,
                                                   std::array<std::uint8_t, 3> rgb) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    appendBigEndian32(ihdr, static_cast<std::uint32_t>(width));
    appendBigEndian32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
    appendChunk(png, "IHDR", ihdr);
    appendChunk(png, "PLTE", {rgb.begin(), rgb.end()});
    appendChunk(png, "IDAT", zlibStored(uniformScanlines(width, height, {0})));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace lumin::graphics::testing
