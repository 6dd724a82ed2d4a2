#include "platform/uikit/render/ViewRenderer.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/ResourceLimits.h"
#include "platform/graphics/CGImage.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/MainThread.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/render/BackdropBlur.h"
#include "platform/uikit/render/CairoHandles.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/FastPngEncoder.h"
#include "platform/uikit/render/RoundedPaths.h"
#include "platform/uikit/render/ScaledImageCache.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace lumin::uikit {

namespace {

static_assert(std::endian::native == std::endian::little,
              "cairo's native-endian ARGB pixels are read as blue, green, red, alpha bytes");

// The largest side of a cairo image surface.
constexpr int maxSide = lumin::limits::renderSide;

using Rgba = ColorComponents::Rgba;

// A number as a person writes it: 375, 2.5, 1e+06.
std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Whole pixels for a length in points: rounded up, but a product that misses
// a whole number by a rounding error (375 × 3) is that number.
long pixelLength(CGFloat points, CGFloat scale) {
    const double pixels = points * scale;
    if (!(pixels > 0)) {
        return 0;
    }
    if (pixels > maxSide) {
        return LONG_MAX;
    }
    return static_cast<long>(std::ceil(pixels - 1e-6));
}

// A view's shape: its bounds, with the layer's corner radius when it has
// one, at most half the shorter side.
struct Shape {
    CGFloat width = 0;
    CGFloat height = 0;
    CGFloat radius = 0;

    bool hasArea() const { return width > 0 && height > 0; }
};

Shape shapeOf(CGSize size, const Ref<CALayer>& layer) {
    Shape shape{size.width, size.height, 0};
    if (shape.hasArea()) {
        shape.radius = std::min({layer->cornerRadius(), shape.width / 2, shape.height / 2});
    }
    return shape;
}

void addShape(cairo_t* cairo, const Shape& shape) {
    addRoundedRect(cairo, CGRectMake(0, 0, shape.width, shape.height), shape.radius);
}

double clampUnit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// Draws one tree into a cairo context whose user space is the root's points.
} // namespace

namespace {

class TreePainter {
public:
    TreePainter(cairo_t* cairo, int width, int height, ScaledImageCache& scaled)
        : cairo_(cairo), width_(width), height_(height), scaled_(scaled) {}

    void paint(UIView& view, CGPoint origin, double inheritedAlpha) {
        if (view.isHidden()) {
            return;
        }
        const double alpha = inheritedAlpha * clampUnit(view.alpha());
        if (!(alpha > 0)) {
            return;
        }
        const CGSize size = view.bounds().size;
        const Ref<CALayer> layer = view.layer();
        const Shape shape = shapeOf(size, layer);

        cairo_save(cairo_);
        cairo_translate(cairo_, origin.x, origin.y);
        if (shape.hasArea()) {
            blurBehind(shape, layer->backdropBlurRadius(), alpha);
            if (const auto backdrop = layer->backdropColor()) {
                fill(shape, *backdrop, alpha);
            }
            if (const auto background = rgbaOf(view.backgroundColor())) {
                fill(shape, *background, alpha);
            }
        }
        const bool clips = view.clipsToBounds();
        if (!clips || shape.hasArea()) {
            if (clips) {
                addShape(cairo_, shape);
                cairo_clip(cairo_);
            }
            if (ContentPainter paintContent = contentPainterFor(view.isa())) {
                paintContent(view, PaintCanvas{cairo_, width_, height_, size, alpha, scaled_});
            }
            const Ref<NSArray> subviews = view.subviews();
            for (const Ref<NSObject>& object : subviews->objects()) {
                if (auto subview = objc::cast<UIView>(object.get())) {
                    paint(*subview, subview->frame().origin, alpha);
                }
            }
            if (shape.hasArea()) {
                drawBorder(shape, layer, alpha);
            }
        }
        cairo_restore(cairo_);
    }

private:
    cairo_t* cairo_;
    int width_;
    int height_;
    ScaledImageCache& scaled_;

    // What is drawn so far under the shape, blurred, in its place.
    void blurBehind(const Shape& shape, CGFloat radius, double alpha) {
        if (!(radius > 0) || !std::isfinite(radius)) {
            return;
        }
        addShape(cairo_, shape);
        paintBlurredBackdrop(cairo_, CGRectMake(0, 0, shape.width, shape.height), radius, alpha);
    }

    void fill(const Shape& shape, const Rgba& colour, double alpha) {
        setSource(cairo_, colour, alpha);
        addShape(cairo_, shape);
        cairo_fill(cairo_);
    }

    // The ring between the shape and the shape inset by the border's width.
    void drawBorder(const Shape& shape, const Ref<CALayer>& layer, double alpha) {
        const CGFloat width = std::min({layer->borderWidth(), shape.width / 2, shape.height / 2});
        const auto colour = rgbaOf(layer->borderColor());
        if (!(width > 0) || !colour) {
            return;
        }
        setSource(cairo_, *colour, alpha);
        addShape(cairo_, shape);
        addRoundedRect(cairo_,
                       CGRectMake(width, width, shape.width - 2 * width, shape.height - 2 * width),
                       std::max<CGFloat>(0, shape.radius - width));
        cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cairo_);
        cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
    }
};

Result<Surface> drawTree(UIView* root, CGFloat scale, ScaledImageCache& scaled) {
    const CGSize size = root ? root->bounds().size : CGSizeZero;
    const long width = pixelLength(size.width, scale);
    const long height = pixelLength(size.height, scale);
    if (width > maxSide || height > maxSide) {
        return Error{ErrorKind::TooLarge, "the view tree is " + numberText(size.width) + " × " +
                                              numberText(size.height) + " points, over " +
                                              std::to_string(maxSide) + " pixels a side at scale " +
                                              numberText(scale)};
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                               static_cast<int>(height)));
    if (const cairo_status_t status = cairo_surface_status(surface.get());
        status != CAIRO_STATUS_SUCCESS) {
        return Error{ErrorKind::OutOfMemory, "cannot make an image of " + std::to_string(width) +
                                                 " × " + std::to_string(height) +
                                                 " pixels: " + cairo_status_to_string(status)};
    }
    if (root && width > 0 && height > 0) {
        const Context cairo(cairo_create(surface.get()));
        cairo_scale(cairo.get(), scale, scale);
        TreePainter painter(cairo.get(), static_cast<int>(width), static_cast<int>(height), scaled);
        // The root's bounds fill the image, wherever its frame puts it.
        painter.paint(*root, CGPointZero, 1.0);
    }
    scaled.dropUnused();
    cairo_surface_flush(surface.get());
    return surface;
}

} // namespace

ViewRenderer::ViewRenderer() : ViewRenderer(UIScreen::mainScreen()->scale()) {}

ViewRenderer::ViewRenderer(CGFloat scale)
    : scale_(scale), scaledImages_(std::make_unique<ScaledImageCache>()),
      pngEncoder_(std::make_unique<FastPngEncoder>()) {
    assert(std::isfinite(scale) && scale > 0 && "a scale is a positive number of pixels a point");
}

ViewRenderer::~ViewRenderer() = default;
ViewRenderer::ViewRenderer(ViewRenderer&&) noexcept = default;
ViewRenderer& ViewRenderer::operator=(ViewRenderer&&) noexcept = default;

Result<graphics::Bitmap> ViewRenderer::render(Borrowed<UIView> root) const {
    requireMainThread("rendering a view tree");
    Result<Surface> drawn = drawTree(root.get(), scale_, *scaledImages_);
    if (!drawn) {
        return drawn.error();
    }
    cairo_surface_t* surface = drawn.value().get();
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::optional<graphics::Bitmap> bitmap = graphics::Bitmap::create(width, height);
    if (!bitmap) {
        return Error{ErrorKind::OutOfMemory, "not enough memory for an image of " +
                                                 std::to_string(width) + " × " +
                                                 std::to_string(height) + " pixels"};
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = data + static_cast<std::size_t>(y) * stride;
        std::uint8_t* to = bitmap->row(y);
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    return std::move(*bitmap);
}

Result<WrittenImage> ViewRenderer::writePng(Borrowed<UIView> root,
                                            const std::filesystem::path& file,
                                            PngCompression compression) const {
    requireMainThread("rendering a view tree");
    Result<Surface> drawn = drawTree(root.get(), scale_, *scaledImages_);
    if (!drawn) {
        return Error{drawn.error().kind,
                     "cannot write " + file.string() + ": " + drawn.error().message};
    }
    cairo_surface_t* surface = drawn.value().get();
    const graphics::PixelView pixels(
        cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        static_cast<std::size_t>(cairo_image_surface_get_stride(surface)),
        cairo_image_surface_get_data(surface), graphics::PixelOrder::bgraPremultiplied);
    return writePngFile(pixels, file, compression, *pngEncoder_);
}

} // namespace lumin::uikit
