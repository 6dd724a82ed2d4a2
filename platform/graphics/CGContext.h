#pragma once

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/CGBitmapInfo.h"
#include "platform/graphics/CGColorSpace.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/PixelView.h"
#include "platform/graphics/RectD.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CGImage;

// How much effort resampling may take, with the platform's values.
enum CGInterpolationQuality : std::int32_t {
    kCGInterpolationDefault = 0,
    kCGInterpolationNone = 1,
    kCGInterpolationLow = 2,
    kCGInterpolationMedium = 4,
    kCGInterpolationHigh = 3,
};

// How drawn pixels combine with what is there, with the platform's values.
// The two that this system draws with are modelled.
enum CGBlendMode : std::int32_t {
    kCGBlendModeNormal = 0, // source over
    kCGBlendModeCopy = 17,  // the drawn pixels replace the destination
};

// A drawing destination on 8-bit premultiplied pixels in one of two layouts:
// red, green, blue, alpha (the layout of a bitmap context that reads pixels
// back) or blue, green, red, alpha (the platform's image canvases).
//
// User space is the platform's: in a bitmap context its origin is the
// bottom-left corner and y grows upwards, one unit a pixel, so an image drawn
// into (0, 0, width, height) lies with its top row in the first row of memory.
// In an image canvas (UIGraphicsBeginImageContext) UIKit's user space applies:
// origin top-left, y growing downwards, in points of the canvas's scale.
// Images are always drawn upright; the phone would turn one drawn with
// CGContextDrawImage into an image canvas upside down, which nothing here does.
//
// Every interpolation quality resamples with the same area-averaging filter
// (see lumin::graphics::drawScaled), which is what the platform's medium and high
// qualities approximate when reducing.
//
// A context is used by one thread at a time. Its pixels are the caller's
// buffer, which must outlive it, or its own when created without one.
class CGContext : public NSObject {
    LUMIN_OBJECT(CGContext, NSObject)
public:
    // The pixels, as a writable window.
    lumin::graphics::MutablePixelView pixels() const;
    void* data() const { return data_; }
    std::size_t width() const { return static_cast<std::size_t>(width_); }
    std::size_t height() const { return static_cast<std::size_t>(height_); }
    std::size_t bytesPerRow() const { return rowBytes_; }
    CGBitmapInfo bitmapInfo() const { return bitmapInfo_; }
    const Ref<CGColorSpace>& colorSpace() const { return colorSpace_; }

    CGInterpolationQuality interpolationQuality() const { return interpolationQuality_; }
    void setInterpolationQuality(CGInterpolationQuality quality) {
        interpolationQuality_ = quality;
    }

    // Switches user space to UIKit's: origin top-left, y downwards, `scale`
    // pixels a point. For the image canvases that UIKit makes.
    void useUIKitUserSpace(double scale);
    // A rectangle of user space in pixels of the context (origin top-left).
    lumin::graphics::RectD deviceRect(const CGRect& userRect) const;

    // Draws the whole image scaled into a rectangle of pixels of the context
    // (origin top-left) with area averaging, at `alpha` opacity (clamped to
    // 0..1). The image is decoded at the size the rectangle needs.
    void drawImage(const CGImage& image, lumin::graphics::RectD rect, CGBlendMode mode,
                   double alpha);

private:
    friend Ref<CGContext> CGBitmapContextCreate(void* data, std::size_t width, std::size_t height,
                                                std::size_t bitsPerComponent,
                                                std::size_t bytesPerRow,
                                                Borrowed<CGColorSpace> space,
                                                CGBitmapInfo bitmapInfo);

    std::unique_ptr<std::uint8_t[]> ownedPixels_; // when the caller gave no buffer
    std::uint8_t* data_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::size_t rowBytes_ = 0;
    lumin::graphics::PixelOrder order_ = lumin::graphics::PixelOrder::rgbaPremultiplied;
    CGBitmapInfo bitmapInfo_ = kCGImageAlphaPremultipliedLast;
    Ref<CGColorSpace> colorSpace_;
    CGInterpolationQuality interpolationQuality_ = kCGInterpolationDefault;
    bool uiKitUserSpace_ = false;
    double userSpaceScale_ = 1.0;
};

using CGContextRef = CGContext*;

// A drawing context on `data` (at least bytesPerRow × height bytes, owned by
// the caller and outliving the context; with no data the context makes its own
// zero-filled pixels), or none when the platform refuses the combination: a
// colour space that is not RGB (grey and indexed are refused), bits per
// component other than 8, a layout other than 8-bit premultiplied red, green,
// blue, alpha (kCGImageAlphaPremultipliedLast) or the image canvases' blue,
// green, red, alpha (kCGImageAlphaPremultipliedFirst |
// kCGBitmapByteOrder32Little), a width or height
// of 0 or out of range, or rows shorter than 4 × width bytes.
// The context is released when its last handle goes.
Ref<CGContext> CGBitmapContextCreate(void* data, std::size_t width, std::size_t height,
                                     std::size_t bitsPerComponent, std::size_t bytesPerRow,
                                     Borrowed<CGColorSpace> space, CGBitmapInfo bitmapInfo);

// Draws the whole image scaled into the rectangle of user space, source over
// what is there. Nothing happens for no context or no image.
void CGContextDrawImage(Borrowed<CGContext> context, CGRect rect, Borrowed<CGImage> image);
void CGContextSetInterpolationQuality(Borrowed<CGContext> context, CGInterpolationQuality quality);
CGInterpolationQuality CGContextGetInterpolationQuality(Borrowed<CGContext> context);

// The context's pixel bytes; none for no context.
void* CGBitmapContextGetData(Borrowed<CGContext> context);
std::size_t CGBitmapContextGetWidth(Borrowed<CGContext> context);
std::size_t CGBitmapContextGetHeight(Borrowed<CGContext> context);
std::size_t CGBitmapContextGetBytesPerRow(Borrowed<CGContext> context);
