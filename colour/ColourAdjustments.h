#pragma once

#include "platform/uikit/ColorComponents.h"

#include <optional>
#include <variant>

namespace lumin::colour {

// A readable foreground for a background: the platform's blackColor or whiteColor.
enum class ForegroundColour { Black, White };

// BT.601 luma of a background on the 0..255 scale, as the double expression
// ((r × 255) × 0.299 + (g × 255) × 0.587) + (b × 255) × 0.114 in exactly that order, each
// operation rounded to nearest. The grey 125 ÷ 255 evaluates to exactly 125.
double backgroundLuma(const uikit::ColorComponents::Rgba& background);

// Black on backgrounds whose luma is above 125 (strictly), white otherwise. Alpha plays no part.
ForegroundColour foregroundForBackground(const uikit::ColorComponents::Rgba& background);

// A brightness or grey level moved by an amount around 1.0 (1.2 adds 0.2, 0.8 takes 0.2 away):
// (amount − 1.0) + level in that order, limited to at most 1.0 and then to at least 0.0.
double adjustedLevel(double level, double amount);

// What a brightness change asks the platform to make: a colour from HSB components
// (colorWithHue:saturation:brightness:alpha:) or from a grey level (colorWithWhite:alpha:).
using BrightnessChange = std::variant<uikit::ColorComponents::Hsba, uikit::ColorComponents::Grey>;

// The colour's HSB form with its brightness adjusted and hue, saturation and alpha as read; if
// it has no HSB form, its grey form with the white adjusted; absent when it has neither (a
// pattern-like colour). Every colour with RGB components has an HSB form here; the grey step
// keeps the platform's order for a colour that could answer only as a grey.
std::optional<BrightnessChange> changedBrightness(const uikit::ColorComponents& colour,
                                                  double amount);

// The colour that a brightness change describes, made the way the platform makes it.
uikit::ColorComponents colourOf(const BrightnessChange& change);

} // namespace lumin::colour
