/*
 * Checks ViewRenderer by building small view trees with the RenderTesting helpers, rendering them
 * to bitmaps or PNG files, and comparing single pixels or whole byte buffers against colours
 * worked out by hand. Most tests go through rendered() and pixelAt(). The reuse and PNG tests call
 * ViewRenderer directly, so one renderer object can be kept across a series of cumulative changes
 * and compared with a fresh one each time. The PNG tests run in a TemporaryFolder fixture and list
 * its entries to check that a write leaves exactly the expected files. The last section registers
 * a painter for a view class of the test's own and checks that it, and a subclass, draw through
 * it.
 */
#include "platform/uikit/render/ViewRenderer.h"

#include "RenderTesting.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/objc/Message.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/render/ContentPainter.h"
#include "tests/platform/graphics/TestImages.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using lumin::render_test::drawsIn;
using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;
using lumin::render_test::rgba;
using lumin::render_test::transparent;
using lumin::render_test::viewWith;
using lumin::uikit::ViewRenderer;

namespace {

// Fully opaque colours used as expected pixel values. With alpha 255, premultiplied and straight
// channels coincide, so these compare the same either way.
constexpr Pixel red{255, 0, 0, 255};
constexpr Pixel green{0, 255, 0, 255};
constexpr Pixel blue{0, 0, 255, 255};
constexpr Pixel white{255, 255, 255, 255};
constexpr Pixel black{0, 0, 0, 255};

// ---- the image --------------------------------------------------------------------

TEST(RenderedImage, IsTheRootsSizeTimesTheScaleRoundedUp) {
    // Each case gives a root size in points, a scale, and the bitmap size expected. Each side is
    // size × scale rounded up: 10.5 × 1 gives 11 and 1.2 × 1 gives 2. A zero side stays zero while
    // the other side is still scaled, and 812 × 3 must land on exactly 2436.
    const struct {
        CGSize size;
        double scale;
        int width;
        int height;
    } cases[] = {
        {{4, 3}, 1, 4, 3},           {{4, 3}, 2, 8, 6},
        {{375, 812}, 3, 1125, 2436}, // no pixel more for a product a hair above
        {{10.5, 1.2}, 1, 11, 2},     {{0, 5}, 2, 0, 10},
    };
    for (const auto& c : cases) {
        // Labels any failure with its case, since one loop covers every row of the table.
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height) + " at " +
                     std::to_string(c.scale));
        const lumin::graphics::Bitmap bitmap = rendered(viewWith(CGRect{{0, 0}, c.size}), c.scale);
        EXPECT_EQ(bitmap.width(), c.width);
        EXPECT_EQ(bitmap.height(), c.height);
    }
}

// A root at (100, 50) still draws into pixel (0, 0), while its subview keeps its offset relative
// to the root, so the subview at (1, 1) lands on pixel (1, 1).
TEST(RenderedImage, PutsTheRootAtItsOriginWhereverItsFrameIs) {
    const auto root = viewWith(CGRectMake(100, 50, 2, 2), rgba(1, 0, 0));
    root->addSubview(viewWith(CGRectMake(1, 1, 1, 1), rgba(0, 0, 1)));
    const lumin::graphics::Bitmap bitmap = rendered(root);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), red);
    EXPECT_EQ(pixelAt(bitmap, 1, 1), blue);
}

// At scale 3 the 20000-point side needs 60000 pixels, above the 32767 limit, so render returns a
// failed result instead of a bitmap. The message quotes the size in points, the limit and the
// scale.
TEST(RenderedImage, TooLargeToDrawIsAFailureThatSaysSo) {
    const auto result = ViewRenderer(3).render(viewWith(CGRectMake(0, 0, 20000, 10)));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, lumin::ErrorKind::TooLarge);
    EXPECT_EQ(result.error().message,
              "the view tree is 20000 × 10 points, over 32767 pixels a side at scale 3");
}

TEST(RenderedImage, UsesTheMainScreensScaleByDefault) {
    // Sets the main screen's scale, which a default-constructed ViewRenderer picks up; the
    // 3-point-wide root then renders 6 pixels wide.
    UIScreen::mainScreen()->setDisplayScale(2);
    EXPECT_EQ(ViewRenderer().scale(), 2);
    const auto bitmap = ViewRenderer().render(viewWith(CGRectMake(0, 0, 3, 1)));
    ASSERT_TRUE(bitmap.ok());
    EXPECT_EQ(bitmap.value().width(), 6);
}

// ---- backgrounds and alpha -----------------------------------------------------------

TEST(RenderedBackground, FillsTheViewWithItsColourAndNothingElse) {
    // A clear 6 × 6 root with a green 3 × 4 subview at (2, 1). Every pixel is checked, so at
    // either scale green may appear only inside the subview, and nothing may bleed out or be left
    // unpainted.
    const auto root = viewWith(CGRectMake(0, 0, 6, 6));
    root->addSubview(viewWith(CGRectMake(2, 1, 3, 4), rgba(0, 1, 0)));
    for (double scale : {1.0, 3.0}) {
        SCOPED_TRACE(scale);
        const lumin::graphics::Bitmap bitmap = rendered(root, scale);
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                // The subview's point edges times the scale. At scale 3 it covers x from 6 up to
                // 15 and y from 3 up to 15, with the upper bounds exclusive.
                const bool inside = x >= 2 * scale && x < 5 * scale && y >= scale && y < 5 * scale;
                // ASSERT rather than EXPECT, so a wrong image stops at the first bad pixel instead
                // of reporting hundreds.
                ASSERT_EQ(pixelAt(bitmap, x, y), inside ? green : transparent)
                    << "at " << x << ", " << y;
            }
        }
    }
}

// One row of the alpha table. tree builds a fresh subtree for each run, so setters on it do not
// carry over between cases.
struct AlphaCase {
    std::string name;
    std::function<Ref<UIView>()> tree; // over an opaque red 4 x 4 root
    Pixel expected;                    // at (1, 1)
};

// Alphas of k/255 keep the 8-bit arithmetic exact: 0.2 is 51/255, so blue at
// 0.2 over red is (255 × 204/255, 0, 51) = (204, 0, 51).
TEST(RenderedBackground, IsCompositedOverWhatIsBelowWithAlphasMultipliedDownTheTree) {
    const AlphaCase cases[] = {
        {"a translucent colour",
         [] { return viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 0, 1, 0.2)); },
         {204, 0, 51, 255}},
        {"an opaque colour in a translucent view",
         [] {
             // The colour itself is opaque; the 0.2 comes from the view's alpha, which must give
             // the same pixel as a translucent colour.
             auto view = viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 0, 1));
             view->setAlpha(0.2);
             return view;
         },
         {204, 0, 51, 255}},
        {"alpha multiplied down: 0.6 × 1/3 = 0.2",
         [] {
             // The outer view has no background of its own. Its 0.6 multiplies into the inner
             // view's 1/3, so the blue reaches the canvas at 0.2.
             auto outer = viewWith(CGRectMake(0, 0, 4, 4));
             outer->setAlpha(0.6);
             auto inner = viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 0, 1));
             inner->setAlpha(1.0 / 3.0);
             outer->addSubview(inner);
             return outer;
         },
         {204, 0, 51, 255}},
        {"a hidden view, and all below it",
         [] {
             auto outer = viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 0, 1));
             // Hiding the outer view must also drop its green subview, which is not hidden itself,
             // so only the red root shows.
             outer->setHidden(true);
             outer->addSubview(viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 1, 0)));
             return outer;
         },
         red},
        {"a view of alpha 0, and all below it",
         [] {
             auto outer = viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 0, 1));
             // Alpha 0 acts like hidden for the whole subtree, not only for the outer view's own
             // blue.
             outer->setAlpha(0);
             outer->addSubview(viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 1, 0)));
             return outer;
         },
         red},
        {"later subviews on top",
         [] {
             // Both subviews cover the same area; the one added second is drawn last and wins.
             auto outer = viewWith(CGRectMake(0, 0, 4, 4));
             outer->addSubview(viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 1, 0)));
             outer->addSubview(viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 0, 1)));
             return outer;
         },
         blue},
        {"a clear colour paints nothing",
         [] { return viewWith(CGRectMake(0, 0, 4, 4), UIColor::clearColor()); }, red},
        {"a pattern colour paints nothing",
         [] { return viewWith(CGRectMake(0, 0, 4, 4), UIColor::patternColorForTesting()); }, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new opaque red root for each case, so every expected pixel is that case composited
        // over red.
        const auto root = viewWith(CGRectMake(0, 0, 4, 4), rgba(1, 0, 0));
        root->addSubview(c.tree());
        EXPECT_EQ(pixelAt(rendered(root), 1, 1), c.expected);
    }
}

TEST(RenderedBackground, OverNothingStaysTranslucentAndPremultiplied) {
    const lumin::graphics::Bitmap bitmap =
        rendered(viewWith(CGRectMake(0, 0, 2, 2), rgba(0, 0, 1, 0.2)));
    // With nothing underneath, the bitmap keeps the colour's alpha and stores its channels
    // premultiplied: blue 255 × 51/255 = 51 with alpha 51, rather than (0, 0, 255, 51).
    EXPECT_EQ(pixelAt(bitmap, 0, 0), (Pixel{0, 0, 51, 51}));
}

// ---- shapes and clipping -----------------------------------------------------------------

TEST(RenderedShape, ClipsSubviewsToTheBoundsOnlyWhenAsked) {
    // The same tree is built twice, differing only in the parent's clipsToBounds.
    for (bool clips : {true, false}) {
        SCOPED_TRACE(clips ? "clipping" : "not clipping");
        const auto root = viewWith(CGRectMake(0, 0, 8, 8));
        const auto parent = viewWith(CGRectMake(2, 2, 4, 4));
        parent->setClipsToBounds(clips);
        // The subview starts 2 points above and left of the parent and is 8 wide. Unclipped, it
        // covers root points 0 to 8, which is pixels 0 to 15 at scale 2, while the parent covers
        // pixels 4 to 11. Pixels 3 and 12 therefore lie just outside the parent but inside the
        // subview.
        parent->addSubview(viewWith(CGRectMake(-2, -2, 8, 8), rgba(0, 1, 0)));
        root->addSubview(parent);
        const lumin::graphics::Bitmap bitmap = rendered(root, 2);
        EXPECT_EQ(pixelAt(bitmap, 4, 4), green);   // inside the parent
        EXPECT_EQ(pixelAt(bitmap, 11, 11), green); // its last pixel
        EXPECT_EQ(pixelAt(bitmap, 3, 3), clips ? transparent : green);
        EXPECT_EQ(pixelAt(bitmap, 12, 12), clips ? transparent : green);
    }
}

TEST(RenderedShape, AClippingViewWithNoAreaShowsNothingOfItsSubviews) {
    const auto root = viewWith(CGRectMake(0, 0, 4, 4));
    // Zero width, but its subview is not zero-sized. Clipping to empty bounds must cut everything,
    // while without clipping the subview draws normally.
    const auto empty = viewWith(CGRectMake(0, 0, 0, 4));
    empty->addSubview(viewWith(CGRectMake(0, 0, 4, 4), rgba(0, 1, 0)));
    root->addSubview(empty);
    EXPECT_EQ(pixelAt(rendered(root), 1, 1), green); // unclipped, its subviews show
    // The same tree is rendered again after the change, so each call reads the view state afresh.
    empty->setClipsToBounds(true);
    EXPECT_EQ(pixelAt(rendered(root), 1, 1), transparent);
}

TEST(RenderedShape, RoundsTheBackgroundsCornersLeavingTheOutsideUntouched) {
    const auto view = viewWith(CGRectMake(0, 0, 20, 20), rgba(1, 0, 0));
    // Radius 8 on a 20-point square at scale 1. Pixel (1, 1) has its centre at (1.5, 1.5), about
    // 9.2 from the arc centre (8, 8), so it is outside. Pixel (4, 4) has its centre at (4.5, 4.5),
    // about 4.9 away, so it is inside.
    view->layer()->setCornerRadius(8);
    const lumin::graphics::Bitmap bitmap = rendered(view);
    // The corner pixels lie wholly outside the arcs; the middle of each edge
    // and the middle are inside.
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}, {1, 1}}) {
        EXPECT_EQ(pixelAt(bitmap, x, y), transparent) << x << ", " << y;
    }
    for (auto [x, y] : {std::pair{10, 0}, {0, 10}, {19, 10}, {10, 19}, {10, 10}, {4, 4}}) {
        EXPECT_EQ(pixelAt(bitmap, x, y), red) << x << ", " << y;
    }
}

TEST(RenderedShape, ARadiusBeyondHalfTheShorterSideMakesACapsule) {
    const auto view = viewWith(CGRectMake(0, 0, 40, 10), rgba(1, 0, 0));
    // The test expects the radius to be held to half the 10-point height. Pixel (0, 0), centred at
    // (0.5, 0.5), is about 6.4 from the arc centre (5, 5), so it falls outside a radius of 5.
    // Pixels (5, 1) and (1, 5) are about 3.5 away, so they fall inside.
    view->layer()->setCornerRadius(100);
    const lumin::graphics::Bitmap bitmap = rendered(view);
    // Round ends of radius 5, a straight run between them.
    EXPECT_EQ(pixelAt(bitmap, 0, 0), transparent);
    EXPECT_EQ(pixelAt(bitmap, 39, 9), transparent);
    EXPECT_EQ(pixelAt(bitmap, 5, 1), red);
    EXPECT_EQ(pixelAt(bitmap, 1, 5), red);
    EXPECT_EQ(pixelAt(bitmap, 20, 0), red);
}

TEST(RenderedShape, ClipsSubviewsToTheRoundedShapeWhenClipping) {
    const auto root = viewWith(CGRectMake(0, 0, 20, 20));
    // The root has no background, and the green comes only from the subview. Transparent corners
    // therefore show that the subview was cut to the rounded shape.
    root->layer()->setCornerRadius(8);
    root->setClipsToBounds(true);
    root->addSubview(viewWith(CGRectMake(0, 0, 20, 20), rgba(0, 1, 0)));
    const lumin::graphics::Bitmap bitmap = rendered(root);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), transparent);
    EXPECT_EQ(pixelAt(bitmap, 19, 19), transparent);
    EXPECT_EQ(pixelAt(bitmap, 10, 10), green);
}

TEST(RenderedShape, DrawsTheBackdropUnderTheBackgroundInTheSameShape) {
    const auto root = viewWith(CGRectMake(0, 0, 20, 20), rgba(0, 0, 0));
    const auto material = viewWith(CGRectMake(0, 0, 20, 20), rgba(0, 0, 1, 0.2));
    // The backdrop is a colour of its own drawn under the background. The corner radius is set
    // after it and still applies to both.
    material->layer()->setBackdropColor(lumin::uikit::ColorComponents::Rgba{1, 1, 1, 1.0 / 3});
    material->layer()->setCornerRadius(8);
    root->addSubview(material);
    const lumin::graphics::Bitmap bitmap = rendered(root);
    // White at 1/3 (85) over black: (85, 85, 85); then blue at 0.2 (51) over
    // that: (85 × 4/5, 85 × 4/5, 51 + 85 × 4/5) = (68, 68, 119).
    EXPECT_EQ(pixelAt(bitmap, 10, 10), (Pixel{68, 68, 119, 255}));
    // Outside the arc neither the backdrop nor the background is drawn, which leaves the black
    // root.
    EXPECT_EQ(pixelAt(bitmap, 0, 0), black);
}

TEST(RenderedBorder, LiesInsideTheBoundsOverTheContentAndSubviews) {
    // A white background and a green subview covering it fully. The 2-point border must take
    // pixels 0, 1, 8 and 9 on each side, drawn above the subview.
    const auto view = viewWith(CGRectMake(0, 0, 10, 10), rgba(1, 1, 1));
    view->addSubview(viewWith(CGRectMake(0, 0, 10, 10), rgba(0, 1, 0)));
    view->layer()->setBorderWidth(2);
    const lumin::graphics::Bitmap bitmap = rendered(view);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), black); // black until a colour is set
    EXPECT_EQ(pixelAt(bitmap, 1, 5), black);
    EXPECT_EQ(pixelAt(bitmap, 9, 9), black);
    EXPECT_EQ(pixelAt(bitmap, 2, 2), green);
    EXPECT_EQ(pixelAt(bitmap, 7, 7), green);

    // An explicit colour replaces the default black.
    view->layer()->setBorderColor(rgba(0, 0, 1));
    EXPECT_EQ(pixelAt(rendered(view), 8, 3), blue);
    // Setting the colour to null differs from never setting it. The test then expects no border at
    // all, so the green subview shows at (8, 3).
    view->layer()->setBorderColor(nullptr);
    EXPECT_EQ(pixelAt(rendered(view), 8, 3), green);
}

TEST(RenderedBorder, FollowsTheRoundedCorners) {
    // The view has no background, so everything visible is the border.
    const auto view = viewWith(CGRectMake(0, 0, 20, 20));
    view->layer()->setCornerRadius(8);
    view->layer()->setBorderWidth(1);
    view->layer()->setBorderColor(rgba(0, 0, 1));
    const lumin::graphics::Bitmap bitmap = rendered(view);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), transparent); // outside the arc
    EXPECT_EQ(pixelAt(bitmap, 10, 0), blue);       // on the straight edge
    // Inside the 1-point border nothing is filled, since the view has no background.
    EXPECT_EQ(pixelAt(bitmap, 10, 10), transparent);
}

// ---- image views ---------------------------------------------------------------------------

// Red, green / blue, white.
Ref<UIImage> fourColours(double scale = 1) {
    // The bytes are row-major RGBA, four per pixel. scale sets how many pixels make a point, so
    // fourColours(2) is one point on each side.
    return UIImage::fromBitmap(
        lumin::graphics::testing::bitmapOf(2, 2,
                                           {255, 0, 0, 255, 0, 255, 0, 255, //
                                            0, 0, 255, 255, 255, 255, 255, 255}),
        scale);
}

TEST(RenderedImageView, CopiesTheImagesPixelsWhereTheyMapOneToOne) {
    // imageViewWithImage sizes the view to the image, 2 × 2 points here, so at scale 1 each image
    // pixel maps to one bitmap pixel.
    const auto view = UIImageView::imageViewWithImage(fourColours());
    const lumin::graphics::Bitmap bitmap = rendered(view);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), red);
    EXPECT_EQ(pixelAt(bitmap, 1, 0), green);
    EXPECT_EQ(pixelAt(bitmap, 0, 1), blue);
    EXPECT_EQ(pixelAt(bitmap, 1, 1), white);
}

TEST(RenderedImageView, ScalesEachImagePixelToTheBlockItCovers) {
    const auto view = UIImageView::imageViewWithImage(fourColours());
    // At scale 3 the 2 × 2-point view is 6 × 6 pixels. Each image pixel must fill a 3 × 3 block
    // with no blending at the block edges.
    const lumin::graphics::Bitmap bitmap = rendered(view, 3);
    ASSERT_EQ(bitmap.width(), 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Pixel expected = y < 3 ? (x < 3 ? red : green) : (x < 3 ? blue : white);
            ASSERT_EQ(pixelAt(bitmap, x, y), expected) << x << ", " << y;
        }
    }
}

TEST(RenderedImageView, PlacesTheImageByItsContentMode) {
    // Four probe pixels in a 4 × 2-point view showing the 2 × 2 image.
    const struct {
        std::string name;
        UIViewContentMode mode;
        Pixel at[4]; // (0, 0), (1, 0), (2, 1), (3, 1) of a 4 x 2 view
    } cases[] = {
        {"scale to fill: each pixel 2 wide",
         UIViewContentModeScaleToFill,
         {red, red, white, white}},
        {"aspect fit: centred at its own size",
         UIViewContentModeScaleAspectFit,
         {transparent, red, white, transparent}},
        {"centre", UIViewContentModeCenter, {transparent, red, white, transparent}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = UIImageView::imageViewWithImage(fourColours());
        // The frame set here replaces the image's own size. Scale to fill stretches the image to 4
        // × 2, so each image pixel is 2 wide and 1 tall. Aspect fit scales by min(4/2, 2/2) = 1,
        // so the image stays 2 × 2 and sits centred at x 1 to 3, as with centre. The probes at x 0
        // and 3 then fall outside it.
        view->setFrame(CGRectMake(0, 0, 4, 2));
        view->setContentMode(c.mode);
        const lumin::graphics::Bitmap bitmap = rendered(view);
        EXPECT_EQ(pixelAt(bitmap, 0, 0), c.at[0]);
        EXPECT_EQ(pixelAt(bitmap, 1, 0), c.at[1]);
        EXPECT_EQ(pixelAt(bitmap, 2, 1), c.at[2]);
        EXPECT_EQ(pixelAt(bitmap, 3, 1), c.at[3]);
    }
}

TEST(RenderedImageView, DrawsAnImageOfScaleTwoAtItsSizeInPoints) {
    // 2 x 2 pixels at scale 2: one point, each pixel half a point.
    const auto view = UIImageView::imageViewWithImage(fourColours(2));
    // The frame is in points: 2 pixels at scale 2 make 1 point.
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 1, 1));
    const lumin::graphics::Bitmap bitmap = rendered(view, 2);
    // At render scale 2 the 1-point view is 2 pixels wide again, so image pixels map one to one.
    ASSERT_EQ(bitmap.width(), 2);
    EXPECT_EQ(pixelAt(bitmap, 1, 0), green);
    EXPECT_EQ(pixelAt(bitmap, 0, 1), blue);
}

TEST(RenderedImageView, MultipliesTheImageByTheViewsAlphaAndHonoursTheClip) {
    const auto root = viewWith(CGRectMake(0, 0, 20, 20), rgba(1, 0, 0));
    // A 5 × 5 image in a 20 × 20-point view at scale 2 is stretched 8 times. Its blue at alpha 0.2
    // over red gives (204, 0, 51) in the middle, the same as a translucent background.
    const auto view = UIImageView::imageViewWithImage(
        UIImage::fromBitmap(lumin::graphics::testing::uniformBitmap(5, 5, {0, 0, 255, 255})));
    view->setFrame(CGRectMake(0, 0, 20, 20));
    view->setAlpha(0.2);
    view->layer()->setCornerRadius(8);
    view->setClipsToBounds(true);
    root->addSubview(view);
    const lumin::graphics::Bitmap bitmap = rendered(root, 2);
    EXPECT_EQ(pixelAt(bitmap, 20, 20), (Pixel{204, 0, 51, 255}));
    EXPECT_EQ(pixelAt(bitmap, 0, 0), red); // cut off by the rounded corner
}

TEST(RenderedImageView, WithoutAnImageOrPixelsDrawsOnlyItsBackground) {
    // A null image, and an image with a size but no bitmap; both must still let the background
    // draw.
    for (const Ref<UIImage>& image :
         {Ref<UIImage>(), UIImage::withoutBitmapForTesting(CGSizeMake(4, 4))}) {
        const auto view = UIImageView::imageViewWithImage(image);
        // The frame is set explicitly so both cases draw the same 4 × 4 area.
        view->setFrame(CGRectMake(0, 0, 4, 4));
        view->setBackgroundColor(rgba(0, 1, 0));
        EXPECT_EQ(pixelAt(rendered(view), 2, 2), green);
    }
}

// A wallpaper-sized gradient: every pixel differs, so a patch drawn at the
// wrong place or scale shows.
Ref<UIImage> gradient(int side) {
    // For each pixel, red is the column, green the row and blue their XOR, each cast to a byte,
    // with alpha fully opaque.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>(x ^ y), 255});
        }
    }
    return UIImage::fromBitmap(lumin::graphics::testing::bitmapOf(side, side, rgba));
}

bool samePixels(const lumin::graphics::Bitmap& a, const lumin::graphics::Bitmap& b) {
    // Dimensions are compared first, so std::equal, which reads from b as many bytes as a has,
    // only runs on bitmaps of the same size.
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.bytes().begin(), a.bytes().end(), b.bytes().begin());
}

// A renderer keeps a large resampled image between renders; what it draws
// must stay what a fresh renderer draws, whatever changed in between.
TEST(RenderedImageView, DrawnAgainByOneRendererAsAFreshRendererDrawsIt) {
    // A 300-point root at scale 2 needs a 600-pixel rendering of the 256-pixel gradient, under a
    // half-translucent platter.
    const auto root = viewWith(CGRectMake(0, 0, 300, 300), rgba(0, 0, 0));
    const auto wallpaper = UIImageView::imageViewWithImage(gradient(256));
    wallpaper->setFrame(CGRectMake(0, 0, 300, 300));
    root->addSubview(wallpaper);
    const auto platter = viewWith(CGRectMake(10, 10, 50, 20), rgba(1, 0, 0, 0.5));
    root->addSubview(platter);

    // The renderer is const yet reused. Each of its renders below is compared with a throwaway
    // ViewRenderer(2) on the same tree.
    const ViewRenderer kept(2);
    // Changes are applied in order and never undone, so each step renders the tree left by all
    // earlier steps. The first entry changes nothing, so the kept renderer's first render has no
    // earlier state behind it.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing",
         [] {
         }},
        {"a platter's colour",
         [&] {
             platter->setBackgroundColor(rgba(0, 0, 1, 0.5));
         }},
        {"the wallpaper moved",
         [&] {
             wallpaper->setFrame(CGRectMake(5, 3, 300, 300));
         }},
        {"the wallpaper resized",
         [&] {
             wallpaper->setFrame(CGRectMake(0, 0, 280, 300));
         }},
        {"the wallpaper faded",
         [&] {
             wallpaper->setAlpha(0.5);
         }},
        {"another image",
         [&] {
             wallpaper->setImage(gradient(300));
         }},
        {"the wallpaper hidden",
         [&] {
             wallpaper->setHidden(true);
         }},
        {"shown again",
         [&] {
             wallpaper->setHidden(false);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        const auto again = kept.render(root);
        const auto fresh = ViewRenderer(2).render(root);
        // Both results are checked before value() is read from either.
        ASSERT_TRUE(again.ok() && fresh.ok());
        EXPECT_TRUE(samePixels(again.value(), fresh.value()));
    }
}

// ---- PNG files --------------------------------------------------------------------------------

class PngFiles : public lumin::render_test::TemporaryFolder {
protected:
    // Names of everything in the fixture's folder. Used to check that a write leaves exactly the
    // expected files, with no temporary files beside them.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(PngFiles, HoldTheRenderedPixels) {
    // A 3 × 2-point root of blue at 0.2 with an opaque red subview over its right two points,
    // written at scale 2 to a 6 × 4 PNG.
    const auto root = viewWith(CGRectMake(0, 0, 3, 2), rgba(0, 0, 1, 0.2));
    root->addSubview(viewWith(CGRectMake(1, 0, 2, 2), rgba(1, 0, 0)));
    for (const auto compression :
         {lumin::uikit::PngCompression::compact, lumin::uikit::PngCompression::fast}) {
        SCOPED_TRACE(compression == lumin::uikit::PngCompression::fast ? "fast" : "compact");
        // The same file name is used for both compressions, so the second write replaces the
        // first, and entries() afterwards must still show only that file.
        const std::filesystem::path file = folder() / "tree.png";
        const auto written = ViewRenderer(2).writePng(root, file, compression);
        ASSERT_TRUE(written.ok()) << written.error().message;
        // The result reports the path written and the size in pixels, not points.
        EXPECT_EQ(written.value().file, file);
        EXPECT_EQ(written.value().width, 6);
        EXPECT_EQ(written.value().height, 4);

        const auto decoded = lumin::graphics::loadImageFile(file);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        const lumin::graphics::Bitmap& pixels = decoded.value();
        ASSERT_EQ(pixels.width(), 6);
        // Decoded pixels must match the in-memory render: premultiplied blue at 51 where only the
        // root shows, and red under the subview at the far corner.
        EXPECT_EQ(pixelAt(pixels, 0, 0), (Pixel{0, 0, 51, 51}));
        EXPECT_EQ(pixelAt(pixels, 5, 3), red);
        EXPECT_EQ(entries(), std::vector<std::string>{"tree.png"}); // nothing else left behind
    }
}

// Written quickly, a picture decodes to the same pixels as written small:
// translucent and opaque trees (RGBA and RGB files), images and text edges.
TEST_F(PngFiles, WrittenFastDecodeAsWrittenCompact) {
    // Two roots: a translucent one, whose file needs an alpha channel, and an opaque white one.
    const auto translucent = viewWith(CGRectMake(0, 0, 40, 30), rgba(0.2, 0.7, 0.1, 0.37));
    const auto picture = UIImageView::imageViewWithImage(gradient(64));
    picture->setFrame(CGRectMake(3, 2, 30, 25));
    picture->setAlpha(0.6);
    translucent->addSubview(picture);
    const auto opaque = viewWith(CGRectMake(0, 0, 40, 30), rgba(1, 1, 1));
    const auto image = UIImageView::imageViewWithImage(gradient(64));
    // Fractional frame values put the image's edges between pixels, so blended edge pixels are
    // compared too.
    image->setFrame(CGRectMake(1.5, 2.25, 33, 21));
    opaque->addSubview(image);
    for (const auto& root : {translucent, opaque}) {
        const std::filesystem::path compact = folder() / "compact.png";
        const std::filesystem::path fast = folder() / "fast.png";
        // The compact file is written without a compression argument; the fast file names it
        // explicitly.
        ASSERT_TRUE(ViewRenderer(2).writePng(root, compact));
        ASSERT_TRUE(ViewRenderer(2).writePng(root, fast, lumin::uikit::PngCompression::fast));
        const auto small = lumin::graphics::loadImageFile(compact);
        const auto quick = lumin::graphics::loadImageFile(fast);
        ASSERT_TRUE(small.ok() && quick.ok());
        EXPECT_TRUE(samePixels(small.value(), quick.value()));
    }
}

// A renderer that writes quickly again after a change reuses the rows that
// did not change: its file must decode as a fresh renderer's does, whether one
// band of rows changed, none, the first or last, the whole file turned from
// RGB to RGBA and back, or the page changed size.
TEST_F(PngFiles, WrittenFastAgainAfterAChangeDecodeAsWrittenAfresh) {
    // A 40 × 100-point white root with a band at the top, a picture across the middle rows and a
    // small block at the bottom, so each change touches a known band of rows.
    const auto root = viewWith(CGRectMake(0, 0, 40, 100), rgba(1, 1, 1));
    const auto picture = UIImageView::imageViewWithImage(gradient(64));
    picture->setFrame(CGRectMake(2, 30, 36, 40));
    root->addSubview(picture);
    const auto top = viewWith(CGRectMake(0, 0, 40, 8), rgba(0.3, 0.6, 0.9));
    root->addSubview(top);
    const auto bottom = viewWith(CGRectMake(5, 95, 10, 5), rgba(0.9, 0.2, 0.1));
    root->addSubview(bottom);

    // One renderer is kept across all changes for the fast writes. Each of its files is compared
    // with one from a fresh renderer writing with default compression.
    const ViewRenderer kept(2);
    // Changes accumulate. The first entry changes nothing, so the kept renderer starts with no
    // earlier rows. "opaque again" restores both colours changed before it, and the last two
    // entries change the root's size, so the earlier rows no longer have the new image's
    // dimensions.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"first picture",
         [] {
         }},
        {"nothing",
         [] {
         }},
        {"the first rows",
         [&] {
             top->setBackgroundColor(rgba(0.1, 0.1, 0.1));
         }},
        {"the last rows",
         [&] {
             bottom->setBackgroundColor(rgba(0.2, 0.9, 0.1));
         }},
        {"rows in the middle",
         [&] {
             picture->setAlpha(0.4);
         }},
        {"a translucent corner",
         [&] {
             top->setBackgroundColor(rgba(0.1, 0.1, 0.1, 0.5));
         }},
        {"a translucent root",
         [&] {
             root->setBackgroundColor(rgba(1, 1, 1, 0.25));
         }},
        {"opaque again",
         [&] {
             root->setBackgroundColor(rgba(1, 1, 1));
             top->setBackgroundColor(rgba(0.3, 0.6, 0.9));
         }},
        {"taller",
         [&] {
             root->setFrame(CGRectMake(0, 0, 40, 117));
         }},
        {"narrower",
         [&] {
             root->setFrame(CGRectMake(0, 0, 23, 117));
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        // Both files are overwritten on every step, so only the current step's pictures are
        // compared.
        const std::filesystem::path again = folder() / "again.png";
        const std::filesystem::path fresh = folder() / "fresh.png";
        ASSERT_TRUE(kept.writePng(root, again, lumin::uikit::PngCompression::fast));
        ASSERT_TRUE(ViewRenderer(2).writePng(root, fresh));
        const auto reused = lumin::graphics::loadImageFile(again);
        const auto made = lumin::graphics::loadImageFile(fresh);
        ASSERT_TRUE(reused.ok()) << reused.error().message;
        ASSERT_TRUE(made.ok()) << made.error().message;
        EXPECT_TRUE(samePixels(reused.value(), made.value()));
    }
}

TEST_F(PngFiles, ReplaceAnEarlierFile) {
    const std::filesystem::path file = folder() / "tree.png";
    // A file that is not a PNG already sits at the target path.
    std::ofstream(file) << "an older picture";
    ASSERT_TRUE(ViewRenderer(1).writePng(viewWith(CGRectMake(0, 0, 1, 1), rgba(0, 1, 0)), file));
    const auto decoded = lumin::graphics::loadImageFile(file);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(pixelAt(decoded.value(), 0, 0), green);
    // Only the new file remains, with no temporary file beside it.
    EXPECT_EQ(entries(), std::vector<std::string>{"tree.png"});
}

// prepare sets up the folder for one failure and returns the path to write to. problem is a
// fragment the error message must contain besides the path.
struct WriteFailureCase {
    std::string name;
    std::function<std::filesystem::path(const std::filesystem::path& folder)> prepare;
    Ref<UIView> root;
    lumin::ErrorKind kind;
    std::string problem;
};

TEST_F(PngFiles, ThatCannotBeWrittenGiveAnErrorNamingTheFileAndLeaveNothingBehind) {
    const auto tree = viewWith(CGRectMake(0, 0, 2, 2), rgba(1, 0, 0));
    // A missing parent folder, a directory at the file's path and a plain file where the folder
    // should be all fail at the file system. A zero-width root has no pixels, and a 40000-point
    // side at scale 1 exceeds the 32767-pixel limit.
    const WriteFailureCase cases[] = {
        {"a missing folder", [](const auto& f) { return f / "missing" / "out.png"; }, tree,
         lumin::ErrorKind::FileMissing, "the folder"},
        {"a folder in the file's place",
         [](const auto& f) {
             std::filesystem::create_directory(f / "taken.png");
             return f / "taken.png";
         },
         tree, lumin::ErrorKind::WriteFailed, "it is a folder"},
        {"a file in the folder's place",
         [](const auto& f) {
             std::ofstream(f / "plain") << "x";
             return f / "plain" / "out.png";
         },
         tree, lumin::ErrorKind::WriteFailed, "Not a directory"},
        {"a root without pixels", [](const auto& f) { return f / "empty.png"; },
         viewWith(CGRectMake(0, 0, 0, 10)), lumin::ErrorKind::Invalid, "no pixels"},
        {"a root too large to draw", [](const auto& f) { return f / "huge.png"; },
         viewWith(CGRectMake(0, 0, 40000, 1)), lumin::ErrorKind::TooLarge, "pixels a side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = c.prepare(folder());
        // Taken after prepare, so whatever prepare created counts as already there; the failed
        // write must add nothing to it.
        const std::vector<std::string> before = entries();
        const auto written = ViewRenderer(1).writePng(c.root, file);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().kind, c.kind) << written.error().message;
        // Every message must name the target path as given, whichever step failed.
        EXPECT_NE(written.error().message.find(file.string()), std::string::npos)
            << written.error().message;
        EXPECT_NE(written.error().message.find(c.problem), std::string::npos)
            << written.error().message;
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(PngFiles, InAFolderThatRefusesWritingGiveAnErrorNamingTheFile) {
    // The superuser is not bound by directory permissions, so the write could succeed and the test
    // would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const std::filesystem::path locked = folder() / "locked";
    // The folder is then set to mode 0500, which lets the owner list and enter it but not create
    // files in it.
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    const auto written =
        ViewRenderer(1).writePng(viewWith(CGRectMake(0, 0, 1, 1), rgba(1, 0, 0)), locked / "a.png");
    ::chmod(locked.c_str(), 0700);
    // Write permission is restored before any ASSERT can return early, so the fixture can still
    // remove the folder afterwards.
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find((locked / "a.png").string()), std::string::npos);
    EXPECT_NE(written.error().message.find("Permission denied"), std::string::npos)
        << written.error().message;
    // The refused write must leave neither a partial file nor a temporary one in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

} // namespace

// ---- content painters -----------------------------------------------------------------

namespace {

// A drawn class of the test's own: its painter fills the left half of its
// bounds with green, registered beside it, with no change to the renderer.
class HalfFilledView : public UIView {
    // Adds no state; it exists only as a distinct class for the painter lookup.
    LUMIN_OBJECT(HalfFilledView, UIView)
};
LUMIN_IMPLEMENT_CLASS_NAMED(HalfFilledView, "TestHalfFilledView")

void paintLeftHalf(const UIView&, const lumin::uikit::PaintCanvas& canvas) {
    // canvas.alpha carries the given alpha into the fill. Coordinates run from (0, 0) to
    // canvas.size, so width / 2 is the left half: 2 of the 4 points in the test below.
    cairo_set_source_rgba(canvas.cairo, 0, 1, 0, canvas.alpha);
    cairo_rectangle(canvas.cairo, 0, 0, canvas.size.width / 2, canvas.size.height);
    cairo_fill(canvas.cairo);
}
// Registers the painter for HalfFilledView, the kind of class-to-painter entry that
// contentPainterFor below looks up.
LUMIN_REGISTER_PAINTER(HalfFilledView, &paintLeftHalf)

// A subclass without a painter of its own draws as its superclass does.
class HalfFilledSubview : public HalfFilledView {
    // Has no LUMIN_REGISTER_PAINTER of its own.
    LUMIN_OBJECT(HalfFilledSubview, HalfFilledView)
};
LUMIN_IMPLEMENT_CLASS_NAMED(HalfFilledSubview, "TestHalfFilledSubview")

TEST(ContentPainters, ARegisteredClassIsDrawnByItsOwnPainterAndItsSubclassesByItsToo) {
    // Both classes must give the same picture: green in the left two columns and the red root in
    // the right two.
    for (Class cls : {HalfFilledView::staticClass(), HalfFilledSubview::staticClass()}) {
        SCOPED_TRACE(class_getName(cls));
        const auto root = viewWith(CGRectMake(0, 0, 4, 2), rgba(1, 0, 0));
        // Created through the runtime from the Class value, so the same code covers both classes.
        Ref<UIView> drawn = objc::cast<UIView>(class_createInstance(cls)->init());
        drawn->setFrame(CGRectMake(0, 0, 4, 2));
        root->addSubview(drawn);
        const lumin::graphics::Bitmap bitmap = rendered(root);
        EXPECT_EQ(pixelAt(bitmap, 0, 0), green);
        EXPECT_EQ(pixelAt(bitmap, 1, 1), green);
        EXPECT_EQ(pixelAt(bitmap, 2, 0), red);
        EXPECT_EQ(pixelAt(bitmap, 3, 1), red);
    }
    // A plain view has no content of its own.
    EXPECT_EQ(lumin::uikit::contentPainterFor(UIView::staticClass()), nullptr);
}

} // namespace
