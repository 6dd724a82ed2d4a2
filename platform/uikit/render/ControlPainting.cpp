#include "platform/uikit/render/ControlPainting.h"

#include "platform/uikit/render/ContentPainter.h"

#include <algorithm>
#include <cmath>

namespace lumin::uikit {
namespace {

// The system fills are a blue-grey of (120, 120, 128) at these alphas.
ColorComponents::Rgba fillGrey(double alpha) {
    return {120.0 / 255, 120.0 / 255, 128.0 / 255, alpha};
}

CGRect inflated(CGRect rect, CGFloat by, CGFloat down) {
    return CGRect{{rect.origin.x - by, rect.origin.y - by + down},
                  {rect.size.width + 2 * by, rect.size.height + 2 * by}};
}

} // namespace

ControlLayer::ControlLayer(cairo_t* cairo, double alpha)
    : cairo_(cairo), alpha_(alpha), grouped_(alpha < 1) {
    if (grouped_) {
        cairo_push_group(cairo_);
    }
}

ControlLayer::~ControlLayer() {
    if (grouped_) {
        cairo_pop_group_to_source(cairo_);
        cairo_paint_with_alpha(cairo_, alpha_);
    }
}

ColorComponents::Rgba secondaryFill(bool dark) {
    return fillGrey(dark ? 0.32 : 0.16);
}

ColorComponents::Rgba primaryFill(bool dark) {
    return fillGrey(dark ? 0.36 : 0.2);
}

void paintThumb(cairo_t* cairo, CGRect rect, const ColorComponents::Rgba& colour, double alpha) {
    // cairo does not blur: rings that widen and add up fake the soft shadow,
    // darkest under the thumb and fading out a few points around it.
    constexpr int rings = 8;
    constexpr CGFloat ringStep = 0.5;
    constexpr double ringAlpha = 0.016;
    constexpr CGFloat drop = 3;
    const ColorComponents::Rgba shadow{0, 0, 0, ringAlpha};
    for (int ring = rings; ring >= 1; --ring) {
        setSource(cairo, shadow, alpha);
        addCapsule(cairo, inflated(rect, ring * ringStep, drop));
        cairo_fill(cairo);
    }
    // The hairline that keeps a white thumb apart from a white page.
    setSource(cairo, ColorComponents::Rgba{0, 0, 0, 0.06}, alpha);
    addCapsule(cairo, inflated(rect, 0.5, 0));
    cairo_fill(cairo);

    setSource(cairo, colour, alpha);
    addCapsule(cairo, rect);
    cairo_fill(cairo);
}

} // namespace lumin::uikit
