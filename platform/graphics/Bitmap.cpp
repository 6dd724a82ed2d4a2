#include "platform/graphics/Bitmap.h"

#include <cassert>
#include <new>
#include <utility>

namespace graphics {

std::optional<Bitmap> Bitmap::create(int width, int height, ColourModel colourModel,
                                     bool hasAlpha) {
    if (width < 0 || height < 0) {
        return std::nullopt;
    }
    std::size_t pixelCount = 0;
    std::size_t byteCount = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                               &pixelCount) ||
        pixelCount > maxPixelCount ||
        __builtin_mul_overflow(pixelCount, bytesPerPixel, &byteCount)) {
        return std::nullopt;
    }
    std::unique_ptr<std::uint8_t[]> pixels;
    if (byteCount > 0) {
        try {
            pixels = std::make_unique<std::uint8_t[]>(byteCount);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }
    return Bitmap(width, height, colourModel, hasAlpha, std::move(pixels));
}

Bitmap::Bitmap(int width, int height, ColourModel colourModel, bool hasAlpha,
               std::unique_ptr<std::uint8_t[]> pixels)
    : width_(width), height_(height), colourModel_(colourModel), hasAlpha_(hasAlpha),
      pixels_(std::move(pixels)) {}

// A moved-from bitmap is left empty (0 × 0) rather than claiming a size it no
// longer has pixels for.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      colourModel_(other.colourModel_), hasAlpha_(other.hasAlpha_),
      pixels_(std::move(other.pixels_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        colourModel_ = other.colourModel_;
        hasAlpha_ = other.hasAlpha_;
        pixels_ = std::move(other.pixels_);
    }
    return *this;
}

std::uint8_t* Bitmap::row(int y) {
    assert(y >= 0 && y < height_ && "row out of range");
    return pixels_.get() + static_cast<std::size_t>(y) * rowBytes();
}

const std::uint8_t* Bitmap::row(int y) const {
    assert(y >= 0 && y < height_ && "row out of range");
    return pixels_.get() + static_cast<std::size_t>(y) * rowBytes();
}

PixelView Bitmap::view() const {
    return PixelView(width_, height_, rowBytes(), pixels_.get(), PixelOrder::rgbaPremultiplied);
}

MutablePixelView Bitmap::mutableView() {
    return MutablePixelView(width_, height_, rowBytes(), pixels_.get(),
                            PixelOrder::rgbaPremultiplied);
}

} // namespace graphics
