/*
 * Picks black or white text for a background from its luma, and moves a colour's brightness, or
 * failing that its grey level, by an amount kept within 0..1. changedBrightness returns which
 * platform constructor to use and its adjusted components, and colourOf turns that back into a
 * colour.
 */
#include "colour/ColourAdjustments.h"

#include <algorithm>

namespace lumin::colour {

double backgroundLuma(const uikit::ColorComponents::Rgba& background) {
    return ((background.red * 255.0) * 0.299 + (background.green * 255.0) * 0.587) +
           (background.blue * 255.0) * 0.114;
}

ForegroundColour foregroundForBackground(const uikit::ColorComponents::Rgba& background) {
    return backgroundLuma(background) > 125.0 ? ForegroundColour::Black : ForegroundColour::White;
}

double adjustedLevel(double level, double amount) {
    // Level 0.9 with amount 1.2 gives about 1.1, limited to 1.0; level 0.1 with amount 0.8 gives
    // about −0.1, raised to 0.0.
    return std::max(std::min((amount - 1.0) + level, 1.0), 0.0);
}

std::optional<BrightnessChange> changedBrightness(const uikit::ColorComponents& colour,
                                                  double amount) {
    // HSB comes first: the grey form is tried only when there is no HSB form.
    if (auto hsba = colour.hsba()) {
        hsba->brightness = adjustedLevel(hsba->brightness, amount);
        return BrightnessChange{*hsba};
    }
    if (auto grey = colour.grey()) {
        grey->white = adjustedLevel(grey->white, amount);
        return BrightnessChange{*grey};
    }
    return std::nullopt;
}

uikit::ColorComponents colourOf(const BrightnessChange& change) {
    if (const auto* hsba = std::get_if<uikit::ColorComponents::Hsba>(&change)) {
        return uikit::ColorComponents::fromHsba(*hsba);
    }
    // The variant has only two alternatives, so anything that is not HSB is the grey form.
    return uikit::ColorComponents::fromGrey(std::get<uikit::ColorComponents::Grey>(change));
}

} // namespace lumin::colour
