#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/CGImage.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <string_view>

class NSBundle;
class NSData;
class NSString;
class UITraitCollection;

// How an image is drawn by the views that show it; the platform's values.
// Automatic draws it as it is here (no view of this platform asks for a
// template by default).
using UIImageRenderingMode = long;
inline constexpr UIImageRenderingMode UIImageRenderingModeAutomatic = 0;
inline constexpr UIImageRenderingMode UIImageRenderingModeAlwaysOriginal = 1;
inline constexpr UIImageRenderingMode UIImageRenderingModeAlwaysTemplate = 2;

// An immutable image: a bitmap (CGImage), which may be absent, shown at a
// scale of pixels per point. Its size is in points: the bitmap's pixels
// divided by the scale, so a 180 × 180 bitmap at scale 3 is 60 × 60 points.
//
// A template image (`UIImageRenderingModeAlwaysTemplate`) is drawn by an image
// view as a shape: its alpha filled with the view's tint colour.
class UIImage : public NSObject {
    LUMIN_OBJECT(UIImage, NSObject)
public:
    // An image decoded from PNG or JPEG bytes at scale 1; none when the data
    // does not decode or the image would be larger than 64 megapixels (found
    // from the header, before any pixel is allocated). A JPEG whose Exif
    // orientation says it was stored turned or mirrored is the right way up,
    // as the phone shows it (here its bitmap is turned; the platform has no
    // separate orientation field).
    static Ref<UIImage> imageWithData(Borrowed<NSData> data);
    // The same at the given scale (imageWithData:scale:).
    static Ref<UIImage> imageWithData(Borrowed<NSData> data, double scale);
    // An image from a file at a device path; a name ending in "@2x" or "@3x"
    // (before the extension) gives that scale, as on the phone, otherwise 1.
    static Ref<UIImage> imageWithContentsOfFile(Borrowed<NSString> path);

    // A resource of the bundle: NAME@3x.png, NAME@2x.png or NAME.png, the one
    // of the main screen's scale first, then the others from the highest
    // scale down, at the scale the file's name gives. A name that carries an
    // extension ("a.png") or a scale ("a@2x") is the file's own name (".png"
    // added when it has no extension). A file that is missing, not a regular
    // file, or does not decode (see `imageWithContentsOfFile:`) is passed
    // over; none when no file gives an image, or for a none name or bundle.
    // The traits are not consulted: this platform has one idiom.
    static Ref<UIImage> imageNamedInBundle(Borrowed<NSString> name, Borrowed<NSBundle> bundle,
                                           Borrowed<UITraitCollection> traits);
    // The platform's own interface artwork, by its file name, drawn at the
    // main screen's scale as black templates on transparency:
    //   "UIRemoveControlMultiNotCheckedImage.png": the 22 × 22 point ring of
    //     an editing table's selection circle;
    //   "UITintedCircularButtonCheckmark.png": a 22 × 22 point disc with a
    //     checkmark cut out of it.
    // None for any other name, and none until the library that draws (the
    // renderer's) is loaded: it registers the painter (see below).
    static Ref<UIImage> kitImageNamed(Borrowed<NSString> name);

    UIImageRenderingMode renderingMode() const;
    // The same bitmap and scale in another rendering mode: a new image.
    Ref<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;

    // Draws the artwork of `kitImageNamed:`: the name and the scale in, the
    // image or none out. Registered once by the library that draws, as it
    // loads (C++ only; safe from any thread).
    using KitArtworkPainter = Ref<UIImage> (*)(std::string_view name, double scale);
    static void setKitArtworkPainter(KitArtworkPainter painter);

    // Made directly, for hosts and tests (not platform messages). A scale that
    // is not a positive number counts as 1.
    //
    // From encoded bytes, saying why when they give no image; decoded first
    // for a draw of `firstDraw` pixels (see CGImage::fromEncodedData). The
    // pixels as stored unless asked to turn them upright (as imageWithData:
    // does).
    static lumin::Result<Ref<UIImage>>
    fromEncodedData(Ref<NSData> data, double scale, lumin::graphics::PixelSize firstDraw = {1, 1},
                    lumin::graphics::ExifOrientationUse orientation =
                        lumin::graphics::ExifOrientationUse::asStored);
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
    UIImageRenderingMode renderingMode_ = UIImageRenderingModeAutomatic;

    static Ref<UIImage> imageWithDataImpl(NSData* data);
    static Ref<UIImage> imageWithDataScaleImpl(NSData* data, double scale);
    static Ref<UIImage> imageWithContentsOfFileImpl(NSString* path);
    static Ref<UIImage> imageNamedInBundleImpl(NSString* name, NSBundle* bundle,
                                               UITraitCollection* traits);
    static Ref<UIImage> kitImageNamedImpl(NSString* name);
    UIImageRenderingMode renderingModeImpl() const { return renderingMode_; }
    Ref<UIImage> imageWithRenderingModeImpl(UIImageRenderingMode mode) const;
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
    using ImageNamedInBundleCompatibleWithTraitCollection =
        objc::ClassMessage<"imageNamed:inBundle:compatibleWithTraitCollection:",
                           &UIImage::imageNamedInBundleImpl>;
    using KitImageNamed = objc::ClassMessage<"kitImageNamed:", &UIImage::kitImageNamedImpl>;
    using RenderingMode = objc::Message<"renderingMode", &UIImage::renderingModeImpl>;
    using ImageWithRenderingMode =
        objc::Message<"imageWithRenderingMode:", &UIImage::imageWithRenderingModeImpl>;
    using Size = objc::Message<"size", &UIImage::sizeImpl>;
    using Scale = objc::Message<"scale", &UIImage::scaleImpl>;
    using CGImageMessage = objc::Message<"CGImage", &UIImage::cgImageImpl>;
    using DrawInRectBlendModeAlpha =
        objc::Message<"drawInRect:blendMode:alpha:", &UIImage::drawInRectImpl>;
};
