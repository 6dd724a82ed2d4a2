#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CGBitmapInfo.h"
#include "platform/graphics/CGColorSpace.h"
#include "platform/graphics/DecodeOptions.h"
#include "platform/graphics/PixelSize.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <cstddef>
#include <memory>
#include <mutex>

class NSData;

// A bitmap image: its size in pixels, its colour space and whether it has
// alpha, and pixels for drawing it.
//
// An image made from encoded PNG or JPEG bytes keeps the bytes and decodes on
// demand at the smallest size that serves the draw at hand, as the phone's
// image layer does: a JPEG drawn into one pixel is decoded at 1/8 of its size,
// which skips most of the work. The decoded pixels are kept, and decoded again,
// larger, only when a later draw needs more of them. An image made from pixels
// has them at full size from the start.
//
// Safe to draw from several threads: one lock guards the kept pixels, and the
// pixels handed out stay valid while their holder keeps them.
class CGImage : public NSObject {
    LUMIN_OBJECT(CGImage, NSObject)
public:
    // An image over encoded bytes. The header is read and its size checked
    // against `limits` before anything in proportion to it is allocated; the
    // data is then decoded once at the smallest size that serves `firstDraw`
    // (one pixel unless said), so that bytes that do not decode (corrupt or
    // truncated) give no image rather than one that cannot be drawn. A caller
    // that will draw every pixel says so and the data is decoded only once.
    // With `limits.orientation` upright, the image is the JPEG turned the way
    // its Exif orientation says (its width and height swapped for a quarter
    // turn).
    // The failure says what is wrong with the data.
    static lumin::Result<Ref<CGImage>>
    fromEncodedData(Ref<NSData> data, const lumin::graphics::DecodeOptions& limits = {},
                    lumin::graphics::PixelSize firstDraw = {1, 1});
    // An image of decoded pixels.
    static Ref<CGImage> fromBitmap(lumin::graphics::Bitmap bitmap);

    // The full size, in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    lumin::graphics::ColourModel colourModel() const { return colourModel_; }
    bool hasAlpha() const { return hasAlpha_; }
    const Ref<CGColorSpace>& colorSpace() const { return colorSpace_; }

    // Pixels that serve a draw needing at least `wanted` pixels in each
    // direction (more than the full size is never needed): the kept ones when
    // they do, otherwise decoded now at the smallest size that does, and kept.
    // Decoded pixels may be larger than wanted; only a JPEG comes smaller than
    // full size. Fails only for data that stopped decoding, which an image made
    // by fromEncodedData never does unless memory runs out; the smaller pixels
    // kept, if any, are then handed out instead.
    lumin::Result<std::shared_ptr<const lumin::graphics::Bitmap>>
    pixelsFor(lumin::graphics::PixelSize wanted) const;

private:
    Ref<NSData> encoded_; // none for an image made from pixels
    lumin::graphics::DecodeOptions limits_;
    int width_ = 0;
    int height_ = 0;
    lumin::graphics::ColourModel colourModel_ = lumin::graphics::ColourModel::rgb;
    bool hasAlpha_ = false;
    Ref<CGColorSpace> colorSpace_;

    mutable std::mutex decodedMutex_;
    mutable std::shared_ptr<const lumin::graphics::Bitmap> decoded_; // guarded by decodedMutex_
};

using CGImageRef = CGImage*;

// The platform's queries; none answers 0 (or none).
std::size_t CGImageGetWidth(Borrowed<CGImage> image);
std::size_t CGImageGetHeight(Borrowed<CGImage> image);
// The image's own colour space (grey or indexed for images encoded so).
Ref<CGColorSpace> CGImageGetColorSpace(Borrowed<CGImage> image);
// Premultiplied-last for an image with alpha, none-skip-last otherwise, as
// decoded pixels here are laid out; kCGImageAlphaNone for none.
CGImageAlphaInfo CGImageGetAlphaInfo(Borrowed<CGImage> image);
