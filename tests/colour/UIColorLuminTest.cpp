/*
 * Runs the UIColor category's class methods end to end through the platform layer. It checks that
 * they are registered on the metaclass before any call, and that they are sent as messages a hook
 * can replace. It checks that they connect a UIImage's bitmap to the dominant-colour, average,
 * foreground and brightness arithmetic. Test images come from in-memory bitmaps at a chosen scale
 * or from decoded PNGs, and results are read back through getRed and getHue. MSHookMessageEx
 * replaces selectors to count bitmap reads or to force a failure. The counting shows that a
 * reduction is kept per image, alpha and method value.
 */
#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "tests/platform/graphics/TestImages.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace lumin::colour {
namespace {

using namespace graphics::testing;
using Rgba = uikit::ColorComponents::Rgba;
using Bytes = std::vector<std::uint8_t>;

// A component as the toolkit makes it from an 8-bit mean: the mean over 255
// in float, widened.
double component(std::uint8_t mean) {
    // The quotient is taken in float and then widened, so results compare exactly with EXPECT_EQ.
    return static_cast<double>(static_cast<float>(mean) / 255.0f);
}

// Records a failure if the colour cannot answer in RGB form.
Rgba rgbaOf(const Ref<UIColor>& colour) {
    Rgba rgba;
    EXPECT_TRUE(colour->getRed(&rgba.red, &rgba.green, &rgba.blue, &rgba.alpha));
    return rgba;
}

// Shared by the PrintTo overload below, so that failing comparisons of Rgba print their four
// components.
std::ostream& printRgba(std::ostream& out, const Rgba& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}

} // namespace
} // namespace lumin::colour

namespace lumin::uikit {
// Declared in lumin::uikit, the namespace of Rgba, so gtest finds it by argument-dependent lookup.
void PrintTo(const ColorComponents::Rgba& rgba, std::ostream* out) {
    lumin::colour::printRgba(*out, rgba);
}
} // namespace lumin::uikit

namespace lumin::colour {
namespace {

// Scale sets pixels per point. At scale 3, a bitmap 180 pixels wide is 60 points wide, and the
// reductions work at that size in points.
Ref<UIImage> imageOf(graphics::Bitmap bitmap, double scale = 1) {
    return UIImage::fromBitmap(std::move(bitmap), scale);
}

// Decodes a PNG byte buffer through imageWithData, so the decoded image's own pixel format reaches
// the reduction.
Ref<UIImage> decoded(const Bytes& encoded) {
    return UIImage::imageWithData(NSData::from(encoded));
}

// One row of opaque grey pixels, one pixel for each level given.
Ref<UIImage> greyRow(std::initializer_list<std::uint8_t> levels) {
    Bytes rgba;
    for (std::uint8_t level : levels) {
        rgba.insert(rgba.end(), {level, level, level, 255});
    }
    return imageOf(bitmapOf(static_cast<int>(levels.size()), 1, rgba));
}

constexpr float kAlpha = 0.48f;
const double kWideAlpha = static_cast<double>(kAlpha);
// All zeros, alpha included. It differs from kBlackWithAlpha only in alpha, which tells the full
// mean's empty result from the mid-tone mean's.
const Rgba kClear{0, 0, 0, 0};
const Rgba kBlackWithAlpha{0, 0, 0, kWideAlpha};

Rgba greyWithAlpha(std::uint8_t mean) {
    return {component(mean), component(mean), component(mean), kWideAlpha};
}

TEST(UIColorLumin, IsOnUIColorAsSoonAsTheToolkitIsLoaded) {
    // Nothing has called a face yet in this process.
    Class meta = object_getClass(UIColor::staticClass());
    // Class methods live on the metaclass, so each selector is looked up there.
    for (const char* selector :
         {"dominantColorFromImage:withAlpha:usingMethod:", "dominantColorFromImage:withAlpha:",
          "averageColorFromImage:withAlpha:", "complimentaryForegroundColorForBackgroundColor:",
          "changeBrightnessOfColor:byAmount:", "luminAccentColor"}) {
        EXPECT_TRUE(class_respondsToSelector(meta, sel_registerName(selector))) << selector;
    }
}

// The replacement that the hook installs, returning a colour unlike the real accent.
Ref<UIColor> hookedAccent(id, SEL) {
    return UIColor::colorWithRed(0.1, 0.2, 0.3, 1.0);
}

// If the face called the implementation directly, it would return its own accent. Getting (0.1,
// 0.2, 0.3) proves the face sends the message.
TEST(UIColorLumin, FacesSendMessagesThatAHookSees) {
    Ref<UIColor> (*original)(id, SEL) = nullptr;
    MSHookMessageEx(object_getClass(UIColor::staticClass()), sel_registerName("luminAccentColor"),
                    &hookedAccent, &original);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(rgbaOf(UIColorLumin::luminAccentColor()), (Rgba{0.1, 0.2, 0.3, 1.0}));
}

struct DominantCase {
    std::string name;
    Ref<UIImage> image;
    std::uint64_t method;
    Rgba expected;
};

// A 2 x 2 bitmap at scale 3 is under one point, so nothing is read. Grey and indexed PNGs are
// refused by this path, giving the method's empty result. An RGB PNG is read.
TEST(DominantColorFromImage, WiresTheImageToTheMethodsArithmetic) {
    const Ref<UIImage> transparent = imageOf(uniformBitmap(2, 2, {0, 0, 0, 0}));
    const Ref<UIImage> black = imageOf(uniformBitmap(2, 2, {0, 0, 0, 255}));
    const Ref<UIImage> white = imageOf(uniformBitmap(2, 2, {255, 255, 255, 255}));
    const Ref<UIImage> halfRed = imageOf(bitmapOf(2, 1, {255, 0, 0, 255, 0, 0, 0, 0}));
    const Ref<UIImage> greys = greyRow({100, 200});
    const uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    const DominantCase cases[] = {
        {"full mean of transparent is clear", transparent, 2, kClear},
        {"full mean of black is clear", black, 2, kClear},
        {"full mean of half red truncates 255 / 2", halfRed, 2, {component(127), 0, 0, kWideAlpha}},
        {"a mean of 232 is the float quotient widened", greyRow({232}), 2, greyWithAlpha(232)},
        {"full mean reads every pixel", greys, 2, greyWithAlpha(150)},
        {"mid-tone mean of white is black with the alpha", white, 1, kBlackWithAlpha},
        {"mid-tone mean of transparent is black with the alpha", transparent, 1, kBlackWithAlpha},
        {"mid-tone mean of 2 x 1 reads pixel 0 only", greys, 1, greyWithAlpha(100)},
        {"mid-tone mean of 4 x 1 reads pixels 0 and 3 and truncates", greyRow({100, 50, 50, 101}),
         1, greyWithAlpha(100)},
        {"luma 20 is not a mid-tone", greyRow({20}), 1, kBlackWithAlpha},
        {"230 is a mid-tone", greyRow({230}), 1, greyWithAlpha(230)},
        {"231 is not", greyRow({231}), 1, kBlackWithAlpha},
        {"blue 255 is a mid-tone",
         imageOf(uniformBitmap(1, 1, {0, 0, 255, 255})),
         1,
         {0, 0, 1, kWideAlpha}},
        {"blue 175 is not", imageOf(uniformBitmap(1, 1, {0, 0, 175, 255})), 1, kBlackWithAlpha},
        {"method 0 is the mid-tone mean", greys, 0, greyWithAlpha(100)},
        {"method 3 is the mid-tone mean", greys, 3, greyWithAlpha(100)},
        {"the largest method is the mid-tone mean", greys, largest, greyWithAlpha(100)},
        {"no image: full mean is clear", nullptr, 2, kClear},
        {"no image: mid-tone mean is black with the alpha", nullptr, 1, kBlackWithAlpha},
        {"no bitmap: full mean is clear", UIImage::withoutBitmapForTesting(CGSizeMake(60, 60)), 2,
         kClear},
        {"no bitmap: mid-tone mean is black", UIImage::withoutBitmapForTesting(CGSizeMake(60, 60)),
         1, kBlackWithAlpha},
        {"under one point: nothing read", imageOf(uniformBitmap(2, 2, {9, 9, 9, 255}), 3), 2,
         kClear},
        {"grey PNG is refused: clear", decoded(uniformGreyPng(4, 4, 100)), 2, kClear},
        {"grey PNG is refused: black", decoded(uniformGreyPng(4, 4, 100)), 1, kBlackWithAlpha},
        {"indexed PNG is refused: clear", decoded(uniformIndexedPng(4, 4, {9, 99, 199})), 2,
         kClear},
        {"indexed PNG is refused: black", decoded(uniformIndexedPng(4, 4, {9, 99, 199})), 1,
         kBlackWithAlpha},
        {"RGB PNG is read",
         decoded(uniformRgbPng(4, 4, {9, 99, 199})),
         2,
         {component(9), component(99), component(199), kWideAlpha}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rgbaOf(UIColorLumin::dominantColorFromImage(c.image, kAlpha, c.method)),
                  c.expected);
    }
}

// The clear result is all zeros whatever alpha is requested.
TEST(DominantColorFromImage, ClearIgnoresTheAlpha) {
    const Ref<UIImage> transparent = imageOf(uniformBitmap(1, 1, {0, 0, 0, 0}));
    for (float alpha : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(rgbaOf(UIColorLumin::dominantColorFromImage(transparent, alpha, 2)), kClear);
    }
}

// The cases include an image with no mid-tones, no image at all and a decoded PNG with alpha. All
// must match method 1.
TEST(DominantColorFromImage, TheShortFormIsMethodOne) {
    const Ref<UIImage> images[] = {greyRow({100, 200, 50, 90}), greyRow({255}), nullptr,
                                   decoded(uniformRgbaPng(5, 3, {200, 30, 60, 128}))};
    for (const Ref<UIImage>& image : images) {
        EXPECT_EQ(rgbaOf(UIColorLumin::dominantColorFromImage(image, kAlpha)),
                  rgbaOf(UIColorLumin::dominantColorFromImage(image, kAlpha, 1)));
    }
}

// Counts the reductions: each one reads the image's bitmap.
int bitmapReads = 0;
// Filled in by MSHookMessageEx with the previous implementation, so the counter can forward each
// call.
Ref<CGImage> (*originalCGImage)(id, SEL) = nullptr;
Ref<CGImage> countedCGImage(id self, SEL selector) {
    ++bitmapReads;
    return originalCGImage(self, selector);
}

// readsForOne is how many CGImage calls one reduction takes, and readsAfter counts reductions
// since the test began. Asks one to four each start a new reduction. Method 7 needs a new one
// although it selects the mid-tone mean like method 1, so kept results follow the raw method
// value. The remaining asks repeat earlier keys and read nothing.
TEST(DominantColorFromImage, ReducesAnImageOnceForEachAlphaAndMethod) {
    MSHookMessageEx(UIImage::staticClass(), sel_registerName("CGImage"), &countedCGImage,
                    &originalCGImage);
    const Ref<UIImage> image = greyRow({100, 200, 50, 90});
    const Ref<UIImage> twin = greyRow({100, 200, 50, 90});
    const Ref<UIColor> first = UIColorLumin::dominantColorFromImage(image, kAlpha, 2);
    const int readsForOne = bitmapReads;
    ASSERT_GT(readsForOne, 0);

    struct Ask {
        float alpha;
        std::uint64_t method;
        int readsAfter; // in reductions
    };
    const Ask asks[] = {{kAlpha, 2, 1}, {0.5f, 2, 2},   {kAlpha, 1, 3}, {kAlpha, 7, 4},
                        {0.5f, 2, 4},   {kAlpha, 1, 4}, {kAlpha, 2, 4}};
    for (const Ask& ask : asks) {
        const Ref<UIColor> kept =
            UIColorLumin::dominantColorFromImage(image, ask.alpha, ask.method);
        EXPECT_EQ(bitmapReads, ask.readsAfter * readsForOne)
            << "alpha " << ask.alpha << ", method " << ask.method;
        // The comparison below reduces a new image, so the count is restored afterwards to keep
        // the next expectation in step.
        const int reads = bitmapReads;
        // The same colour as an image never reduced before gives, as a new object.
        EXPECT_EQ(rgbaOf(kept), rgbaOf(UIColorLumin::dominantColorFromImage(
                                    greyRow({100, 200, 50, 90}), ask.alpha, ask.method)));
        bitmapReads = reads;
    }
    // A kept result still comes back as a different colour object from the first call.
    EXPECT_NE(UIColorLumin::dominantColorFromImage(image, kAlpha, 2), first);
    // Another image with the same pixels is reduced on its own.
    const int reads = bitmapReads;
    // The twin has the same pixels but is a separate object, and it costs a full reduction of its
    // own.
    UIColorLumin::dominantColorFromImage(twin, kAlpha, 2);
    EXPECT_EQ(bitmapReads, reads + readsForOne);
}

// Platters on several threads may ask for one icon's colour at once: the
// kept reductions are shared safely and every thread gets the same colour.
TEST(DominantColorFromImage, ThreadsReducingOneImageAtOnceAgree) {
    const Rgba expected =
        rgbaOf(UIColorLumin::dominantColorFromImage(greyRow({100, 200, 50, 90}), kAlpha, 2));
    // A fresh image in each round makes the four threads meet a reduction that has not been kept
    // yet.
    for (int round = 0; round < 20; ++round) {
        const Ref<UIImage> fresh = greyRow({100, 200, 50, 90});
        std::vector<Rgba> seen(4);
        std::vector<std::thread> threads;
        for (Rgba& slot : seen) {
            // Each thread writes only its own slot. fresh and seen outlive the threads because
            // every thread is joined before the round ends.
            threads.emplace_back([&fresh, &slot] {
                slot = rgbaOf(UIColorLumin::dominantColorFromImage(fresh, kAlpha, 2));
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const Rgba& colour : seen) {
            EXPECT_EQ(colour, expected);
        }
    }
}

// 60 × 60 points of 3 × 3-pixel blocks: block column c is grey 100 where c is a
// multiple of 3, grey 200 elsewhere.
graphics::Bitmap blockColumns() {
    Bytes rgba;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 180; ++x) {
            // x / 3 is the block column. Columns 0, 3, 6 and so on are grey 100, so x from 0 to 2
            // gives 100, x from 3 to 8 gives 200, and x from 9 to 11 gives 100 again.
            const std::uint8_t level = (x / 3) % 3 == 0 ? 100 : 200;
            rgba.insert(rgba.end(), {level, level, level, 255});
        }
    }
    return bitmapOf(180, 180, rgba);
}

// Sampled at its 60 × 60 points, the mid-tone walk visits every third pixel of
// each 60-pixel row, which are the block columns of grey 100. Sampled at its
// 180 × 180 pixels, it would meet grey 200 too.
TEST(DominantColorFromImage, SamplesAnImageAtItsSizeInPoints) {
    EXPECT_EQ(rgbaOf(UIColorLumin::dominantColorFromImage(imageOf(blockColumns(), 3), kAlpha, 1)),
              greyWithAlpha(100));
    // At scale 1 the walk's three-pixel stride no longer lines up with the blocks, so grey 200
    // pixels enter the mean. The full mean after this gives (100 + 2 × 200) / 3 = 166.67,
    // truncated to 166.
    EXPECT_NE(rgbaOf(UIColorLumin::dominantColorFromImage(imageOf(blockColumns(), 1), kAlpha, 1)),
              greyWithAlpha(100));
    // The full mean of a third at 100 and two thirds at 200.
    EXPECT_EQ(rgbaOf(UIColorLumin::dominantColorFromImage(imageOf(blockColumns(), 3), kAlpha, 2)),
              greyWithAlpha(166));
}

struct AverageCase {
    std::string name;
    Ref<UIImage> image;
    Rgba expected;
};

// Half red averages to 128, not the 127 that the full mean's truncation gives. A transparent
// image, no image and no bitmap all give black with the alpha, never clear. Unlike the dominant
// colour, grey and indexed PNGs are accepted here. Four greys average to (100 + 200 + 150 + 50) /
// 4 = 125.
TEST(AverageColorFromImage, ReducesTheImageToOnePixel) {
    const AverageCase cases[] = {
        {"premultiplied: half red is darkened",
         imageOf(bitmapOf(2, 1, {255, 0, 0, 255, 0, 0, 0, 0})),
         {component(128), 0, 0, kWideAlpha}},
        {"a mean of 232 is the float quotient widened", greyRow({232, 232}), greyWithAlpha(232)},
        {"transparent is black with the alpha, not clear",
         imageOf(uniformBitmap(3, 3, {0, 0, 0, 0})), kBlackWithAlpha},
        {"no image is black with the alpha", nullptr, kBlackWithAlpha},
        {"no bitmap is black with the alpha", UIImage::withoutBitmapForTesting(CGSizeMake(4, 4)),
         kBlackWithAlpha},
        {"a grey PNG is averaged", decoded(uniformGreyPng(4, 4, 100)), greyWithAlpha(100)},
        {"an indexed PNG is averaged",
         decoded(uniformIndexedPng(4, 4, {9, 99, 199})),
         {component(9), component(99), component(199), kWideAlpha}},
        {"every pixel counts", greyRow({100, 200, 150, 50}), greyWithAlpha(125)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rgbaOf(UIColorLumin::averageColorFromImage(c.image, kAlpha)), c.expected);
    }
}

struct ForegroundCase {
    std::string name;
    Rgba background;
    bool black;
};

TEST(ComplimentaryForegroundColor, IsBlackOnLightAndWhiteOnDark) {
    const double grey125 = 125.0 / 255.0;
    const double grey126 = 126.0 / 255.0;
    const ForegroundCase cases[] = {
        {"white", {1, 1, 1, 1}, true},
        {"black", {0, 0, 0, 1}, false},
        {"grey 125 is exactly 125, not above", {grey125, grey125, grey125, 1}, false},
        {"grey 126", {grey126, grey126, grey126, 1}, true},
        {"red", {1, 0, 0, 1}, false},
        {"green", {0, 1, 0, 1}, true},
        {"blue", {0, 0, 1, 1}, false},
        {"alpha plays no part", {1, 1, 1, 0}, true},
    };
    const Rgba black{0, 0, 0, 1};
    const Rgba white{1, 1, 1, 1};
    // Each background is built from RGB components, and the result must be exactly opaque black or
    // opaque white.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<UIColor> background = UIColor::colorWithRed(c.background.red, c.background.green,
                                                        c.background.blue, c.background.alpha);
        EXPECT_EQ(rgbaOf(UIColorLumin::complimentaryForegroundColorForBackgroundColor(background)),
                  c.black ? black : white);
    }
}

// A local mirror of the HSB form, with defaulted equality so results compare exactly.
struct Hsba {
    double hue, saturation, brightness, alpha;
    friend bool operator==(const Hsba&, const Hsba&) = default;
};

Hsba hsbaOf(const Ref<UIColor>& colour) {
    Hsba hsba{};
    EXPECT_TRUE(colour->getHue(&hsba.hue, &hsba.saturation, &hsba.brightness, &hsba.alpha));
    return hsba;
}

// The brightness becomes (amount − 1) + brightness, limited to 0 through 1. When 0.1 is lowered to
// 0, the colour reads back with saturation 0 as well as brightness 0.
TEST(ChangeBrightnessOfColor, MovesTheBrightnessByTheAmountAroundOne) {
    const struct {
        std::string name;
        Hsba colour;
        double amount;
        Hsba expected;
    } cases[] = {
        {"0.9 raised by 0.2 is limited to 1", {0, 1, 0.9, 0.7}, 1.2, {0, 1, 1.0, 0.7}},
        {"0.1 lowered by 0.2 is limited to 0", {0, 1, 0.1, 1}, 0.8, {0, 0, 0, 1}},
        {"unchanged at 1.0", {0.125, 0.5, 0.5, 0.25}, 1.0, {0.125, 0.5, 0.5, 0.25}},
        {"raised within the range, hue and saturation kept",
         {0.5, 0.25, 0.5, 1.0},
         1.25,
         {0.5, 0.25, 0.75, 1.0}},
        // (1.2 − 1.0) + 0, in that order: just under 0.2.
        {"black becomes a grey of about 0.2", {0, 0, 0, 1}, 1.2, {0, 0, (1.2 - 1.0) + 0.0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<UIColor> colour = UIColor::colorWithHue(c.colour.hue, c.colour.saturation,
                                                    c.colour.brightness, c.colour.alpha);
        EXPECT_EQ(hsbaOf(UIColorLumin::changeBrightnessOfColor(colour, c.amount)), c.expected);
    }
    // Black raised by 1.2 reads back in RGB as a grey whose three channels equal the level (1.2 −
    // 1.0) + 0.0.
    Ref<UIColor> grey = UIColorLumin::changeBrightnessOfColor(UIColor::blackColor(), 1.2);
    const double level = (1.2 - 1.0) + 0.0;
    EXPECT_EQ(rgbaOf(grey), (Rgba{level, level, level, 1.0}));
}

// A pattern colour, which has neither form, and a null colour both give an empty Ref.
TEST(ChangeBrightnessOfColor, IsNoneForAColourWithNeitherFormOrNone) {
    EXPECT_FALSE(UIColorLumin::changeBrightnessOfColor(UIColor::patternColorForTesting(), 1.2));
    EXPECT_FALSE(UIColorLumin::changeBrightnessOfColor(nullptr, 1.2));
}

// Installed over getHue, it makes every colour fail to answer in HSB form.
bool answerNoHsb(id, SEL, double*, double*, double*, double*) {
    return false;
}

// A colour that answers only as a grey is changed through its grey level.
TEST(ChangeBrightnessOfColor, FallsBackToTheGreyForm) {
    // With getHue failing, the face must fall back to the grey level. 0.5 raised by 0.25 gives
    // 0.75 in all three channels, with the alpha of 0.7 kept.
    bool (*original)(id, SEL, double*, double*, double*, double*) = nullptr;
    MSHookMessageEx(UIColor::staticClass(), sel_registerName("getHue:saturation:brightness:alpha:"),
                    &answerNoHsb, &original);
    ASSERT_NE(original, nullptr);
    Ref<UIColor> changed =
        UIColorLumin::changeBrightnessOfColor(UIColor::colorWithWhite(0.5, 0.7), 1.25);
    EXPECT_EQ(rgbaOf(changed), (Rgba{0.75, 0.75, 0.75, 0.7}));
}

// Each call returns a distinct object with the same components.
TEST(LuminAccentColor, IsANewColourOfTheAccentEveryTime) {
    Ref<UIColor> first = UIColorLumin::luminAccentColor();
    Ref<UIColor> second = UIColorLumin::luminAccentColor();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(rgbaOf(first), (Rgba{0.91, 0.31, 0.4, 1.0}));
    EXPECT_EQ(rgbaOf(second), rgbaOf(first));
}

} // namespace
} // namespace lumin::colour
