#pragma once

#include "platform/graphics/CGGeometry.h"

#include <cairo.h>

namespace lumin::uikit {

// The rounded shapes the painters draw, added to the context's path as a
// closed sub-path of their own.

// A rectangle with corners of the radius, no larger than half its shorter
// side; square corners for a radius of zero or less.
void addRoundedRect(cairo_t* cairo, CGRect rect, CGFloat radius);

// A rectangle with fully rounded ends; nothing for an empty one.
void addCapsule(cairo_t* cairo, CGRect rect);

} // namespace lumin::uikit
