#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace lumin::graphics {

// The byte order of a 4-byte pixel in memory. Both are 8 bits a channel with
// colour premultiplied by alpha: a transparent pixel is 0, 0, 0, 0 and no
// colour byte exceeds the alpha byte.
enum class PixelOrder {
    rgbaPremultiplied, // red, green, blue, alpha (a bitmap context's layout)
    bgraPremultiplied, // blue, green, red, alpha (an image canvas's layout)
};

// Index of the red byte within a pixel of the given order; blue is 2 - red,
// green is always 1 and alpha always 3.
constexpr int redIndex(PixelOrder order) {
    return order == PixelOrder::rgbaPremultiplied ? 0 : 2;
}

constexpr std::size_t bytesPerPixel = 4;

// Whether width × height pixels with rows of rowBytes bytes describe a layout
// whose every byte can be addressed without overflow.
constexpr bool isValidPixelLayout(int width, int height, std::size_t rowBytes) {
    if (width < 0 || height < 0) {
        return false;
    }
    const std::size_t minimumRowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    if (rowBytes < minimumRowBytes) {
        return false;
    }
    if (height == 0) {
        return true;
    }
    // The last row starts at (height - 1) × rowBytes and needs minimumRowBytes more.
    const std::size_t rowsBefore = static_cast<std::size_t>(height) - 1;
    constexpr std::size_t limit = std::numeric_limits<std::size_t>::max();
    return rowsBefore == 0 ||
           (rowBytes <= limit / rowsBefore && rowsBefore * rowBytes <= limit - minimumRowBytes);
}

// A non-owning, read-only window on pixels that someone else owns (as Skia's
// SkPixmap). Cheap to copy; valid only as long as the pixels are.
class PixelView {
public:
    PixelView() = default;
    PixelView(int width, int height, std::size_t rowBytes, const std::uint8_t* pixels,
              PixelOrder order)
        : width_(width), height_(height), rowBytes_(rowBytes), pixels_(pixels), order_(order) {
        assert(isValidPixelLayout(width, height, rowBytes) && "pixel layout out of range");
        assert((pixels != nullptr || width == 0 || height == 0) && "non-empty view without pixels");
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t rowBytes() const { return rowBytes_; }
    const std::uint8_t* pixels() const { return pixels_; }
    PixelOrder order() const { return order_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    const std::uint8_t* row(int y) const {
        assert(y >= 0 && y < height_ && "row out of range");
        return pixels_ + static_cast<std::size_t>(y) * rowBytes_;
    }
    const std::uint8_t* pixel(int x, int y) const {
        assert(x >= 0 && x < width_ && "column out of range");
        return row(y) + static_cast<std::size_t>(x) * bytesPerPixel;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t rowBytes_ = 0;
    const std::uint8_t* pixels_ = nullptr;
    PixelOrder order_ = PixelOrder::rgbaPremultiplied;
};

// A non-owning, writable window on pixels that someone else owns.
class MutablePixelView {
public:
    MutablePixelView() = default;
    MutablePixelView(int width, int height, std::size_t rowBytes, std::uint8_t* pixels,
                     PixelOrder order)
        : width_(width), height_(height), rowBytes_(rowBytes), pixels_(pixels), order_(order) {
        assert(isValidPixelLayout(width, height, rowBytes) && "pixel layout out of range");
        assert((pixels != nullptr || width == 0 || height == 0) && "non-empty view without pixels");
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t rowBytes() const { return rowBytes_; }
    std::uint8_t* pixels() const { return pixels_; }
    PixelOrder order() const { return order_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t* row(int y) const {
        assert(y >= 0 && y < height_ && "row out of range");
        return pixels_ + static_cast<std::size_t>(y) * rowBytes_;
    }
    std::uint8_t* pixel(int x, int y) const {
        assert(x >= 0 && x < width_ && "column out of range");
        return row(y) + static_cast<std::size_t>(x) * bytesPerPixel;
    }

    operator PixelView() const { return PixelView(width_, height_, rowBytes_, pixels_, order_); }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t rowBytes_ = 0;
    std::uint8_t* pixels_ = nullptr;
    PixelOrder order_ = PixelOrder::rgbaPremultiplied;
};

} // namespace lumin::graphics
