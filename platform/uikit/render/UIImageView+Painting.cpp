// clang-format off: a file's own header comes first, and the "+" in its name
// hides it from the formatter's rule for that.
#include "platform/uikit/UIImageView.h"
// clang-format on

#include "platform/foundation/NSData.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/PixelView.h"
#include "platform/graphics/Resampler.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIViewContentMode.h"
#include "platform/uikit/render/CairoHandles.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/ScaledImageCache.h"

#include <algorithm>
#include <cairo.h>
#include <climits>
#include <cmath>
#include <optional>

// How an image view is drawn: its image placed by the content mode, as it is
// or, for a template image, as a shape in the view's tint colour.

namespace {

using namespace lumin::uikit;

// The patch as it is or, for a template, its alpha filled with the tint
// (none without a tint that has components: nothing is drawn).
struct Ink {
    bool isTemplate = false;
    std::optional<ColorComponents::Rgba> tint;
};

void paintPatch(cairo_t* cairo, cairo_surface_t* patch, int left, int top, double alpha,
                const Ink& ink) {
    cairo_save(cairo);
    cairo_identity_matrix(cairo);
    if (!ink.isTemplate) {
        cairo_set_source_surface(cairo, patch, left, top);
        cairo_paint_with_alpha(cairo, alpha);
    } else if (ink.tint) {
        setSource(cairo, *ink.tint, alpha);
        cairo_mask_surface(cairo, patch, left, top);
    }
    cairo_restore(cairo);
}

// The image is resampled into the device pixels it covers, within the
// clip, and that patch is composited pixel for pixel under the clip.
// The view tree only translates and scales, so corners map to corners.
void paintImageView(const UIView& drawn, const PaintCanvas& canvas) {
    const auto* imageView = dynamic_cast<const UIImageView*>(&drawn);
    if (!imageView) {
        return;
    }
    const UIImageView& view = *imageView;
    const CGSize size = canvas.size;
    const double alpha = canvas.alpha;
    const Ref<UIImage> image = view.image();
    const Ref<CGImage> bitmap = image->CGImage();
    if (!bitmap) {
        return;
    }
    Ink ink;
    ink.isTemplate = image->renderingMode() == UIImageRenderingModeAlwaysTemplate;
    if (ink.isTemplate) {
        ink.tint = rgbaOf(view.tintColor());
    }
    const CGRect placed =
        placeContent(view.contentMode(), CGRect{CGPointZero, size}, image->size());
    if (!(placed.size.width > 0 && placed.size.height > 0)) {
        return;
    }
    double left = placed.origin.x;
    double top = placed.origin.y;
    double right = left + placed.size.width;
    double bottom = top + placed.size.height;
    cairo_user_to_device(canvas.cairo, &left, &top);
    cairo_user_to_device(canvas.cairo, &right, &bottom);
    double clipLeft = 0;
    double clipTop = 0;
    double clipRight = 0;
    double clipBottom = 0;
    cairo_clip_extents(canvas.cairo, &clipLeft, &clipTop, &clipRight, &clipBottom);
    cairo_user_to_device(canvas.cairo, &clipLeft, &clipTop);
    cairo_user_to_device(canvas.cairo, &clipRight, &clipBottom);

    const int patchLeft = static_cast<int>(std::max({0.0, std::floor(left), std::floor(clipLeft)}));
    const int patchTop = static_cast<int>(std::max({0.0, std::floor(top), std::floor(clipTop)}));
    const int patchRight = static_cast<int>(std::min(
        {static_cast<double>(canvas.deviceWidth), std::ceil(right), std::ceil(clipRight)}));
    const int patchBottom = static_cast<int>(std::min(
        {static_cast<double>(canvas.deviceHeight), std::ceil(bottom), std::ceil(clipBottom)}));
    if (patchLeft >= patchRight || patchTop >= patchBottom) {
        return;
    }

    const ScaledImageCache::Placement placement{left,      top,      right,      bottom,
                                                patchLeft, patchTop, patchRight, patchBottom};
    if (cairo_surface_t* kept = canvas.scaledImages.find(bitmap.get(), placement)) {
        paintPatch(canvas.cairo, kept, patchLeft, patchTop, alpha, ink);
        return;
    }

    const auto wanted = [](double length) {
        return static_cast<int>(std::clamp(std::ceil(length), 1.0, double{INT_MAX}));
    };
    const auto pixels =
        bitmap->pixelsFor(lumin::graphics::PixelSize{wanted(right - left), wanted(bottom - top)});
    if (!pixels) {
        return; // data that stopped decoding shows nothing
    }
    Surface patch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, patchRight - patchLeft,
                                             patchBottom - patchTop));
    if (cairo_surface_status(patch.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_surface_flush(patch.get());
    const lumin::graphics::MutablePixelView target(
        cairo_image_surface_get_width(patch.get()), cairo_image_surface_get_height(patch.get()),
        static_cast<std::size_t>(cairo_image_surface_get_stride(patch.get())),
        cairo_image_surface_get_data(patch.get()), lumin::graphics::PixelOrder::bgraPremultiplied);
    lumin::graphics::drawScaled(
        *pixels.value(), target,
        lumin::graphics::RectD{left - patchLeft, top - patchTop, right - left, bottom - top},
        lumin::graphics::BlendMode::copy);
    cairo_surface_mark_dirty(patch.get());
    canvas.scaledImages.keep(bitmap, placement, patch);
    paintPatch(canvas.cairo, patch.get(), patchLeft, patchTop, alpha, ink);
}

} // namespace

LUMIN_REGISTER_PAINTER(UIImageView, &paintImageView)
