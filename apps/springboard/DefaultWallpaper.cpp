#include "apps/springboard/DefaultWallpaper.h"

#include "platform/graphics/Bitmap.h"
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumin::apps {
namespace {

struct Stop {
    double at; // 0 at the top, 1 at the bottom
    double red, green, blue;
};

// Deep blue at the top, through indigo, to purple at the bottom.
constexpr Stop stops[] = {
    {0.0, 18, 32, 94},
    {0.5, 52, 36, 128},
    {1.0, 104, 44, 140},
};

std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

Ref<UIImage> defaultWallpaper(CGSize size, CGFloat scale) {
    const int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    std::optional<graphics::Bitmap> bitmap =
        graphics::Bitmap::create(width, height, graphics::ColourModel::rgb, false);
    if (!bitmap) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        const double at = height > 1 ? static_cast<double>(y) / (height - 1) : 0;
        const auto upper = std::find_if(std::begin(stops) + 1, std::end(stops) - 1,
                                        [&](const Stop& stop) { return at <= stop.at; });
        const Stop& a = *(upper - 1);
        const Stop& b = *upper;
        const double t = std::clamp((at - a.at) / (b.at - a.at), 0.0, 1.0);
        const std::uint8_t pixel[4] = {channel(a.red + (b.red - a.red) * t),
                                       channel(a.green + (b.green - a.green) * t),
                                       channel(a.blue + (b.blue - a.blue) * t), 255};
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            std::copy(std::begin(pixel), std::end(pixel), row + 4 * x);
        }
    }
    return UIImage::fromBitmap(std::move(*bitmap), scale);
}

} // namespace lumin::apps
