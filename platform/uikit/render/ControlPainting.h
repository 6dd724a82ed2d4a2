#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/uikit/ColorComponents.h"
#include "platform/uikit/render/RoundedPaths.h"

#include <cairo.h>

namespace lumin::uikit {

// What the switch and the slider draw alike, as the phone has drawn its
// controls since iOS 13.

// The share of its alpha a disabled control is drawn with.
inline constexpr double disabledControlAlpha = 0.5;

// The system's translucent grey fills, which show what is behind them
// lighter or darker: the lighter for a switch that is off, the stronger for
// the right of a slider's track.
ColorComponents::Rgba secondaryFill(bool dark);
ColorComponents::Rgba primaryFill(bool dark);

// Draws a control's parts at full strength into a layer of their own and
// lays that down at the control's alpha when it goes, so that translucent
// parts do not show through each other (a faded thumb hides the track).
class ControlLayer {
public:
    ControlLayer(cairo_t* cairo, double alpha);
    ~ControlLayer();
    ControlLayer(const ControlLayer&) = delete;
    ControlLayer& operator=(const ControlLayer&) = delete;

    // The alpha to draw the parts with.
    double partAlpha() const { return grouped_ ? 1.0 : alpha_; }

private:
    cairo_t* cairo_;
    double alpha_;
    bool grouped_;
};

// A thumb in the rectangle (round when square, a capsule when stretched) in
// the colour, over a soft shadow that falls a little below it.
void paintThumb(cairo_t* cairo, CGRect rect, const ColorComponents::Rgba& colour, double alpha);

} // namespace lumin::uikit
