#pragma once

namespace lumin::tweak {

// How the media item's tint is taken from the artwork's average colour.
struct MediaItemTint {
    float alpha;   // handed to the average
    bool brighten; // then made brighter by 0.2 (light style only)

    bool operator==(const MediaItemTint&) const = default;
};

// Dark style: (colorAlpha ÷ 10) × 0.75, both in single precision. Any other
// style: (colorAlpha ÷ 10, single) × 0.9 in double precision rounded to
// single, and the colour is brightened afterwards.
MediaItemTint mediaItemTint(long interfaceStyle, float colorAlpha);

} // namespace lumin::tweak
