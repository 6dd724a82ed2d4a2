// clang-format off: a file's own header comes first, and the "+" in its name
// hides it from the formatter's rule for that.
#include "platform/uikit/UISlider.h"
// clang-format on

#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/ControlPainting.h"

#include <cairo.h>

// How a slider is drawn: its track in two colours, split at the thumb.

namespace {

using namespace lumin::uikit;

constexpr CGFloat trackHeight = 4;

// One side of the track, clipped to the part between `from` and `to`.
void paintTrackPart(cairo_t* cairo, CGRect track, CGFloat from, CGFloat to,
                    const ColorComponents::Rgba& colour, double alpha) {
    if (!(to > from)) {
        return;
    }
    cairo_save(cairo);
    cairo_rectangle(cairo, from, track.origin.y, to - from, track.size.height);
    cairo_clip(cairo);
    setSource(cairo, colour, alpha);
    addCapsule(cairo, track);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void paintSlider(const UIView& drawn, const PaintCanvas& canvas) {
    const auto* slider = dynamic_cast<const UISlider*>(&drawn);
    const CGSize size = canvas.size;
    if (!slider || !(size.width > 0 && size.height > 0)) {
        return;
    }
    const ControlLayer layer(canvas.cairo,
                             canvas.alpha * (slider->isEnabled() ? 1.0 : disabledControlAlpha));
    const double alpha = layer.partAlpha();
    const bool dark = slider->traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
    const CGFloat centreX = slider->thumbCentreX();
    const CGFloat middleY = size.height / 2;

    const CGRect track{{0, middleY - trackHeight / 2}, {size.width, trackHeight}};
    if (const auto minimum = rgbaOf(slider->currentMinimumTrackTintColor())) {
        paintTrackPart(canvas.cairo, track, 0, centreX, *minimum, alpha);
    }
    const Ref<UIColor> maximumTint = slider->maximumTrackTintColor();
    if (const auto maximum = maximumTint ? rgbaOf(maximumTint) : primaryFill(dark)) {
        paintTrackPart(canvas.cairo, track, centreX, size.width, *maximum, alpha);
    }

    if (const auto thumb = rgbaOf(slider->currentThumbTintColor())) {
        constexpr CGFloat radius = UISlider::thumbDiameter / 2;
        paintThumb(canvas.cairo,
                   CGRect{{centreX - radius, middleY - radius},
                          {UISlider::thumbDiameter, UISlider::thumbDiameter}},
                   *thumb, alpha);
    }
}

} // namespace

LUMIN_REGISTER_PAINTER(UISlider, &paintSlider)
