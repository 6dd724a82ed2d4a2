// How an image view draws its image: as it is or as a template in the tint,
// placed by its content mode, clipped to a rounded shape; and the platform
// artwork that the renderer's library draws.

#include "RenderTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/Bitmap.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewContentMode.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;
using lumin::render_test::rgba;
using lumin::render_test::transparent;
using lumin::render_test::viewWith;

constexpr Pixel opaqueRed{255, 0, 0, 255};
constexpr Pixel opaqueBlack{0, 0, 0, 255};

// An image whose pixel at (x, y) is `colour(x, y)`, premultiplied.
Ref<UIImage> imageOf(int width, int height, const std::function<Pixel(int, int)>& colour,
                     double scale = 1) {
    auto bitmap = lumin::graphics::Bitmap::create(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const Pixel p = colour(x, y);
            row[4 * x] = static_cast<std::uint8_t>(p.red);
            row[4 * x + 1] = static_cast<std::uint8_t>(p.green);
            row[4 * x + 2] = static_cast<std::uint8_t>(p.blue);
            row[4 * x + 3] = static_cast<std::uint8_t>(p.alpha);
        }
    }
    return UIImage::fromBitmap(std::move(*bitmap), scale);
}

Ref<UIImage> solid(int width, int height, Pixel colour) {
    return imageOf(width, height, [colour](int, int) { return colour; });
}

// Within one step of rounding on every channel.
bool near(Pixel a, Pixel b) {
    return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 &&
           std::abs(a.blue - b.blue) <= 1 && std::abs(a.alpha - b.alpha) <= 1;
}

struct TintCase {
    std::string name;
    UIImageRenderingMode mode;
    Ref<UIColor> ownTint;
    Ref<UIColor> parentTint;
    Pixel opaquePart;
    Pixel halfPart;
};

TEST(ImageViewDrawing, ATemplateIsItsAlphaFilledWithTheTintInForce) {
    // Opaque red on the left half, half-transparent red on the right.
    const Ref<UIImage> image = imageOf(4, 4, [](int x, int) {
        return x < 2 ? opaqueRed : Pixel{128, 0, 0, 128};
    });
    const TintCase cases[] = {
        {"automatic draws the image itself",
         UIImageRenderingModeAutomatic,
         rgba(0, 1, 0),
         nullptr,
         opaqueRed,
         {128, 0, 0, 128}},
        {"always original draws the image itself",
         UIImageRenderingModeAlwaysOriginal,
         rgba(0, 1, 0),
         nullptr,
         opaqueRed,
         {128, 0, 0, 128}},
        {"a template in the view's own tint",
         UIImageRenderingModeAlwaysTemplate,
         rgba(0, 1, 0),
         rgba(0, 0, 1),
         {0, 255, 0, 255},
         {0, 128, 0, 128}},
        {"a template in the tint it inherits",
         UIImageRenderingModeAlwaysTemplate,
         nullptr,
         rgba(0, 0, 1),
         {0, 0, 255, 255},
         {0, 0, 128, 128}},
        {"a translucent tint multiplies the alpha",
         UIImageRenderingModeAlwaysTemplate,
         rgba(1, 1, 1, 0.5),
         nullptr,
         {128, 128, 128, 128},
         {64, 64, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = viewWith(CGRectMake(0, 0, 4, 4));
        root->setTintColor(c.parentTint);
        auto view = UIImageView::imageViewWithImage(image->imageWithRenderingMode(c.mode));
        view->setTintColor(c.ownTint);
        root->addSubview(view);
        const auto bitmap = rendered(root);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Pixel wanted = x < 2 ? c.opaquePart : c.halfPart;
                EXPECT_TRUE(near(pixelAt(bitmap, x, y), wanted))
                    << x << ", " << y << ": " << testing::PrintToString(pixelAt(bitmap, x, y));
            }
        }
    }
}

TEST(ImageViewDrawing, AspectFitLetterboxesTheImageAndATemplateToo) {
    for (const UIImageRenderingMode mode :
         {UIImageRenderingModeAutomatic, UIImageRenderingModeAlwaysTemplate}) {
        SCOPED_TRACE(mode);
        auto view = UIImageView::imageViewWithImage(
            solid(20, 10, opaqueBlack)->imageWithRenderingMode(mode));
        view->setFrame(CGRectMake(0, 0, 20, 20));
        view->setContentMode(UIViewContentModeScaleAspectFit);
        view->setTintColor(rgba(1, 0, 0));
        const auto bitmap = rendered(view);
        const Pixel ink = mode == UIImageRenderingModeAlwaysTemplate ? opaqueRed : opaqueBlack;
        for (const int x : {0, 10, 19}) {
            EXPECT_EQ(pixelAt(bitmap, x, 4), transparent) << x;
            EXPECT_EQ(pixelAt(bitmap, x, 5), ink) << x;
            EXPECT_EQ(pixelAt(bitmap, x, 14), ink) << x;
            EXPECT_EQ(pixelAt(bitmap, x, 15), transparent) << x;
        }
    }
}

TEST(ImageViewDrawing, ARoundedClipCutsTheImagesCorners) {
    struct Case {
        bool clips;
        UIImageRenderingMode mode;
        Pixel corner;
    };
    const Case cases[] = {
        {true, UIImageRenderingModeAutomatic, transparent},
        {true, UIImageRenderingModeAlwaysTemplate, transparent},
        {false, UIImageRenderingModeAutomatic, opaqueRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clips) + " " + std::to_string(c.mode));
        auto view = UIImageView::imageViewWithImage(
            solid(20, 20, opaqueRed)->imageWithRenderingMode(c.mode));
        view->setTintColor(rgba(1, 0, 0));
        view->setClipsToBounds(c.clips);
        view->layer()->setCornerRadius(10);
        const auto bitmap = rendered(view);
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {19, 0}, {1, 18}}) {
            EXPECT_EQ(pixelAt(bitmap, x, y), c.corner) << x << ", " << y;
        }
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 1}, {10, 10}, {1, 10}}) {
            EXPECT_EQ(pixelAt(bitmap, x, y), opaqueRed) << x << ", " << y;
        }
    }
}

// The artwork is black on transparency, 22 points a side at the screen's
// scale; these points (in points) are inside or outside its shapes.
struct ArtworkCase {
    std::string name;
    std::vector<CGPoint> ink;
    std::vector<CGPoint> clear;
};

TEST(KitArtwork, DrawsTheRingAndTheCheckedDiscAtTheScreensScale) {
    const ArtworkCase cases[] = {
        {"UIRemoveControlMultiNotCheckedImage.png",
         // On the ring: its outline is 1.5 points wide, inside the edge.
         {{11, 0.5}, {0.5, 11}, {21, 11}, {11, 21}},
         // The middle, just inside the outline, and the corners.
         {{11, 11}, {11, 2.5}, {5, 11}, {0.5, 0.5}, {21.5, 21.5}}},
        {"UITintedCircularButtonCheckmark.png",
         // The disc around the check.
         {{11, 2}, {11, 20}, {2, 11}, {20, 11}, {11, 11.5 - 3}},
         // The check's corner and arms, and the corners outside the disc.
         {{9.5, 14.5}, {7, 12}, {14.5, 9}, {0.5, 0.5}, {21.5, 0.5}}},
    };
    for (const double scale : {3.0, 2.0}) {
        UIScreen::mainScreen()->setDisplayScale(scale);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " at " + std::to_string(scale));
            const Ref<UIImage> image = UIImage::kitImageNamed(NSString::from(c.name));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->size(), CGSizeMake(22, 22));
            EXPECT_EQ(image->scale(), scale);
            const auto bitmap = rendered(UIImageView::imageViewWithImage(image), scale);
            ASSERT_EQ(bitmap.width(), static_cast<int>(22 * scale));
            const auto at = [&](CGPoint point) {
                return pixelAt(bitmap, static_cast<int>(point.x * scale),
                               static_cast<int>(point.y * scale));
            };
            for (const CGPoint point : c.ink) {
                EXPECT_EQ(at(point), opaqueBlack) << point.x << ", " << point.y;
            }
            for (const CGPoint point : c.clear) {
                EXPECT_EQ(at(point), transparent) << point.x << ", " << point.y;
            }
        }
    }
    UIScreen::mainScreen()->setDisplayScale(3);
}

TEST(KitArtwork, OtherNamesHaveNone) {
    for (const char* name : {"UIRemoveControlMultiNotCheckedImage", "checkmark.png", "",
                             "uitintedcircularbuttoncheckmark.png"}) {
        EXPECT_FALSE(UIImage::kitImageNamed(NSString::from(name))) << name;
    }
    EXPECT_FALSE(UIImage::kitImageNamed(nullptr));
}

// The checked disc as a selection mark: the disc in the tint, the check
// showing what lies below.
TEST(KitArtwork, TheCheckedDiscAsATemplateShowsTheBackgroundThroughTheCheck) {
    auto root = viewWith(CGRectMake(0, 0, 22, 22), rgba(1, 1, 1));
    auto mark = UIImageView::imageViewWithImage(
        UIImage::kitImageNamed(NSString::from("UITintedCircularButtonCheckmark.png"))
            ->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
    root->addSubview(mark);
    root->setTintColor(rgba(0, 0, 1));
    const auto bitmap = rendered(root, 3);
    EXPECT_EQ(pixelAt(bitmap, 33, 6), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(bitmap, static_cast<int>(9.5 * 3), static_cast<int>(14.5 * 3)),
              (Pixel{255, 255, 255, 255}));
}

} // namespace
