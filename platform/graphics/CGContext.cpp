/*
 * Implements bitmap drawing contexts on 8-bit premultiplied pixels, in the caller's buffer or
 * their own, and draws whole images into them. CGBitmapContextCreate checks colour space, layout
 * and size before any allocation, then fills the fields the other methods read. A draw goes from
 * user space through deviceRect to pixel coordinates and asks the image for pixels at the size
 * that covers the rectangle. At full opacity with pixels lined up it takes a byte copy; otherwise
 * it fades a copy when opacity is below one and hands it to the resampler. The free functions
 * forward to the object and return neutral values for no context.
 */
#include "platform/graphics/CGContext.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/Resampler.h"
#include "platform/objc/Message.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <new>
#include <optional>

namespace {

constexpr std::size_t bitsPerComponentSupported = 8;

// The memory order of the two accepted layouts.
std::optional<lumin::graphics::PixelOrder> pixelOrderOf(CGBitmapInfo bitmapInfo) {
    // Compared whole, not masked: any extra bit, such as a byte order flag beside
    // PremultipliedLast, refuses the layout.
    if (bitmapInfo == kCGImageAlphaPremultipliedLast) {
        return lumin::graphics::PixelOrder::rgbaPremultiplied;
    }
    if (bitmapInfo == (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little)) {
        return lumin::graphics::PixelOrder::bgraPremultiplied;
    }
    return std::nullopt;
}

// Whole pixels covering a length, saturated so that no length overflows.
int pixelsCovering(double length) {
    // Written negated so that NaN, like any length at or past INT_MAX, saturates instead of
    // reaching an undefined cast to int.
    if (!(length < static_cast<double>(INT_MAX))) {
        return INT_MAX;
    }
    // A length of 0.3 still covers one pixel; 2.1 covers 3.
    return std::max(1, static_cast<int>(std::ceil(length)));
}

// The pixels with every byte scaled by the opacity, rounded to nearest: what
// drawing at that opacity draws. Premultiplied bytes stay premultiplied.
std::optional<lumin::graphics::Bitmap> faded(const lumin::graphics::Bitmap& source,
                                             double opacity) {
    // Same size, model and alpha flag as the source, so the faded copy stands in for it; this
    // fails only when create fails.
    std::optional<lumin::graphics::Bitmap> copy = lumin::graphics::Bitmap::create(
        source.width(), source.height(), source.colourModel(), source.hasAlpha());
    if (!copy) {
        return std::nullopt;
    }
    std::span<const std::uint8_t> from = source.bytes();
    std::span<std::uint8_t> to = copy->bytes();
    for (std::size_t i = 0; i < from.size(); ++i) {
        // Example: a byte of 200 at opacity 0.5 gives 100.5, truncated to 100; 255 at 0.5 gives
        // 127.5 + 0.5, so 128.
        to[i] = static_cast<std::uint8_t>(from[i] * opacity + 0.5);
    }
    return copy;
}

// Whether the rectangle puts each source pixel on exactly one target pixel, all
// inside the target.
bool isPixelAligned(const lumin::graphics::Bitmap& source,
                    const lumin::graphics::MutablePixelView& target,
                    const lumin::graphics::RectD& rect) {
    // The floor tests refuse fractional positions, where a source pixel would straddle two target
    // pixels.
    return rect.width == source.width() && rect.height == source.height() &&
           rect.x == std::floor(rect.x) && rect.y == std::floor(rect.y) && rect.x >= 0 &&
           rect.y >= 0 && rect.x + rect.width <= target.width() &&
           rect.y + rect.height <= target.height();
}

// The unscaled draw, pixel for pixel: what area averaging gives when every
// target pixel lies over exactly one source pixel, without its arithmetic. A
// pixel is the source's own where it replaces what is there (copy, an opaque
// source, or a transparent destination); the rare pixel composed over partial
// transparency goes through the resampler itself, so results never differ.
void drawAligned(const lumin::graphics::Bitmap& source,
                 const lumin::graphics::MutablePixelView& target, int left, int top,
                 lumin::graphics::BlendMode mode) {
    // The source is always red first; with red at index 0 or 2 of the target, 2 - red is where
    // blue goes, while green and alpha keep their places.
    const int red = lumin::graphics::redIndex(target.order());
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* from = source.row(y);
        std::uint8_t* to = target.pixel(left, top + y);
        for (int x = 0; x < source.width(); ++x, from += 4, to += 4) {
            // Four zero bytes are transparent, and source over transparent, like an opaque source,
            // leaves the source unchanged.
            const bool replaces = mode == lumin::graphics::BlendMode::copy || from[3] == 255 ||
                                  (to[0] | to[1] | to[2] | to[3]) == 0;
            if (replaces) {
                to[red] = from[0];
                to[1] = from[1];
                to[2 - red] = from[2];
                to[3] = from[3];
                continue;
            }
            // A one-pixel view over this source pixel lets the resampler compose it exactly as the
            // scaled path would.
            const lumin::graphics::PixelView one(1, 1, 4, from,
                                                 lumin::graphics::PixelOrder::rgbaPremultiplied);
            lumin::graphics::drawScaled(
                one, lumin::graphics::MutablePixelView(1, 1, 4, to, target.order()), {0, 0, 1, 1},
                mode);
        }
    }
}

} // namespace

LUMIN_IMPLEMENT_CLASS(CGContext)

lumin::graphics::MutablePixelView CGContext::pixels() const {
    return lumin::graphics::MutablePixelView(width_, height_, rowBytes_, data_, order_);
}

void CGContext::useUIKitUserSpace(double scale) {
    // A zero or NaN scale would collapse or spoil every rectangle deviceRect computes.
    assert(std::isfinite(scale) && scale > 0 && "a canvas's scale is a positive number");
    uiKitUserSpace_ = true;
    userSpaceScale_ = scale;
}

lumin::graphics::RectD CGContext::deviceRect(const CGRect& userRect) const {
    // A rectangle with a negative width or height stands for the one it spans.
    const double x = CGRectGetMinX(userRect);
    const double y = CGRectGetMinY(userRect);
    const double width = CGRectGetWidth(userRect);
    const double height = CGRectGetHeight(userRect);
    if (uiKitUserSpace_) {
        const double s = userSpaceScale_;
        // UIKit space only scales: at scale 2 the point rectangle (1, 1, 3, 3) becomes pixels (2,
        // 2, 6, 6).
        return {x * s, y * s, width * s, height * s};
    }
    // Flips y: in a context 100 high, user y 10 with height 20 spans 10..30 from the bottom, so
    // its top device row is 100 - 30 = 70.
    return {x, static_cast<double>(height_) - (y + height), width, height};
}

void CGContext::drawImage(const CGImage& image, lumin::graphics::RectD rect, CGBlendMode mode,
                          double alpha) {
    assert((mode == kCGBlendModeNormal || mode == kCGBlendModeCopy) &&
           "only the normal and copy blend modes are modelled");
    const lumin::graphics::BlendMode blend = mode == kCGBlendModeCopy
                                                 ? lumin::graphics::BlendMode::copy
                                                 : lumin::graphics::BlendMode::sourceOver;
    // Negative alpha and NaN both become 0, since NaN > 0 is false; anything above 1 becomes 1.
    const double opacity = alpha > 0 ? std::min(alpha, 1.0) : 0.0;
    // Source over at zero opacity changes nothing, but copy at zero goes on, replacing the
    // rectangle with faded, all-zero pixels.
    if (opacity == 0.0 && blend == lumin::graphics::BlendMode::sourceOver) {
        return;
    }
    // The negated test also turns NaN away, since its comparisons fail.
    if (!(rect.width > 0 && rect.height > 0 && std::isfinite(rect.width) &&
          std::isfinite(rect.height))) {
        return;
    }
    // A rectangle 10.5 pixels wide asks for 11 pixels.
    auto pixels = image.pixelsFor(
        lumin::graphics::PixelSize{pixelsCovering(rect.width), pixelsCovering(rect.height)});
    // A failed decode draws nothing; drawing reports no error.
    if (!pixels) {
        return;
    }
    const lumin::graphics::Bitmap& source = *pixels.value();
    // Only at full opacity, since the aligned path copies bytes without fading them.
    if (opacity == 1.0 && isPixelAligned(source, this->pixels(), rect)) {
        drawAligned(source, this->pixels(), static_cast<int>(rect.x), static_cast<int>(rect.y),
                    blend);
        return;
    }
    if (opacity < 1.0) {
        // When the faded copy cannot be allocated, nothing is drawn rather than drawing at full
        // opacity.
        if (std::optional<lumin::graphics::Bitmap> fadedSource = faded(source, opacity)) {
            lumin::graphics::drawScaled(*fadedSource, this->pixels(), rect, blend);
        }
        return;
    }
    lumin::graphics::drawScaled(source, this->pixels(), rect, blend);
}

Ref<CGContext> CGBitmapContextCreate(void* data, std::size_t width, std::size_t height,
                                     std::size_t bitsPerComponent, std::size_t bytesPerRow,
                                     Borrowed<CGColorSpace> space, CGBitmapInfo bitmapInfo) {
    // A missing space is refused like a grey or indexed one.
    if (!space || space->colourModel() != lumin::graphics::ColourModel::rgb) {
        return nullptr;
    }
    const std::optional<lumin::graphics::PixelOrder> order = pixelOrderOf(bitmapInfo);
    if (bitsPerComponent != bitsPerComponentSupported || !order) {
        return nullptr;
    }
    // Checked before the casts to int below, which would otherwise give wrong sizes.
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
        return nullptr;
    }
    // Only a context that owns its pixels gets a computed row length; for a caller's buffer a row
    // length of 0 is left to the layout check.
    if (!data && bytesPerRow == 0) {
        // The platform picks the row length of pixels it allocates itself.
        bytesPerRow = width * lumin::graphics::bytesPerPixel;
    }
    const int pixelWidth = static_cast<int>(width);
    const int pixelHeight = static_cast<int>(height);
    if (!lumin::graphics::isValidPixelLayout(pixelWidth, pixelHeight, bytesPerRow)) {
        return nullptr;
    }

    auto context = objc::make<CGContext>();
    if (!data) {
        std::size_t byteCount = 0;
        // Caps the owned allocation at Bitmap's pixel limit, counted over the padded rows, so
        // sizes from bad arguments never reach the allocator.
        if (__builtin_mul_overflow(bytesPerRow, height, &byteCount) ||
            byteCount / lumin::graphics::bytesPerPixel > lumin::graphics::Bitmap::maxPixelCount) {
            return nullptr;
        }
        try {
            // The array form of make_unique value-initialises, so owned pixels start zero, fully
            // transparent.
            context->ownedPixels_ = std::make_unique<std::uint8_t[]>(byteCount);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        // From here on data_ points into ownedPixels_, which lives exactly as long as the context.
        data = context->ownedPixels_.get();
    }
    context->data_ = static_cast<std::uint8_t*>(data);
    context->width_ = pixelWidth;
    context->height_ = pixelHeight;
    context->rowBytes_ = bytesPerRow;
    context->order_ = *order;
    context->bitmapInfo_ = bitmapInfo;
    context->colorSpace_ = Ref<CGColorSpace>::retaining(space.get());
    return context;
}

void CGContextDrawImage(Borrowed<CGContext> context, CGRect rect, Borrowed<CGImage> image) {
    if (!context || !image) {
        return;
    }
    // Always source over at full opacity; deviceRect applies whichever user space the context
    // uses.
    context->drawImage(*image.get(), context->deviceRect(rect), kCGBlendModeNormal, 1.0);
}

void CGContextSetInterpolationQuality(Borrowed<CGContext> context, CGInterpolationQuality quality) {
    if (context) {
        context->setInterpolationQuality(quality);
    }
}

CGInterpolationQuality CGContextGetInterpolationQuality(Borrowed<CGContext> context) {
    // For no context the getters return neutral values: the default quality here, null or 0 below.
    return context ? context->interpolationQuality() : kCGInterpolationDefault;
}

void* CGBitmapContextGetData(Borrowed<CGContext> context) {
    return context ? context->data() : nullptr;
}

std::size_t CGBitmapContextGetWidth(Borrowed<CGContext> context) {
    return context ? context->width() : 0;
}

std::size_t CGBitmapContextGetHeight(Borrowed<CGContext> context) {
    return context ? context->height() : 0;
}

std::size_t CGBitmapContextGetBytesPerRow(Borrowed<CGContext> context) {
    return context ? context->bytesPerRow() : 0;
}
