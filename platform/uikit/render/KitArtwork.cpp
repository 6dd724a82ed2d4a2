#include "platform/graphics/Bitmap.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/render/CairoHandles.h"

#include <cairo.h>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

// The platform's own interface artwork that `UIImage kitImageNamed:` answers,
// drawn here with cairo rather than shipped as files: black shapes on
// transparency, 22 × 22 points at the scale asked for.

namespace lumin::uikit {
namespace {

constexpr double side = 22;        // points
constexpr double ringWidth = 1.5;  // the selection circle's outline
constexpr double checkWidth = 2.0; // the checkmark's stroke

void drawRing(cairo_t* cairo) {
    cairo_set_line_width(cairo, ringWidth);
    cairo_arc(cairo, side / 2, side / 2, (side - ringWidth) / 2, 0, 2 * std::numbers::pi);
    cairo_stroke(cairo);
}

void drawCheckedDisc(cairo_t* cairo) {
    cairo_arc(cairo, side / 2, side / 2, side / 2, 0, 2 * std::numbers::pi);
    cairo_fill(cairo);
    // The checkmark is a hole: what shows through is whatever lies below.
    cairo_set_operator(cairo, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cairo, checkWidth);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cairo, 6.5, 11.5);
    cairo_line_to(cairo, 9.5, 14.5);
    cairo_line_to(cairo, 15.5, 8);
    cairo_stroke(cairo);
}

using Drawing = void (*)(cairo_t*);

Drawing drawingNamed(std::string_view name) {
    if (name == "UIRemoveControlMultiNotCheckedImage.png") {
        return &drawRing;
    }
    if (name == "UITintedCircularButtonCheckmark.png") {
        return &drawCheckedDisc;
    }
    return nullptr;
}

Ref<UIImage> drawArtwork(std::string_view name, double scale) {
    const Drawing draw = drawingNamed(name);
    if (!draw || !std::isfinite(scale) || scale <= 0 || scale > 16) {
        return nullptr;
    }
    const int pixels = static_cast<int>(std::ceil(side * scale - 1e-6));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    {
        const Context cairo(cairo_create(surface.get()));
        cairo_scale(cairo.get(), scale, scale);
        cairo_set_source_rgba(cairo.get(), 0, 0, 0, 1);
        draw(cairo.get());
    }
    cairo_surface_flush(surface.get());
    std::optional<graphics::Bitmap> bitmap = graphics::Bitmap::create(pixels, pixels);
    if (!bitmap) {
        return nullptr;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get()));
    for (int y = 0; y < pixels; ++y) {
        const unsigned char* from = data + static_cast<std::size_t>(y) * stride;
        std::uint8_t* to = bitmap->row(y);
        // cairo's native-endian ARGB is blue, green, red, alpha in memory here.
        for (int x = 0; x < pixels; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    return UIImage::fromBitmap(std::move(*bitmap), scale);
}

[[maybe_unused]] const bool artworkRegistered = (UIImage::setKitArtworkPainter(&drawArtwork), true);

} // namespace
} // namespace lumin::uikit
