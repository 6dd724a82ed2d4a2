// clang-format off: a file's own header comes first, and the "+" in its name
// hides it from the formatter's rule for that.
#include "platform/uikit/UISwitch.h"
// clang-format on

#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/ControlPainting.h"

#include <cairo.h>

// How a switch is drawn: its track, and its thumb at the end that says
// whether it is on.

namespace {

using namespace lumin::uikit;

// The thumb sits this far inside the track.
constexpr CGFloat thumbInset = 2;
// How much longer a held thumb grows, towards the middle.
constexpr CGFloat heldStretch = 7;

void paintSwitch(const UIView& drawn, const PaintCanvas& canvas) {
    const auto* control = dynamic_cast<const UISwitch*>(&drawn);
    const CGSize size = canvas.size;
    if (!control || !(size.width > 0 && size.height > 0)) {
        return;
    }
    const ControlLayer layer(canvas.cairo,
                             canvas.alpha * (control->isEnabled() ? 1.0 : disabledControlAlpha));
    const double alpha = layer.partAlpha();
    const bool dark = control->traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
    const bool on = control->isOn();

    const auto track = on ? rgbaOf(control->currentOnTintColor()) : secondaryFill(dark);
    if (track) {
        setSource(canvas.cairo, *track, alpha);
        addCapsule(canvas.cairo, CGRect{CGPointZero, size});
        cairo_fill(canvas.cairo);
    }

    const auto thumb = rgbaOf(control->currentThumbTintColor());
    const CGFloat diameter = size.height - 2 * thumbInset;
    if (!thumb || !(diameter > 0)) {
        return;
    }
    const CGFloat length = diameter + (control->isHighlighted() ? heldStretch : 0);
    const CGFloat left = on ? size.width - thumbInset - length : thumbInset;
    paintThumb(canvas.cairo, CGRect{{left, thumbInset}, {length, diameter}}, *thumb, alpha);
}

} // namespace

LUMIN_REGISTER_PAINTER(UISwitch, &paintSwitch)
