/*
 * Maps the caller's method value to a reduction, sums the run's pixels that way, and wraps the
 * truncated means either as the clear result or as components with the alpha.
 */
#include "colour/DominantColour.h"

#include <cassert>

namespace lumin::colour {

const uikit::ColorComponents& DominantColour::components() const {
    assert(components_.has_value() && "a clear result has no components; check isClear first");
    return *components_;
}

DominantColour fullMeanColour(const ChannelMeans& means, float alpha) {
    // A run with no pixels also lands here, since ChannelMeans::of gives 0 means for a count of 0.
    // An all-black run is clear too.
    if (means.red == 0 && means.green == 0 && means.blue == 0) {
        return DominantColour::clear();
    }
    return DominantColour::of(componentsFromMeans(means, alpha));
}

DominantColour dominantColourOfPixels(const std::uint8_t* rgba, std::size_t pixelCount, float alpha,
                                      std::uint64_t methodValue) {
    switch (dominantColourMethod(methodValue)) {
    case DominantColourMethod::FullMean:
        return fullMeanColour(ChannelMeans::of(sumAllPixels(rgba, pixelCount)), alpha);
    case DominantColourMethod::MidToneMean:
        // No sampled pixel gives means of 0, which is already black with the alpha.
        return DominantColour::of(
            componentsFromMeans(ChannelMeans::of(sumMidTonePixels(rgba, pixelCount)), alpha));
    }
    // Reached only for a value outside the enum; without asserts the result is then clear.
    assert(false && "every method is handled above");
    return DominantColour::clear();
}

} // namespace lumin::colour
