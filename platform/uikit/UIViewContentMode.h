#pragma once

#include "platform/graphics/CGGeometry.h"

// How a view places content of its own size (an image view's image) in its
// bounds, an NSInteger on the phone. Only the modes this platform draws are
// carried; the values are the platform's.
using UIViewContentMode = long;
inline constexpr UIViewContentMode UIViewContentModeScaleToFill = 0;
inline constexpr UIViewContentMode UIViewContentModeScaleAspectFit = 1;
inline constexpr UIViewContentMode UIViewContentModeScaleAspectFill = 2;
inline constexpr UIViewContentMode UIViewContentModeCenter = 4;

namespace lumin::uikit {

// Where content of `contentSize` points goes in `bounds`:
// - scale to fill: the bounds, whatever the content's proportions;
// - aspect fit: scaled by the one factor that makes it fit, centred;
// - aspect fill: scaled by the one factor that makes it cover, centred (it
//   may reach outside the bounds);
// - centre: at its own size, centred.
// Content with no area, or bounds with none under an aspect mode, places
// nothing (an empty rectangle at the bounds' centre). A mode that is not one
// of these is a programming error.
CGRect placeContent(UIViewContentMode mode, CGRect bounds, CGSize contentSize);

} // namespace lumin::uikit
