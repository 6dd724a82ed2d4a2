#pragma once

namespace lumin::graphics {

// A size in whole pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

} // namespace lumin::graphics
