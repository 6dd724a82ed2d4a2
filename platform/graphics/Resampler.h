#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/PixelView.h"
#include "platform/graphics/RectD.h"

namespace lumin::graphics {

// Draws the whole source scaled into `destination` (in pixels of `target`,
// origin top-left; fractional, and partly or wholly outside `target`, are both
// fine: what falls outside is clipped).
//
// Filter: area averaging. A target pixel receives the mean of the source
// pixels under it, each weighted by the area it covers, in premultiplied
// space; where the rectangle covers a target pixel only partly, the covered
// fraction acts as an extra opacity (anti-aliased edges). With P the drawn
// premultiplied colour, c the covered fraction and D the target pixel:
//   copy:       result = c·P + (1 − c)·D   (c = 1 inside the rectangle: P replaces D)
//   sourceOver: result = c·P + (1 − c·Pα)·D
// Each channel is then rounded to nearest, halves up (127.5 becomes 128),
// also where inexact weights such as thirds leave an exact half a few ulps
// short.
// A uniform source is reproduced exactly at every scale.
//
// Works in time linear in the source and target pixels it touches and in
// memory proportional to the target's width. Source and target must not
// overlap. An empty source or rectangle, or a non-finite one, draws nothing.
void drawScaled(PixelView source, MutablePixelView target, RectD destination, BlendMode mode);

void drawScaled(const Bitmap& source, MutablePixelView target, RectD destination, BlendMode mode);

} // namespace lumin::graphics
