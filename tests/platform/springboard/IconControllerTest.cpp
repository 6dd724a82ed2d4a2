#include "SpringBoardTesting.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/springboard/SBIcon.h"
#include "platform/springboard/SBIconController.h"
#include "platform/springboard/SBIconModel.h"
#include "platform/uikit/SBIconImageInfo.h"
#include "tests/platform/graphics/ColourModelTwins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using lumin::graphics::testing::bitmapOf;
using lumin::graphics::testing::Pixel;
using objc::sel;
using objc::send;

namespace {

// The icon image for an identifier, asked for with the messages and
// signatures that code outside SpringBoard uses.
Ref<UIImage> iconImageFor(const char* identifier, SBIconImageInfo info) {
    Class controllerClass = objc_getClass("SBIconController");
    Ref<NSObject> controller = send<Ref<NSObject>()>(controllerClass, sel<"sharedInstance">());
    Ref<NSObject> model = send<Ref<NSObject>()>(controller.get(), sel<"model">());
    Ref<NSObject> icon =
        send<Ref<NSObject>(NSString*)>(model.get(), sel<"expectedIconForDisplayIdentifier:">(),
                                       identifier ? NSString::from(identifier).get() : nullptr);
    return send<Ref<UIImage>(SBIconImageInfo)>(icon.get(), sel<"generateIconImageWithInfo:">(),
                                               info);
}

void registerIcon(const char* identifier, Ref<UIImage> artwork) {
    SBIconController::sharedInstance()->iconModel()->addApplicationIcon(identifier,
                                                                        std::move(artwork));
}

// An artwork whose left half is red and right half blue.
Ref<UIImage> halvesArtwork(int side) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Pixel pixel = x < side / 2 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255};
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
    }
    return UIImage::fromBitmap(bitmapOf(side, side, rgba));
}

std::shared_ptr<const lumin::graphics::Bitmap> pixelsOf(const Ref<UIImage>& image) {
    const Ref<CGImage> cgImage = image->CGImage();
    auto pixels = cgImage->pixelsFor({cgImage->width(), cgImage->height()});
    return pixels ? pixels.value() : nullptr;
}

Pixel pixelAt(const lumin::graphics::Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.row(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

TEST(IconController, IsOneObjectFoundByNameWithOneModel) {
    Class controllerClass = objc_getClass("SBIconController");
    ASSERT_TRUE(controllerClass);
    Ref<NSObject> first = send<Ref<NSObject>()>(controllerClass, sel<"sharedInstance">());
    Ref<NSObject> second = send<Ref<NSObject>()>(controllerClass, sel<"sharedInstance">());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    Ref<NSObject> model = send<Ref<NSObject>()>(first.get(), sel<"model">());
    EXPECT_TRUE(objc::cast<SBIconModel>(model));
    EXPECT_EQ(model, send<Ref<NSObject>()>(second.get(), sel<"model">()));
}

struct ScaleCase {
    double scale;
    int pixels;
};

TEST(IconController, RendersTheRegisteredArtworkAtSixtyPointsTimesTheScale) {
    registerIcon("com.example.halves", halvesArtwork(90));
    const ScaleCase cases[] = {{1, 60}, {2, 120}, {3, 180}, {2.5, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        const Ref<UIImage> image = iconImageFor("com.example.halves", {60, 60, c.scale, 12});
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->size(), CGSizeMake(60, 60));
        const auto pixels = pixelsOf(image);
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->width(), c.pixels);
        ASSERT_EQ(pixels->height(), c.pixels);
        // The artwork fills the icon: red on the left edge, blue on the right.
        EXPECT_EQ(pixelAt(*pixels, 0, 0), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(pixelAt(*pixels, c.pixels / 2 - 1, c.pixels - 1), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(pixelAt(*pixels, c.pixels / 2, 0), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(pixelAt(*pixels, c.pixels - 1, c.pixels - 1), (Pixel{0, 0, 255, 255}));
    }
}

// Every notification of an app asks for its icon: asked again for the same
// record, the icon shares one image instead of drawing pixels for each.
TEST(IconController, SharesOneImageForTheSameRecord) {
    registerIcon("com.example.halves", halvesArtwork(90));
    const Ref<UIImage> first = iconImageFor("com.example.halves", {60, 60, 3, 12});
    ASSERT_TRUE(first);
    EXPECT_EQ(iconImageFor("com.example.halves", {60, 60, 3, 12}), first);
    const Ref<UIImage> other = iconImageFor("com.example.halves", {60, 60, 2, 12});
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->scale(), 2);
    EXPECT_EQ(iconImageFor("com.example.halves", {60, 60, 2, 12}), other);
}

TEST(IconController, DecodesAnEncodedArtworkForTheRender) {
    auto artwork = UIImage::fromEncodedData(
        NSData::from(lumin::graphics::testing::uniformRgbPng(30, 30, {0, 128, 0})), 1);
    ASSERT_TRUE(artwork) << artwork.error().message;
    registerIcon("com.example.green", artwork.value());
    const auto pixels = pixelsOf(iconImageFor("com.example.green", {60, 60, 2, 12}));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 120);
    EXPECT_EQ(pixelAt(*pixels, 0, 0), (Pixel{0, 128, 0, 255}));
    EXPECT_EQ(pixelAt(*pixels, 119, 119), (Pixel{0, 128, 0, 255}));
}

// Optimisers store icons as palette or grey files; the icon cache renders
// every one as RGBA, so the image is the one its RGBA twin gives, in an RGB
// space that the colour toolkit reads.
TEST(IconController, RendersAnArtworkOfAnyColourModelAsItsRgbaTwin) {
    using lumin::graphics::testing::colourModelTwins;
    auto decoded = [](const std::vector<std::uint8_t>& png) {
        auto artwork = UIImage::fromEncodedData(NSData::from(png), 1);
        EXPECT_TRUE(artwork) << artwork.error().message;
        return artwork ? artwork.value() : nullptr;
    };
    for (const auto& c : colourModelTwins) {
        SCOPED_TRACE(c.name);
        registerIcon("com.example.odd", decoded(c.file(c.colours)));
        registerIcon("com.example.twin", decoded(lumin::graphics::testing::rgbaTwinPng(c.colours)));
        const Ref<UIImage> odd = iconImageFor("com.example.odd", {60, 60, 2, 12});
        const Ref<UIImage> twin = iconImageFor("com.example.twin", {60, 60, 2, 12});
        ASSERT_TRUE(odd);
        ASSERT_TRUE(twin);
        EXPECT_EQ(CGColorSpaceGetModel(CGImageGetColorSpace(odd->CGImage())),
                  kCGColorSpaceModelRGB);
        EXPECT_EQ(CGImageGetAlphaInfo(odd->CGImage()), kCGImageAlphaPremultipliedLast);
        const auto oddPixels = pixelsOf(odd);
        const auto twinPixels = pixelsOf(twin);
        ASSERT_TRUE(oddPixels && twinPixels);
        ASSERT_EQ(oddPixels->width(), 120);
        EXPECT_TRUE(std::ranges::equal(oddPixels->bytes(), twinPixels->bytes()));
    }
}

TEST(IconController, AnswersNoneForAnIdentifierWithoutIcon) {
    registerIcon("com.example.known", halvesArtwork(2));
    EXPECT_FALSE(iconImageFor("com.example.unknown", {60, 60, 3, 12}));
    EXPECT_FALSE(iconImageFor(nullptr, {60, 60, 3, 12}));
    EXPECT_FALSE(iconImageFor("", {60, 60, 3, 12}));
    EXPECT_TRUE(iconImageFor("com.example.known", {60, 60, 3, 12}));
}

TEST(IconController, ARegistrationReplacesTheEarlierOneAndNoneRemovesIt) {
    registerIcon("com.example.app", UIImage::fromBitmap(lumin::graphics::testing::uniformBitmap(
                                        4, 4, {255, 0, 0, 255})));
    registerIcon("com.example.app", UIImage::fromBitmap(lumin::graphics::testing::uniformBitmap(
                                        4, 4, {0, 255, 0, 255})));
    const auto pixels = pixelsOf(iconImageFor("com.example.app", {60, 60, 1, 12}));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixelAt(*pixels, 30, 30), (Pixel{0, 255, 0, 255}));

    registerIcon("com.example.app", nullptr);
    EXPECT_FALSE(iconImageFor("com.example.app", {60, 60, 1, 12}));
}

struct RecordCase {
    std::string name;
    SBIconImageInfo info;
};

TEST(IconController, RendersNothingForARecordWithoutAPositiveSizeAndScale) {
    registerIcon("com.example.app", halvesArtwork(4));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const RecordCase cases[] = {
        {"zero width", {0, 60, 3, 12}},           {"negative height", {60, -60, 3, 12}},
        {"zero scale", {60, 60, 0, 12}},          {"negative scale", {60, 60, -2, 12}},
        {"not a number", {60, 60, nan, 12}},      {"endless", {infinity, 60, 3, 12}},
        {"under half a pixel", {0.1, 60, 1, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(iconImageFor("com.example.app", c.info));
    }
}

TEST(IconController, AnArtworkWithoutPixelsRendersNothing) {
    registerIcon("com.example.vector", UIImage::withoutBitmapForTesting(CGSizeMake(60, 60)));
    EXPECT_FALSE(iconImageFor("com.example.vector", {60, 60, 3, 12}));
}

TEST(IconController, KnowsEachIconsApp) {
    registerIcon("com.example.app", halvesArtwork(2));
    auto icon = objc::cast<SBIcon>(
        SBIconController::sharedInstance()->iconModel()->expectedIconForDisplayIdentifier(
            NSString::from("com.example.app")));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->applicationBundleID()->utf8(), "com.example.app");
}

} // namespace
