#include "platform/graphics/CGImage.h"

#include "platform/foundation/NSData.h"
#include "platform/graphics/CGContext.h"
#include "tests/platform/graphics/CorpusFiles.h"
#include "tests/platform/graphics/TestImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using namespace lumin::graphics::testing;

lumin::Result<Ref<CGImage>> imageOf(std::vector<std::uint8_t> bytes) {
    return CGImage::fromEncodedData(NSData::from(std::move(bytes)));
}

struct HeaderCase {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::size_t width;
    std::size_t height;
    CGColorSpaceModel model;
    CGImageAlphaInfo alpha;
};

TEST(CGImage, TakesSizeColourModelAndAlphaFromTheEncodedImage) {
    const HeaderCase cases[] = {
        {"RGBA PNG", uniformRgbaPng(3, 2, {1, 2, 3, 4}), 3, 2, kCGColorSpaceModelRGB,
         kCGImageAlphaPremultipliedLast},
        {"RGB PNG", uniformRgbPng(2, 5, {1, 2, 3}), 2, 5, kCGColorSpaceModelRGB,
         kCGImageAlphaNoneSkipLast},
        {"grey PNG", uniformGreyPng(4, 4, 100), 4, 4, kCGColorSpaceModelMonochrome,
         kCGImageAlphaNoneSkipLast},
        {"indexed PNG", uniformIndexedPng(4, 1, {9, 9, 9}), 4, 1, kCGColorSpaceModelIndexed,
         kCGImageAlphaNoneSkipLast},
        {"colour JPEG", readCorpusFile("jpeg/libjpeg-turbo/testorig.jpg"), 227, 149,
         kCGColorSpaceModelRGB, kCGImageAlphaNoneSkipLast},
        {"grey JPEG", readCorpusFile("jpeg/go/video-005.gray.jpeg"), 150, 103,
         kCGColorSpaceModelMonochrome, kCGImageAlphaNoneSkipLast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = imageOf(c.bytes);
        ASSERT_TRUE(image.ok()) << image.error().message;
        EXPECT_EQ(CGImageGetWidth(image.value()), c.width);
        EXPECT_EQ(CGImageGetHeight(image.value()), c.height);
        EXPECT_EQ(CGColorSpaceGetModel(CGImageGetColorSpace(image.value())), c.model);
        EXPECT_EQ(CGImageGetAlphaInfo(image.value()), c.alpha);
    }
}

TEST(CGImage, RefusesDataThatDoesNotDecode) {
    std::vector<std::uint8_t> truncatedPng = uniformRgbaPng(8, 8, {1, 2, 3, 255});
    truncatedPng.resize(truncatedPng.size() - 40);
    // A header claiming 30000 × 30000 pixels, over the 64-megapixel limit; its
    // data is one row, so only an attempt to allocate for the claim could hurt.
    const std::vector<std::uint8_t> oversized =
        makePng({30000, 30000, 8, 6}, std::vector<std::uint8_t>(1 + 4 * 30000, 0));
    const struct {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string problem;
    } cases[] = {
        {"no bytes", {}, "no image data"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG image"},
        {"truncated PNG", truncatedPng, "PNG"},
        {"truncated JPEG", readCorpusFile("jpeg/go/video-001.progressive.truncated.jpeg"), "JPEG"},
        {"over the pixel limit", oversized, "larger than the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = imageOf(c.bytes);
        ASSERT_FALSE(image.ok());
        EXPECT_THAT(image.error().message, HasSubstr(c.problem));
    }
    EXPECT_FALSE(CGImage::fromEncodedData(nullptr).ok());
}

// The JPEG is 227 × 149: 1/8 of it is 29 × 19, 1/4 is 57 × 38.
TEST(CGImage, DecodesAJpegAtTheSmallestSizeThatServesTheDraw) {
    auto image = imageOf(readCorpusFile("jpeg/libjpeg-turbo/testorig.jpg"));
    ASSERT_TRUE(image.ok()) << image.error().message;
    const CGImage& jpeg = *image.value().get();

    auto smallest = jpeg.pixelsFor({1, 1});
    ASSERT_TRUE(smallest.ok());
    EXPECT_EQ(smallest.value()->width(), 29);
    EXPECT_EQ(smallest.value()->height(), 19);

    // A one-pixel draw is served by the pixels decoded when the image was made.
    std::vector<std::uint8_t> pixel(4, 0);
    Ref<CGContext> onePixel = CGBitmapContextCreate(
        pixel.data(), 1, 1, 8, 4, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedLast);
    CGContextDrawImage(onePixel, CGRectMake(0, 0, 1, 1), image.value());
    EXPECT_EQ(jpeg.pixelsFor({1, 1}).value(), smallest.value());
    EXPECT_EQ(pixel[3], 255);

    auto quarter = jpeg.pixelsFor({30, 19});
    ASSERT_TRUE(quarter.ok());
    EXPECT_EQ(quarter.value()->width(), 57);
    EXPECT_EQ(quarter.value()->height(), 38);

    // Drawing at full size decodes at full size, and those pixels then serve
    // every smaller draw.
    std::vector<std::uint8_t> full(227 * 149 * 4, 0);
    Ref<CGContext> fullSize =
        CGBitmapContextCreate(full.data(), 227, 149, 8, 227 * 4, CGColorSpaceCreateDeviceRGB(),
                              kCGImageAlphaPremultipliedLast);
    CGContextDrawImage(fullSize, CGRectMake(0, 0, 227, 149), image.value());
    auto kept = jpeg.pixelsFor({1, 1});
    EXPECT_EQ(kept.value()->width(), 227);
    EXPECT_EQ(kept.value()->height(), 149);
    EXPECT_EQ(jpeg.pixelsFor({500, 500}).value(), kept.value());
}

TEST(CGImage, QueriesOfNoneAnswerZero) {
    EXPECT_EQ(CGImageGetWidth(nullptr), 0u);
    EXPECT_EQ(CGImageGetHeight(nullptr), 0u);
    EXPECT_EQ(CGImageGetColorSpace(nullptr), nullptr);
    EXPECT_EQ(CGImageGetAlphaInfo(nullptr), kCGImageAlphaNone);
}

} // namespace
