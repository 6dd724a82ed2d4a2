#include "platform/uikit/ColorComponents.h"

#include <algorithm>
#include <cmath>

namespace lumin::uikit {

namespace {

constexpr double kSectorsPerTurn = 6.0;

// Brings a hue into [0, 1]: whole turns are dropped, so 1.0 and 0.0 are both red.
double wrappedHue(double hue) {
    if (!std::isfinite(hue)) {
        return 0.0;
    }
    // A tiny negative hue wraps to a value that rounds to 1.0; the sector limit in fromHsba
    // makes that the end of the last sector, which is red again.
    return hue - std::floor(hue);
}

} // namespace

ColorComponents ColorComponents::fromHsba(const Hsba& hsba) {
    const double brightness = hsba.brightness;
    const double saturation = hsba.saturation;
    if (saturation == 0.0) {
        return fromRgba({brightness, brightness, brightness, hsba.alpha});
    }

    const double sectorPosition = wrappedHue(hsba.hue) * kSectorsPerTurn;
    // A wrapped hue of 1.0 lands at the end of the last sector: red, as at the start of the first.
    const int sector = std::min(static_cast<int>(sectorPosition), 5);
    const double fraction = sectorPosition - static_cast<double>(sector);

    const double lowest = brightness * (1.0 - saturation);
    const double falling = brightness * (1.0 - saturation * fraction);
    const double rising = brightness * (1.0 - saturation * (1.0 - fraction));

    switch (sector) {
    case 0:
        return fromRgba({brightness, rising, lowest, hsba.alpha});
    case 1:
        return fromRgba({falling, brightness, lowest, hsba.alpha});
    case 2:
        return fromRgba({lowest, brightness, rising, hsba.alpha});
    case 3:
        return fromRgba({lowest, falling, brightness, hsba.alpha});
    case 4:
        return fromRgba({rising, lowest, brightness, hsba.alpha});
    default:
        return fromRgba({brightness, lowest, falling, hsba.alpha});
    }
}

std::optional<ColorComponents::Hsba> ColorComponents::hsba() const {
    if (!rgba_) {
        return std::nullopt;
    }
    const auto [red, green, blue, alpha] = *rgba_;
    const double largest = std::max({red, green, blue});
    const double smallest = std::min({red, green, blue});
    const double span = largest - smallest;

    const double saturation = largest > 0.0 ? span / largest : 0.0;
    if (span == 0.0) {
        return Hsba{0.0, saturation, largest, alpha};
    }

    double sectorPosition = 0.0;
    if (red == largest) {
        sectorPosition = (green - blue) / span;
        if (sectorPosition < 0.0) {
            sectorPosition += kSectorsPerTurn;
        }
    } else if (green == largest) {
        sectorPosition = 2.0 + (blue - red) / span;
    } else {
        sectorPosition = 4.0 + (red - green) / span;
    }
    const double hue = sectorPosition / kSectorsPerTurn;
    return Hsba{hue < 1.0 ? hue : 0.0, saturation, largest, alpha};
}

std::optional<ColorComponents::Grey> ColorComponents::grey() const {
    if (!rgba_) {
        return std::nullopt;
    }
    const auto [red, green, blue, alpha] = *rgba_;
    if (red == green && green == blue) {
        return Grey{red, alpha};
    }
    return Grey{(red * 0.299 + green * 0.587) + blue * 0.114, alpha};
}

} // namespace lumin::uikit
