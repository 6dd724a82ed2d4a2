#pragma once

#include <optional>

namespace lumin::uikit {

// The plain value behind a UIColor: red, green, blue and alpha as doubles, read back in the
// platform's three forms (RGB, HSB, grey), or a pattern-like colour that has none of them.
//
// A colour made from HSB or from a grey level is stored as RGB, as the platform's device
// colours are, so reading a form back goes through the conversions below; their rounding is
// stated with each. Components are taken as given (no clamping): the platform's extended
// range allows values outside 0..1, and every caller in this system passes values in 0..1.
class ColorComponents {
public:
    struct Rgba {
        double red = 0.0;
        double green = 0.0;
        double blue = 0.0;
        double alpha = 0.0;
        friend bool operator==(const Rgba&, const Rgba&) = default;
    };

    // The platform's HSV model: hue as a fraction of a turn in [0, 1), red at 0.
    struct Hsba {
        double hue = 0.0;
        double saturation = 0.0;
        double brightness = 0.0;
        double alpha = 0.0;
        friend bool operator==(const Hsba&, const Hsba&) = default;
    };

    struct Grey {
        double white = 0.0;
        double alpha = 0.0;
        friend bool operator==(const Grey&, const Grey&) = default;
    };

    // colorWithRed:green:blue:alpha:. Stored exactly as given.
    static constexpr ColorComponents fromRgba(const Rgba& rgba) { return ColorComponents(rgba); }

    // colorWithHue:saturation:brightness:alpha:. Whole turns of the hue are dropped first (1.0
    // and −1.0 are red again; a non-finite hue counts as 0). Saturation 0 stores the grey (b, b, b)
    // exactly. Otherwise the hue selects one of six sectors, f is its fraction within the sector,
    // and the three components are b, b × (1 − s), b × (1 − s × f) or b × (1 − s × (1 − f)), each
    // operation rounded to nearest. The largest component is b itself, so the brightness reads
    // back exactly.
    static ColorComponents fromHsba(const Hsba& hsba);

    // colorWithWhite:alpha:. Stored exactly as the grey (w, w, w).
    static constexpr ColorComponents fromGrey(const Grey& grey) {
        return ColorComponents(Rgba{grey.white, grey.white, grey.white, grey.alpha});
    }

    // A colour that paints with an image (colorWithPatternImage:): it answers no to every
    // conversion.
    static constexpr ColorComponents patternLike() { return ColorComponents(); }

    constexpr bool isPatternLike() const { return !rgba_.has_value(); }

    // getRed:green:blue:alpha:. Exact: the stored values.
    constexpr std::optional<Rgba> rgba() const { return rgba_; }

    // getHue:saturation:brightness:alpha:. Brightness is the largest of red, green and blue,
    // exactly. Saturation is (largest − smallest) ÷ largest, each operation rounded to nearest,
    // and 0 when the largest is 0. Hue is 0 for greys (largest equal to smallest); otherwise
    // (sector offset + difference ÷ span) ÷ 6, each operation rounded to nearest, and a result
    // that rounds up to 1.0 is read as 0. Alpha is exact. So a colour made from HSB reads back
    // its brightness and alpha exactly, and its hue and saturation within a few units in the
    // last place (exactly when the arithmetic is exact, e.g. for the primaries and secondaries
    // at full saturation and for dyadic fractions).
    std::optional<Hsba> hsba() const;

    // getWhite:alpha:. A grey (red = green = blue) answers that level exactly. Any other RGB
    // colour answers its BT.601 luma (red × 0.299 + green × 0.587) + blue × 0.114, each
    // operation rounded to nearest, like the phone, which answers a luminance-like grey. Alpha
    // is exact.
    std::optional<Grey> grey() const;

    friend bool operator==(const ColorComponents&, const ColorComponents&) = default;

private:
    constexpr ColorComponents() = default;
    constexpr explicit ColorComponents(const Rgba& rgba) : rgba_(rgba) {}

    std::optional<Rgba> rgba_; // absent for a pattern-like colour
};

} // namespace lumin::uikit
