#include "platform/uikit/render/ViewRenderer.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/ResourceLimits.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/PixelView.h"
#include "platform/graphics/Resampler.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/MainThread.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewContentMode.h"
#include "platform/uikit/render/FastPngEncoder.h"
#include "platform/uikit/render/TextLayout.h"
#include "platform/uikit/render/UILabel.h"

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

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

using Rgba = ColorComponents::Rgba;

std::optional<Rgba> rgbaOf(const Ref<UIColor>& color) {
    if (!color) {
        return std::nullopt;
    }
    return color->components().rgba(); // none for a pattern-like colour
}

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

void addRoundedRect(cairo_t* cairo, CGFloat x, CGFloat y, CGFloat width, CGFloat height,
                    CGFloat radius) {
    if (radius <= 0) {
        cairo_rectangle(cairo, x, y, width, height);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x + width - radius, y + radius, radius, -quarter, 0);
    cairo_arc(cairo, x + width - radius, y + height - radius, radius, 0, quarter);
    cairo_arc(cairo, x + radius, y + height - radius, radius, quarter, 2 * quarter);
    cairo_arc(cairo, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cairo);
}

void addShape(cairo_t* cairo, const Shape& shape) {
    addRoundedRect(cairo, 0, 0, shape.width, shape.height, shape.radius);
}

double clampUnit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

void setSource(cairo_t* cairo, const Rgba& colour, double alpha) {
    cairo_set_source_rgba(cairo, clampUnit(colour.red), clampUnit(colour.green),
                          clampUnit(colour.blue), clampUnit(colour.alpha) * alpha);
}

// Draws one tree into a cairo context whose user space is the root's points.
} // namespace

// Patches of resampled images kept for the next render. Only large patches
// are kept: resampling a wallpaper costs tens of milliseconds, an icon little,
// and a page of a thousand icons would hold far more memory than it saves.
class ViewRenderer::ScaledImages {
public:
    // Where an image lands: its device rectangle and the patch drawn of it.
    struct Placement {
        double left, top, right, bottom;
        int patchLeft, patchTop, patchRight, patchBottom;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    static constexpr long smallestKeptPixels = 512 * 512;

    // The kept patch of the image at the placement, or none; found patches are
    // kept for the render after this one too.
    cairo_surface_t* find(const CGImage* image, const Placement& placement) {
        for (Entry& entry : entries_) {
            if (entry.image.get() == image && entry.placement == placement) {
                entry.used = true;
                return entry.patch.get();
            }
        }
        return nullptr;
    }

    // Keeps a patch just drawn when it is large enough to be worth it.
    void keep(Ref<CGImage> image, const Placement& placement, Surface& patch) {
        const long pixels = static_cast<long>(placement.patchRight - placement.patchLeft) *
                            (placement.patchBottom - placement.patchTop);
        if (pixels >= smallestKeptPixels) {
            // Shared: the painter still draws it, the entry keeps it.
            cairo_surface_reference(patch.get());
            entries_.push_back({std::move(image), placement, Surface(patch.get()), true});
        }
    }

    // At the end of a render: what it did not draw is dropped.
    void dropUnused() {
        std::erase_if(entries_, [](const Entry& entry) { return !entry.used; });
        for (Entry& entry : entries_) {
            entry.used = false;
        }
    }

private:
    struct Entry {
        Ref<CGImage> image; // held, so no other image takes its address
        Placement placement;
        Surface patch;
        bool used;
    };
    std::vector<Entry> entries_;
};

namespace {

class TreePainter {
public:
    TreePainter(cairo_t* cairo, int width, int height, ViewRenderer::ScaledImages& scaled)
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
            if (auto label = objc::cast<UILabel>(&view)) {
                drawText(*label, size, alpha);
            } else if (auto imageView = objc::cast<UIImageView>(&view)) {
                drawImage(*imageView, size, alpha);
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
    ViewRenderer::ScaledImages& scaled_;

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
        addRoundedRect(cairo_, width, width, shape.width - 2 * width, shape.height - 2 * width,
                       std::max<CGFloat>(0, shape.radius - width));
        cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cairo_);
        cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
    }

    void drawText(const UILabel& label, CGSize size, double alpha) {
        if (!(size.width > 0 && size.height > 0)) {
            return;
        }
        const TextStyle style = textStyleOf(label);
        const auto colour = rgbaOf(label.currentTextColor());
        if (style.text.empty() || !colour) {
            return;
        }
        TextLayout layout = TextLayout::forDrawing(cairo_, style, size.width);
        CGSize text = layout.size();
        if (text.height > size.height) {
            layout.limitHeight(size.height);
            text = layout.size();
        }
        setSource(cairo_, *colour, alpha);
        layout.draw(cairo_, CGPoint{0, (size.height - text.height) / 2});
    }

    // The image is resampled into the device pixels it covers, within the
    // clip, and that patch is composited pixel for pixel under the clip.
    // The view tree only translates and scales, so corners map to corners.
    void drawImage(const UIImageView& view, CGSize size, double alpha) {
        const Ref<UIImage> image = view.image();
        const Ref<CGImage> bitmap = image->CGImage();
        if (!bitmap) {
            return;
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
        cairo_user_to_device(cairo_, &left, &top);
        cairo_user_to_device(cairo_, &right, &bottom);
        double clipLeft = 0;
        double clipTop = 0;
        double clipRight = 0;
        double clipBottom = 0;
        cairo_clip_extents(cairo_, &clipLeft, &clipTop, &clipRight, &clipBottom);
        cairo_user_to_device(cairo_, &clipLeft, &clipTop);
        cairo_user_to_device(cairo_, &clipRight, &clipBottom);

        const int patchLeft =
            static_cast<int>(std::max({0.0, std::floor(left), std::floor(clipLeft)}));
        const int patchTop =
            static_cast<int>(std::max({0.0, std::floor(top), std::floor(clipTop)}));
        const int patchRight = static_cast<int>(
            std::min({static_cast<double>(width_), std::ceil(right), std::ceil(clipRight)}));
        const int patchBottom = static_cast<int>(
            std::min({static_cast<double>(height_), std::ceil(bottom), std::ceil(clipBottom)}));
        if (patchLeft >= patchRight || patchTop >= patchBottom) {
            return;
        }

        const ViewRenderer::ScaledImages::Placement placement{
            left, top, right, bottom, patchLeft, patchTop, patchRight, patchBottom};
        if (cairo_surface_t* kept = scaled_.find(bitmap.get(), placement)) {
            paintPatch(kept, patchLeft, patchTop, alpha);
            return;
        }

        const auto wanted = [](double length) {
            return static_cast<int>(std::clamp(std::ceil(length), 1.0, double{INT_MAX}));
        };
        const auto pixels =
            bitmap->pixelsFor(graphics::PixelSize{wanted(right - left), wanted(bottom - top)});
        if (!pixels) {
            return; // data that stopped decoding shows nothing
        }
        Surface patch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, patchRight - patchLeft,
                                                 patchBottom - patchTop));
        if (cairo_surface_status(patch.get()) != CAIRO_STATUS_SUCCESS) {
            return;
        }
        cairo_surface_flush(patch.get());
        const graphics::MutablePixelView target(
            cairo_image_surface_get_width(patch.get()), cairo_image_surface_get_height(patch.get()),
            static_cast<std::size_t>(cairo_image_surface_get_stride(patch.get())),
            cairo_image_surface_get_data(patch.get()), graphics::PixelOrder::bgraPremultiplied);
        graphics::drawScaled(
            *pixels.value(), target,
            graphics::RectD{left - patchLeft, top - patchTop, right - left, bottom - top},
            graphics::BlendMode::copy);
        cairo_surface_mark_dirty(patch.get());
        scaled_.keep(bitmap, placement, patch);
        paintPatch(patch.get(), patchLeft, patchTop, alpha);
    }

    void paintPatch(cairo_surface_t* patch, int left, int top, double alpha) {
        cairo_save(cairo_);
        cairo_identity_matrix(cairo_);
        cairo_set_source_surface(cairo_, patch, left, top);
        cairo_paint_with_alpha(cairo_, alpha);
        cairo_restore(cairo_);
    }
};

graphics::Result<Surface> drawTree(UIView* root, CGFloat scale,
                                   ViewRenderer::ScaledImages& scaled) {
    const CGSize size = root ? root->bounds().size : CGSizeZero;
    const long width = pixelLength(size.width, scale);
    const long height = pixelLength(size.height, scale);
    if (width > maxSide || height > maxSide) {
        return graphics::Failure{"the view tree is " + numberText(size.width) + " × " +
                                 numberText(size.height) + " points, over " +
                                 std::to_string(maxSide) + " pixels a side at scale " +
                                 numberText(scale)};
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                               static_cast<int>(height)));
    if (const cairo_status_t status = cairo_surface_status(surface.get());
        status != CAIRO_STATUS_SUCCESS) {
        return graphics::Failure{"cannot make an image of " + std::to_string(width) + " × " +
                                 std::to_string(height) +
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

// ---- PNG files ---------------------------------------------------------------------

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

graphics::Failure cannotWrite(const std::filesystem::path& file, const std::string& problem) {
    return graphics::Failure{"cannot write " + file.string() + ": " + problem};
}

} // namespace

ViewRenderer::ViewRenderer() : ViewRenderer(UIScreen::mainScreen()->scale()) {}

ViewRenderer::ViewRenderer(CGFloat scale)
    : scale_(scale), scaledImages_(std::make_unique<ScaledImages>()) {
    assert(std::isfinite(scale) && scale > 0 && "a scale is a positive number of pixels a point");
}

ViewRenderer::~ViewRenderer() = default;
ViewRenderer::ViewRenderer(ViewRenderer&&) noexcept = default;
ViewRenderer& ViewRenderer::operator=(ViewRenderer&&) noexcept = default;

graphics::Result<graphics::Bitmap> ViewRenderer::render(Borrowed<UIView> root) const {
    requireMainThread("rendering a view tree");
    graphics::Result<Surface> drawn = drawTree(root.get(), scale_, *scaledImages_);
    if (!drawn) {
        return graphics::Failure{drawn.error()};
    }
    cairo_surface_t* surface = drawn.value().get();
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::optional<graphics::Bitmap> bitmap = graphics::Bitmap::create(width, height);
    if (!bitmap) {
        return graphics::Failure{"not enough memory for an image of " + std::to_string(width) +
                                 " × " + std::to_string(height) + " pixels"};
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

graphics::Result<WrittenImage> ViewRenderer::writePng(Borrowed<UIView> root,
                                                      const std::filesystem::path& file,
                                                      PngCompression compression) const {
    requireMainThread("rendering a view tree");
    graphics::Result<Surface> drawn = drawTree(root.get(), scale_, *scaledImages_);
    if (!drawn) {
        return cannotWrite(file, drawn.error());
    }
    cairo_surface_t* surface = drawn.value().get();
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width == 0 || height == 0) {
        return cannotWrite(file, "the view tree has no pixels to write (its root is " +
                                     std::to_string(width) + " × " + std::to_string(height) +
                                     " pixels)");
    }

    std::string png;
    if (compression == PngCompression::fast) {
        const graphics::PixelView pixels(
            width, height, static_cast<std::size_t>(cairo_image_surface_get_stride(surface)),
            cairo_image_surface_get_data(surface), graphics::PixelOrder::bgraPremultiplied);
        if (auto problem = encodeFastPng(pixels, png)) {
            return cannotWrite(file, "encoding the PNG failed: " + *problem);
        }
    } else if (const cairo_status_t status =
                   cairo_surface_write_to_png_stream(surface, &appendToString, &png);
               status != CAIRO_STATUS_SUCCESS) {
        return cannotWrite(file, std::string("encoding the PNG failed: ") +
                                     cairo_status_to_string(status));
    }
    const lumin::foundation::AtomicWriteResult written = lumin::foundation::writeAtomically(
        file, png, {.otherTargets = lumin::foundation::OtherTargets::writeThrough});
    if (!written) {
        return graphics::Failure{written.message};
    }
    return WrittenImage{file, width, height};
}

} // namespace lumin::uikit
