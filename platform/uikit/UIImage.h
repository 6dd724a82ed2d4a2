#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/CGImage.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class NSData;
class NSString;

// An immutable image: a bitmap (CGImage), which may be absent, shown at a
// scale of pixels per point. Its size is in points: the bitmap's pixels
// divided by the scale, so a 180 × 180 bitmap at scale 3 is 60 × 60 points.
class UIImage : public NSObject {
    LUMIN_OBJECT(UIImage, NSObject)
public:
    // An image decoded from PNG or JPEG bytes at scale 1; none when the data
    // does not decode or the image would be larger than 64 megapixels (found
    // from the header, before any pixel is allocated).
    static Ref<UIImage> imageWithData(Borrowed<NSData> data);
    // The same at the given scale (imageWithData:scale:).
    static Ref<UIImage> imageWithData(Borrowed<NSData> data, double scale);
    // An image from a file at a device path; a name ending in "@2x" or "@3x"
    // (before the extension) gives that scale, as on the phone, otherwise 1.
    static Ref<UIImage> imageWithContentsOfFile(Borrowed<NSString> path);

    // Made directly, for hosts and tests (not platform messages). A scale that
    // is not a positive number counts as 1.
    //
    // From encoded bytes, saying why when they give no image; decoded first
    // for a draw of `firstDraw` pixels (see CGImage::fromEncodedData).
    static lumin::Result<Ref<UIImage>>
    fromEncodedData(Ref<NSData> data, double scale, lumin::graphics::PixelSize firstDraw = {1, 1});
    // From decoded pixels.
    static Ref<UIImage> fromBitmap(lumin::graphics::Bitmap bitmap, double scale = 1.0);
    // An image of the given size in points with no bitmap, as one backed by
    // something other than pixels is on the phone.
    static Ref<UIImage> withoutBitmapForTesting(CGSize size);

    // Width and height in points.
    CGSize size() const;
    double scale() const;
    // The bitmap, or none.
    Ref<::CGImage> CGImage() const;
    // Draws the whole image scaled into a rectangle (in points, origin
    // top-left) of the current image canvas (UIGraphicsGetCurrentContext) with
    // the blend mode and opacity; nothing without a canvas or a bitmap.
    void drawInRect(CGRect rect, CGBlendMode blendMode, double alpha) const;

private:
    Ref<::CGImage> bitmap_;
    double scale_ = 1.0;
    CGSize sizeWithoutBitmap_; // points, for an image with no bitmap

    static Ref<UIImage> imageWithDataImpl(NSData* data);
    static Ref<UIImage> imageWithDataScaleImpl(NSData* data, double scale);
    static Ref<UIImage> imageWithContentsOfFileImpl(NSString* path);
    CGSize sizeImpl() const;
    double scaleImpl() const { return scale_; }
    Ref<::CGImage> cgImageImpl() const { return bitmap_; }
    void drawInRectImpl(CGRect rect, CGBlendMode blendMode, double alpha) const;

public:
    // Its messages and named fields.
    using ImageWithData = objc::ClassMessage<"imageWithData:", &UIImage::imageWithDataImpl>;
    using ImageWithDataScale =
        objc::ClassMessage<"imageWithData:scale:", &UIImage::imageWithDataScaleImpl>;
    using ImageWithContentsOfFile =
        objc::ClassMessage<"imageWithContentsOfFile:", &UIImage::imageWithContentsOfFileImpl>;
    using Size = objc::Message<"size", &UIImage::sizeImpl>;
    using Scale = objc::Message<"scale", &UIImage::scaleImpl>;
    using CGImageMessage = objc::Message<"CGImage", &UIImage::cgImageImpl>;
    using DrawInRectBlendModeAlpha =
        objc::Message<"drawInRect:blendMode:alpha:", &UIImage::drawInRectImpl>;
};
