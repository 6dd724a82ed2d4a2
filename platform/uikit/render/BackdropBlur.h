#pragma once

#include "platform/graphics/CGGeometry.h"

#include <cairo.h>

namespace lumin::uikit {

// A box blur: the mean of the values up to `reach` pixels either side, with
// the two just beyond weighing `fringe` (0 to 1) each, so that its variance
// can be any number, not only that of a whole width.
struct Box {
    int reach = 0;
    double fringe = 0;

    // The variance of the weights around the centre, in pixels squared.
    double variance() const;
};

// How many box blurs in succession stand for a Gaussian.
inline constexpr int boxBlurPasses = 3;

// The box which, applied `boxBlurPasses` times, blurs as a Gaussian of the standard
// deviation (in pixels) does: the same variance, and a shape close to it.
// None (reach 0, no fringe) for a deviation that is not positive and finite.
Box boxForGaussian(double deviation);

// Fills the context's current path (in user space; the path is used up) with
// what has been drawn so far under `area` blurred as a Gaussian of
// `deviation` points would blur it, with `alpha`. The path lies inside the
// area. Pixels beyond the picture's edges count as its
// edge pixels, so an area at the edge is not darkened by emptiness outside.
//
// The blur is a succession of `boxBlurPasses` box blurs. A wide one is done
// on a smaller copy of the area and its surroundings (one pixel for each
// square of the picture, small enough that the blur still spans four of
// them; each square read in at most four rows and four columns of it) and
// drawn back with bilinear filtering: what a blur that wide leaves has no
// detail a smaller copy loses, and it costs a few reads of the picture a
// pixel however wide it is.
//
// Nothing is painted unless the context draws into an image surface and the
// deviation is positive and finite.
void paintBlurredBackdrop(cairo_t* cairo, CGRect area, double deviation, double alpha);

} // namespace lumin::uikit
