#pragma once

#include "colour/ChannelMeans.h"
#include "platform/uikit/ColorComponents.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lumin::colour {

// The two ways of reducing an image's pixels to one colour, chosen by the caller's method value.
enum class DominantColourMethod {
    FullMean,    // every pixel; clear when all three means are 0
    MidToneMean, // every third pixel, mid-tones only; black with the alpha when none qualifies
};

// Method value 2 is the full mean; every other value (1 is the short form's) the mid-tone mean.
constexpr DominantColourMethod dominantColourMethod(std::uint64_t methodValue) {
    return methodValue == 2 ? DominantColourMethod::FullMean : DominantColourMethod::MidToneMean;
}

// The outcome of a reduction: the platform's clear colour, or components to make a colour with
// colorWithRed:green:blue:alpha:.
class DominantColour {
public:
    static constexpr DominantColour clear() { return DominantColour(std::nullopt); }
    static constexpr DominantColour of(const uikit::ColorComponents& components) {
        return DominantColour(components);
    }

    constexpr bool isClear() const { return !components_.has_value(); }

    // Only for a result that is not clear.
    const uikit::ColorComponents& components() const;

    friend bool operator==(const DominantColour&, const DominantColour&) = default;

private:
    constexpr explicit DominantColour(std::optional<uikit::ColorComponents> components)
        : components_(components) {}

    std::optional<uikit::ColorComponents> components_;
};

// The full mean's colour: clear when the red, green and blue means are all 0 (the alpha is then
// ignored), otherwise the colour of the means with the alpha.
DominantColour fullMeanColour(const ChannelMeans& means, float alpha);

// The whole reduction of a flat run of RGBA pixels (see ChannelMeans.h for the buffer
// contract). When nothing could be read (no image, no bitmap), pass a pixel count of 0: the
// full mean then gives clear and the mid-tone mean black with the alpha.
DominantColour dominantColourOfPixels(const std::uint8_t* rgba, std::size_t pixelCount, float alpha,
                                      std::uint64_t methodValue);

} // namespace lumin::colour
