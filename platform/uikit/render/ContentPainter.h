#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/ColorComponents.h"

#include <cairo.h>
#include <optional>

class UIColor;
class UIView;

namespace lumin::uikit {

class ScaledImageCache;

// Where a view's own content is drawn: a cairo context whose user space is
// the view's bounds in points (the device is in pixels), already clipped
// when the view clips, the alpha the view is drawn with (its own times its
// ancestors'), and the renderer's cache of large resampled images.
struct PaintCanvas {
    cairo_t* cairo;
    int deviceWidth;
    int deviceHeight;
    CGSize size;
    double alpha;
    ScaledImageCache& scaledImages;
};

// Draws what a class of view shows of its own, between its background and
// its subviews (a label's text, an image view's image). Each drawn class
// registers its painter beside itself; a view is painted by the painter of
// its class or, failing that, of its nearest superclass that has one.
using ContentPainter = void (*)(const UIView& view, const PaintCanvas& canvas);

// Registered once per class, when the library that draws it loads.
void setContentPainter(Class cls, ContentPainter painter);
// None when no class of the chain draws content of its own.
ContentPainter contentPainterFor(Class cls);

// What painters share: a colour's components (none for none or a
// pattern-like colour), and a colour set as cairo's source at an alpha.
std::optional<ColorComponents::Rgba> rgbaOf(const Ref<UIColor>& color);
void setSource(cairo_t* cairo, const ColorComponents::Rgba& colour, double alpha);

} // namespace lumin::uikit

// Beside a drawn class: its painter, registered as the library loads.
#define LUMIN_REGISTER_PAINTER(Type, painter)                                                      \
    namespace {                                                                                    \
    [[maybe_unused]] const bool painterOf##Type =                                                  \
        (lumin::uikit::setContentPainter(Type::staticClass(), painter), true);                     \
    }
