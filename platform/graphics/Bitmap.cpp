#include "platform/graphics/Bitmap.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <utility>

namespace lumin::graphics {
namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;

// Asks for the whole 2 MiB pages inside a large bitmap to be backed by huge
// pages: its first writing then faults once per 2 MiB instead of once per
// 4 KiB, which for a decoded photo costs more than the decoding in a virtual
// machine. Only advice: where it is not followed nothing changes.
void adviseHugePages(std::uint8_t* bytes, std::size_t byteCount) {
    const auto start = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (start + byteCount) & ~(hugePage - 1);
    if (end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

} // namespace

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
    Storage pixels;
    if (byteCount > 0) {
        pixels.reset(static_cast<std::uint8_t*>(std::calloc(byteCount, 1)));
        if (!pixels) {
            return std::nullopt;
        }
        adviseHugePages(pixels.get(), byteCount);
    }
    return Bitmap(width, height, colourModel, hasAlpha, std::move(pixels));
}

void Bitmap::FreeBytes::operator()(std::uint8_t* bytes) const {
    std::free(bytes);
}

Bitmap::Bitmap(int width, int height, ColourModel colourModel, bool hasAlpha, Storage pixels)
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

} // namespace lumin::graphics
