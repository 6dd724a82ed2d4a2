#pragma once

#include "platform/graphics/ColourModel.h"
#include "platform/graphics/PixelView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace lumin::graphics {

// An owning block of pixels: 8-bit red, green, blue, alpha in that byte order,
// colour premultiplied by alpha (PixelOrder::rgbaPremultiplied), rows packed
// (rowBytes == 4 × width). It also remembers what the pixels were decoded
// from: the source's colour model and whether the source carried transparency.
// Move-only: pixels are never copied by accident.
class Bitmap {
public:
    // Larger than any image this system handles (decoders stop far below it);
    // it keeps sizes computed from corrupt input from ever reaching the allocator.
    static constexpr std::size_t maxPixelCount = std::size_t{1} << 30;

    // A zero-filled (fully transparent) bitmap, or nothing when a dimension is
    // negative, the size exceeds maxPixelCount or memory is short.
    static std::optional<Bitmap>
    create(int width, int height, ColourModel colourModel = ColourModel::rgb, bool hasAlpha = true);

    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width_) * bytesPerPixel; }
    ColourModel colourModel() const { return colourModel_; }
    // True when the source could hold transparency (an alpha channel or, for
    // PNG, a tRNS chunk), even if every pixel happens to be opaque.
    bool hasAlpha() const { return hasAlpha_; }

    std::span<std::uint8_t> bytes() { return {pixels_.get(), byteCount()}; }
    std::span<const std::uint8_t> bytes() const { return {pixels_.get(), byteCount()}; }
    std::uint8_t* row(int y);
    const std::uint8_t* row(int y) const;

    PixelView view() const;
    MutablePixelView mutableView();

private:
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const;
    };
    // Zero-filled by calloc, which skips the writing for memory fresh from
    // the system: a large bitmap is then written once, by whoever fills it.
    using Storage = std::unique_ptr<std::uint8_t[], FreeBytes>;

    Bitmap(int width, int height, ColourModel colourModel, bool hasAlpha, Storage pixels);

    std::size_t byteCount() const { return rowBytes() * static_cast<std::size_t>(height_); }

    int width_ = 0;
    int height_ = 0;
    ColourModel colourModel_ = ColourModel::rgb;
    bool hasAlpha_ = true;
    Storage pixels_;
};

} // namespace lumin::graphics
