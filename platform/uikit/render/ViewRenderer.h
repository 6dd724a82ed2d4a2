#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/render/PngWriter.h"

#include <filesystem>
#include <memory>

class UIView;

namespace lumin::uikit {

class ScaledImageCache;
class FastPngEncoder;

// Draws a tree of views into pixels, from what the views hold and nothing
// else, with cairo (shapes, images) and pango (text).
//
// The root's bounds fill the image, at `scale` pixels a point (the image is
// the root's size times the scale, rounded up). Each view that is shown (not
// hidden, alpha above 0) is drawn in subview order, in its superview's
// coordinates:
//   1. inside its shape (its bounds, with the layer's corner radius when it
//      has one): what is drawn below, blurred when the layer has a backdrop
//      blur radius (see `paintBlurredBackdrop`), then its layer's backdrop,
//      then its background colour, each composited over what is below;
//   2. with `clipsToBounds`, everything after this is clipped to that shape;
//   3. its content, by the painter its class registered (see
//      `ContentPainter`): a label's text in its font, colour, alignment and
//      lines, an image view's image placed by the content mode;
//   4. its subviews, in order;
//   5. its layer's border, inside the shape and over everything in it, as on
//      the phone.
// Alphas multiply down the tree: a view is drawn with its own alpha times its
// ancestors'. Images are resampled by area averaging (graphics::drawScaled),
// so an image of one colour keeps it exactly at any size.
//
// A renderer keeps the large images it resampled (the wallpaper) while the
// next render draws them at the same place, so that drawing a page again
// after a change does not scale them again; the pixels are the same. It
// keeps the last picture it wrote quickly too, by bands of rows, so that the
// next is compressed only where its pixels differ; the file is the same.
//
// Main thread only, as views are.
class ViewRenderer {
public:
    // At the main screen's scale.
    ViewRenderer();
    // Pixels a point: a positive, finite number.
    explicit ViewRenderer(CGFloat scale);
    ~ViewRenderer();
    ViewRenderer(ViewRenderer&&) noexcept;
    ViewRenderer& operator=(ViewRenderer&&) noexcept;

    CGFloat scale() const { return scale_; }

    // The tree's pixels, premultiplied RGBA. Fails, saying why, when the
    // image would be too large to draw.
    lumin::Result<graphics::Bitmap> render(Borrowed<UIView> root) const;

    // Renders the tree and writes it as a PNG file (straight alpha), replacing
    // the file at once so that a reader never sees half an image: written
    // beside it under a temporary name, then renamed over it. Fails, naming
    // the file and the problem, when it cannot be written (the file's old
    // content, if any, is then untouched) or the root has no pixels.
    lumin::Result<WrittenImage>
    writePng(Borrowed<UIView> root, const std::filesystem::path& file,
             PngCompression compression = PngCompression::compact) const;

private:
    CGFloat scale_;
    // The resampled images kept from the last render.
    std::unique_ptr<ScaledImageCache> scaledImages_;
    // The bands of the last picture written quickly, for the next.
    std::unique_ptr<FastPngEncoder> pngEncoder_;
};

} // namespace lumin::uikit
