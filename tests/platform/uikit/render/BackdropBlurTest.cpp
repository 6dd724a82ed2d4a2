// A material's blur, checked against a blur worked out here: a sampled
// Gaussian over a wallpaper of stripes and a band, whose every pixel the
// test knows, with the material's fill and the tint composited over it.

#include "platform/uikit/render/BackdropBlur.h"

#include "RenderTesting.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/ColorComponents.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;
using lumin::render_test::rgba;
using lumin::render_test::viewWith;
using lumin::uikit::Box;
using lumin::uikit::boxForGaussian;
using Rgba = lumin::uikit::ColorComponents::Rgba;

namespace {

// ---- the wallpaper --------------------------------------------------------------------------

constexpr CGFloat wallWidth = 60;
constexpr CGFloat wallHeight = 80;
constexpr CGFloat stripeWidth = 6;
constexpr CGFloat bandTop = 30;
constexpr CGFloat bandHeight = 12;
// Whole channel values, which the renderer keeps exactly.
constexpr Rgba byteColour(int red, int green, int blue) {
    return Rgba{red / 255.0, green / 255.0, blue / 255.0, 1};
}
const std::array<Rgba, 3> stripeColours{byteColour(230, 51, 26), byteColour(26, 77, 204),
                                        byteColour(242, 230, 77)};
const Rgba bandColour = byteColour(13, 13, 13);

// The wallpaper's colour at a point (whole points, so pixels never straddle
// two colours at a whole scale).
Rgba wallpaperAt(CGFloat x, CGFloat y) {
    if (y >= bandTop && y < bandTop + bandHeight) {
        return bandColour;
    }
    return stripeColours[static_cast<std::size_t>(x / stripeWidth) % stripeColours.size()];
}

Ref<UIColor> colourOf(const Rgba& c) {
    return rgba(c.red, c.green, c.blue, c.alpha);
}

Ref<UIView> wallpaper() {
    const auto root = viewWith(CGRectMake(0, 0, wallWidth, wallHeight));
    for (int stripe = 0; stripe * stripeWidth < wallWidth; ++stripe) {
        root->addSubview(viewWith(CGRectMake(stripe * stripeWidth, 0, stripeWidth, wallHeight),
                                  colourOf(wallpaperAt(stripe * stripeWidth, 0))));
    }
    root->addSubview(viewWith(CGRectMake(0, bandTop, wallWidth, bandHeight), colourOf(bandColour)));
    return root;
}

// ---- the blur worked out here ---------------------------------------------------------------

// Channel values 0–255 a pixel, red, green, blue.
using Picture = std::vector<std::array<double, 3>>;

// A Gaussian of the deviation (pixels) along one axis, the picture's edge
// pixels standing in beyond it.
Picture gaussian(const Picture& picture, int width, int height, double deviation, bool across) {
    const int reach = static_cast<int>(std::ceil(4 * deviation));
    std::vector<double> weights;
    double total = 0;
    for (int k = -reach; k <= reach; ++k) {
        weights.push_back(std::exp(-k * k / (2 * deviation * deviation)));
        total += weights.back();
    }
    Picture out(picture.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::array<double, 3> sum{};
            for (int k = -reach; k <= reach; ++k) {
                const int sx = across ? std::clamp(x + k, 0, width - 1) : x;
                const int sy = across ? y : std::clamp(y + k, 0, height - 1);
                const auto& from = picture[static_cast<std::size_t>(sy * width + sx)];
                for (int c = 0; c < 3; ++c) {
                    sum[static_cast<std::size_t>(c)] +=
                        from[static_cast<std::size_t>(c)] *
                        weights[static_cast<std::size_t>(k + reach)];
                }
            }
            for (double& value : sum) {
                value /= total;
            }
            out[static_cast<std::size_t>(y * width + x)] = sum;
        }
    }
    return out;
}

// `top` at `alpha` times its own over `below`.
std::array<double, 3> over(const std::optional<Rgba>& top, std::array<double, 3> below,
                           double alpha = 1) {
    if (!top) {
        return below;
    }
    const double a = top->alpha * alpha;
    return {255 * top->red * a + below[0] * (1 - a), 255 * top->green * a + below[1] * (1 - a),
            255 * top->blue * a + below[2] * (1 - a)};
}

// ---- the cases ------------------------------------------------------------------------------

struct BlurCase {
    const char* name;
    double scale;
    CGRect frame;
    CGFloat radius; // points
    CGFloat cornerRadius;
    std::optional<Rgba> backdrop;
    std::optional<Rgba> tint;
    int tolerance;    // levels
    double alpha = 1; // the material view's
};

const Rgba lightMaterial{0.96, 0.96, 0.97, 0.72};
const Rgba darkMaterial{0.11, 0.11, 0.12, 0.72};
const Rgba tint{0.2, 0.55, 0.9, 0.45};

// Three boxes on a smaller copy, drawn back bilinearly, are not quite a
// Gaussian: across these stripes (a contrast of 204 levels) the blur alone
// differs from one by up to 7 levels; under the material's fill and a tint,
// which let through a fraction of it, by 2.
const BlurCase blurCases[] = {
    // One pixel a point: blurred in place.
    {"blur alone, at one pixel a point", 1, CGRectMake(8, 20, 44, 40), 6, 6, {}, {}, 7},
    {"light material and a tint", 1, CGRectMake(8, 20, 44, 40), 6, 6, lightMaterial, tint, 2},
    // Wide blurs go through a smaller copy of the picture.
    {"blur alone, wide, at two pixels a point", 2, CGRectMake(8, 20, 44, 40), 10, 8, {}, {}, 7},
    {"dark material, wide, at three pixels a point", 3, CGRectMake(6, 18, 48, 44), 12, 13,
     darkMaterial, tint, 2},
    // At the picture's edges the blur spreads the edge pixels, so that the
    // platter's edge is not darkened by what is not there.
    {"reaching the picture's edges", 2, CGRectMake(0, 0, 60, 36), 10, 0, {}, {}, 7},
    {"light material at the picture's edges", 3, CGRectMake(0, 44, 60, 36), 30, 13, lightMaterial,
     tint, 2},
    // A material fading in or out.
    {"half transparent", 2, CGRectMake(8, 20, 44, 40), 10, 8, lightMaterial, tint, 2, 0.5},
};

class MaterialBlur : public testing::TestWithParam<BlurCase> {};

TEST_P(MaterialBlur, IsTheBlurredWallpaperUnderTheMaterialAndTheTint) {
    const BlurCase& c = GetParam();
    const auto root = wallpaper();
    const auto material = viewWith(c.frame, c.tint ? colourOf(*c.tint) : nullptr);
    material->layer()->setBackdropColor(c.backdrop);
    material->layer()->setBackdropBlurRadius(c.radius);
    material->layer()->setCornerRadius(c.cornerRadius);
    material->setAlpha(c.alpha);
    root->addSubview(material);
    const lumin::graphics::Bitmap bitmap = rendered(root, c.scale);

    const int width = static_cast<int>(wallWidth * c.scale);
    const int height = static_cast<int>(wallHeight * c.scale);
    ASSERT_EQ(bitmap.width(), width);
    Picture picture(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba colour = wallpaperAt(x / c.scale, y / c.scale);
            picture[static_cast<std::size_t>(y * width + x)] = {std::round(255 * colour.red),
                                                                std::round(255 * colour.green),
                                                                std::round(255 * colour.blue)};
        }
    }
    const double deviation = c.radius * c.scale;
    const Picture blurred = gaussian(gaussian(picture, width, height, deviation, true), width,
                                     height, deviation, false);

    // Every pixel the rounded shape covers whole: the edges' pixels too.
    const int left = static_cast<int>(c.frame.origin.x * c.scale);
    const int top = static_cast<int>(c.frame.origin.y * c.scale);
    const int right = left + static_cast<int>(c.frame.size.width * c.scale);
    const int bottom = top + static_cast<int>(c.frame.size.height * c.scale);
    const int corner = static_cast<int>(std::ceil(c.cornerRadius * c.scale));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const bool inCorner = (x < left + corner || x >= right - corner) &&
                                  (y < top + corner || y >= bottom - corner);
            if (inCorner) {
                continue;
            }
            const auto index = static_cast<std::size_t>(y * width + x);
            // A translucent material shows its blur at its alpha too, over
            // the picture as it was.
            const Rgba blur{blurred[index][0] / 255, blurred[index][1] / 255,
                            blurred[index][2] / 255, 1};
            const auto expected = over(
                c.tint, over(c.backdrop, over(blur, picture[index], c.alpha), c.alpha), c.alpha);
            const Pixel got = pixelAt(bitmap, x, y);
            const int gotChannels[3] = {got.red, got.green, got.blue};
            for (int channel = 0; channel < 3; ++channel) {
                const int off = std::abs(
                    gotChannels[channel] -
                    static_cast<int>(std::lround(expected[static_cast<std::size_t>(channel)])));
                ASSERT_LE(off, c.tolerance)
                    << "pixel (" << x << ", " << y << ") channel " << channel;
            }
            ASSERT_EQ(got.alpha, 255);
        }
    }
    // Outside the material the wallpaper is untouched.
    EXPECT_EQ(pixelAt(bitmap, width - 1, height - 1),
              (Pixel{static_cast<int>(picture.back()[0]), static_cast<int>(picture.back()[1]),
                     static_cast<int>(picture.back()[2]), 255}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MaterialBlur, testing::ValuesIn(blurCases),
                         [](const testing::TestParamInfo<BlurCase>& info) {
                             std::string name;
                             for (const char* at = info.param.name; *at; ++at) {
                                 if (std::isalnum(static_cast<unsigned char>(*at))) {
                                     name += *at;
                                 }
                             }
                             return name;
                         });

TEST(MaterialBlurLimits, DrawsNoBlurWithoutAPositiveFiniteRadius) {
    for (const CGFloat radius : {0.0, -4.0, std::nan(""), double(INFINITY)}) {
        SCOPED_TRACE(radius);
        const auto root = wallpaper();
        const auto material = viewWith(CGRectMake(0, 0, 60, 80));
        material->layer()->setBackdropBlurRadius(radius);
        root->addSubview(material);
        const lumin::graphics::Bitmap bitmap = rendered(root);
        const Rgba colour = wallpaperAt(13, 5);
        EXPECT_EQ(pixelAt(bitmap, 13, 5),
                  (Pixel{static_cast<int>(std::lround(255 * colour.red)),
                         static_cast<int>(std::lround(255 * colour.green)),
                         static_cast<int>(std::lround(255 * colour.blue)), 255}));
    }
}

TEST(BoxForGaussian, ThreeOfThemHaveTheGaussiansVariance) {
    for (const double deviation : {0.3, 0.8, 1.5, 3.0, 7.3, 8.0, 12.5, 30.0}) {
        SCOPED_TRACE(deviation);
        const Box box = boxForGaussian(deviation);
        EXPECT_GE(box.fringe, 0);
        EXPECT_LT(box.fringe, 1);
        EXPECT_NEAR(lumin::uikit::boxBlurPasses * box.variance(), deviation * deviation,
                    1e-9 * deviation * deviation);
    }
    for (const double none : {0.0, -2.0, std::nan(""), double(INFINITY)}) {
        SCOPED_TRACE(none);
        const Box box = boxForGaussian(none);
        EXPECT_EQ(box.reach, 0);
        EXPECT_EQ(box.fringe, 0);
    }
}

} // namespace
