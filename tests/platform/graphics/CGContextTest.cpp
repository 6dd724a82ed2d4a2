/*
 * Tests a Core Graphics style bitmap context: which CGBitmapContextCreate arguments are accepted,
 * a context that allocates its own pixels, and how CGContextDrawImage places, averages, blends and
 * writes pixels. Images come from bitmapOf and uniformBitmap through CGImage::fromBitmap. Most
 * tests draw into a zero-filled buffer the test owns and compare its bytes. One test checks the
 * unscaled drawing path against drawScaled on random premultiplied pixels. The last checks how
 * null contexts, images and colour spaces are handled.
 */
#include "platform/graphics/CGContext.h"

#include "platform/graphics/CGImage.h"
#include "platform/graphics/Resampler.h"
#include "tests/platform/graphics/TestImages.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using lumin::graphics::testing::bitmapOf;
using lumin::graphics::testing::uniformBitmap;
using Bytes = std::vector<std::uint8_t>;

// Premultiplied alpha first in 32-bit little-endian words, so in memory each pixel reads blue,
// green, red, alpha.
constexpr CGBitmapInfo canvasLayout = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

// One creation row: the arguments passed to CGBitmapContextCreate, a colour model for the space
// (unused when hasSpace is false), and whether a context should come back.
struct CreateCase {
    std::string name;
    lumin::graphics::ColourModel model;
    bool hasSpace;
    std::size_t bitsPerComponent;
    std::size_t bytesPerRow;
    CGBitmapInfo bitmapInfo;
    std::size_t width;
    std::size_t height;
    bool accepted;
};

TEST(CGBitmapContextCreate, AcceptsOnlyWhatThePlatformAccepts) {
    using lumin::graphics::ColourModel;
    // In this table a context comes back only for an RGB space with 8-bit components,
    // premultiplied alpha last in default order or first in little-endian order, rows of at least
    // width × 4 bytes and nonzero sizes. Each refused row breaks exactly one of these.
    const CreateCase cases[] = {
        {"rgba premultiplied", ColourModel::rgb, true, 8, 8, kCGImageAlphaPremultipliedLast, 2, 2,
         true},
        {"canvas layout", ColourModel::rgb, true, 8, 8, canvasLayout, 2, 2, true},
        {"padded rows", ColourModel::rgb, true, 8, 12, kCGImageAlphaPremultipliedLast, 2, 2, true},
        {"grey space", ColourModel::grey, true, 8, 8, kCGImageAlphaPremultipliedLast, 2, 2, false},
        {"indexed space", ColourModel::indexed, true, 8, 8, kCGImageAlphaPremultipliedLast, 2, 2,
         false},
        {"no space", ColourModel::rgb, false, 8, 8, kCGImageAlphaPremultipliedLast, 2, 2, false},
        {"16 bits", ColourModel::rgb, true, 16, 16, kCGImageAlphaPremultipliedLast, 2, 2, false},
        {"premultiplied first, default order", ColourModel::rgb, true, 8, 8,
         kCGImageAlphaPremultipliedFirst, 2, 2, false},
        {"straight alpha", ColourModel::rgb, true, 8, 8, kCGImageAlphaLast, 2, 2, false},
        {"no alpha", ColourModel::rgb, true, 8, 8, kCGImageAlphaNoneSkipLast, 2, 2, false},
        {"last, little-endian", ColourModel::rgb, true, 8, 8,
         kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Little, 2, 2, false},
        {"row too short", ColourModel::rgb, true, 8, 7, kCGImageAlphaPremultipliedLast, 2, 2,
         false},
        {"width 0", ColourModel::rgb, true, 8, 0, kCGImageAlphaPremultipliedLast, 0, 2, false},
        {"height 0", ColourModel::rgb, true, 8, 8, kCGImageAlphaPremultipliedLast, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 64 bytes exceeds every row's bytesPerRow × height, of which the largest is 32.
        Bytes buffer(64, 0);
        Ref<CGColorSpace> space = c.hasSpace ? CGColorSpace::withModel(c.model) : nullptr;
        Ref<CGContext> context =
            CGBitmapContextCreate(buffer.data(), c.width, c.height, c.bitsPerComponent,
                                  c.bytesPerRow, space, c.bitmapInfo);
        EXPECT_EQ(static_cast<bool>(context), c.accepted);
        if (context) {
            // An accepted context draws into the caller's own buffer and keeps the stride it was
            // given.
            EXPECT_EQ(CGBitmapContextGetData(context), buffer.data());
            EXPECT_EQ(CGBitmapContextGetBytesPerRow(context), c.bytesPerRow);
        }
    }
}

TEST(CGBitmapContextCreate, MakesItsOwnTransparentPixelsWhenGivenNone) {
    // Null data and 0 bytes per row make the context allocate and choose the stride: 3 pixels × 4
    // bytes gives 12.
    Ref<CGContext> context =
        CGBitmapContextCreate(nullptr, 3, 2, 8, 0, CGColorSpaceCreateDeviceRGB(), canvasLayout);
    ASSERT_TRUE(context);
    EXPECT_EQ(CGBitmapContextGetBytesPerRow(context), 12u);
    const auto* bytes = static_cast<const std::uint8_t*>(CGBitmapContextGetData(context));
    ASSERT_NE(bytes, nullptr);
    // 2 rows of 12 bytes, all zero: transparent black.
    EXPECT_EQ(Bytes(bytes, bytes + 24), Bytes(24, 0));
}

// Draws `image` with CGContextDrawImage into a fresh RGBA context of the given
// size on a zero-filled buffer, and answers the buffer.
Bytes drawIntoBuffer(const Ref<CGImage>& image, std::size_t width, std::size_t height,
                     CGRect rect) {
    // Packed rows of width × 4 bytes, all zero, so any pixel the draw misses stays transparent.
    Bytes buffer(width * height * 4, 0);
    Ref<CGContext> context =
        CGBitmapContextCreate(buffer.data(), width, height, 8, width * 4,
                              CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedLast);
    CGContextDrawImage(context, rect, image);
    return buffer;
}

struct PlacementCase {
    std::string name;
    CGRect rect;
    Bytes expected;
};

// User space has its origin at the bottom-left, so an image drawn over the
// whole context is upright: its top row lies in the first row of memory, where
// the colour walks begin.
TEST(CGContextDrawImage, PlacesTheImageInUserSpaceUpright) {
    const Bytes red = {255, 0, 0, 255};
    const Bytes blue = {0, 0, 255, 255};
    const Bytes clear = {0, 0, 0, 0};
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // 1 × 2: red above blue.
    Ref<CGImage> image = CGImage::fromBitmap(bitmapOf(1, 2, join(red, blue)));
    // The context is 1 × 2 like the image. A rectangle at y 0 covers the bottom pixel, the second
    // row of memory; y 1 covers the first. Squeezed into one pixel, red above blue averages to
    // (128, 0, 128, 255), 127.5 rounded up. The negative-size rectangle gives the same bytes as
    // the whole context, so it is neither flipped nor moved.
    const PlacementCase cases[] = {
        {"whole context", CGRectMake(0, 0, 1, 2), join(red, blue)},
        {"bottom half", CGRectMake(0, 0, 1, 1), join(clear, {128, 0, 128, 255})},
        {"top half", CGRectMake(0, 1, 1, 1), join({128, 0, 128, 255}, clear)},
        {"negative size spans the same rectangle", CGRectMake(1, 2, -1, -2), join(red, blue)},
        {"outside", CGRectMake(5, 5, 1, 2), join(clear, clear)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawIntoBuffer(image, 1, 2, c.rect), c.expected);
    }
}

TEST(CGContextDrawImage, AveragesAreasInPremultipliedSpace) {
    // One opaque red pixel beside a transparent one, into one pixel: a
    // half-transparent red, 127.5 rounded up.
    Ref<CGImage> halfRed = CGImage::fromBitmap(bitmapOf(2, 1, {255, 0, 0, 255, 0, 0, 0, 0}));
    EXPECT_EQ(drawIntoBuffer(halfRed, 1, 1, CGRectMake(0, 0, 1, 1)), (Bytes{128, 0, 0, 128}));
}

TEST(CGContextDrawImage, ComposesSourceOverWhatIsThere) {
    // Source-over with a premultiplied source: each byte is source + destination × (255 − 128) /
    // 255. White gives 255 × 127 / 255 = 127, so red 128 + 127 = 255, green and blue 127, and
    // alpha 255.
    Bytes buffer(4, 255); // opaque white
    Ref<CGContext> context = CGBitmapContextCreate(
        buffer.data(), 1, 1, 8, 4, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedLast);
    CGContextDrawImage(context, CGRectMake(0, 0, 1, 1),
                       CGImage::fromBitmap(uniformBitmap(1, 1, {128, 0, 0, 128})));
    EXPECT_EQ(buffer, (Bytes{255, 127, 127, 255}));
}

TEST(CGContextDrawImage, WritesTheCanvasLayoutAsBlueGreenRedAlpha) {
    Bytes buffer(4, 0);
    Ref<CGContext> context = CGBitmapContextCreate(buffer.data(), 1, 1, 8, 4,
                                                   CGColorSpaceCreateDeviceRGB(), canvasLayout);
    CGContextDrawImage(context, CGRectMake(0, 0, 1, 1),
                       CGImage::fromBitmap(uniformBitmap(1, 1, {10, 20, 30, 255})));
    // Red 10 lands in byte 2 and blue 30 in byte 0, the order canvasLayout keeps in memory.
    EXPECT_EQ(buffer, (Bytes{30, 20, 10, 255}));
}

TEST(CGContextDrawImage, LeavesTheBytesBeyondEachRowAlone) {
    // 2 × 2 pixels in rows of 12 bytes: the last 4 of each row are not pixels.
    Bytes buffer(24, 0);
    // Marks the 4 padding bytes of both rows, at offsets 8 and 20, with 0x5A so that any write to
    // them shows.
    for (std::size_t row : {0u, 12u}) {
        std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(row + 8), 4, 0x5A);
    }
    const Bytes before = buffer;
    Ref<CGContext> context = CGBitmapContextCreate(
        buffer.data(), 2, 2, 8, 12, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedLast);
    CGContextDrawImage(context, CGRectMake(0, 0, 2, 2),
                       CGImage::fromBitmap(uniformBitmap(2, 2, {9, 8, 7, 255})));
    for (std::size_t row : {0u, 12u}) {
        // An opaque source replaces what is there, so each row's 2 pixels take the colour
        // unchanged.
        EXPECT_EQ(Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(row),
                        buffer.begin() + static_cast<std::ptrdiff_t>(row + 8)),
                  (Bytes{9, 8, 7, 255, 9, 8, 7, 255}));
        // The padding still holds its marker after the draw.
        EXPECT_EQ(Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(row + 8),
                        buffer.begin() + static_cast<std::ptrdiff_t>(row + 12)),
                  Bytes(4, 0x5A));
    }
}

// Premultiplied pixels: transparent, opaque and partly transparent ones mixed.
Bytes randomPremultiplied(std::size_t pixelCount, std::mt19937& random) {
    Bytes bytes;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        // About a third each: fully transparent, opaque, or alpha from 1 to 254.
        const int kind = static_cast<int>(random() % 3);
        const auto alpha = static_cast<std::uint8_t>(kind == 0   ? 0
                                                     : kind == 1 ? 255
                                                                 : 1 + random() % 254);
        for (int c = 0; c < 3; ++c) {
            // Each colour byte is at most alpha, so the pixel is a valid premultiplied one; a
            // transparent pixel is all zeros.
            bytes.push_back(static_cast<std::uint8_t>(alpha == 0 ? 0 : random() % (alpha + 1)));
        }
        bytes.push_back(alpha);
    }
    return bytes;
}

// An unscaled draw onto whole pixels takes a shorter way than resampling; it
// must give the resampler's bytes exactly, over any destination.
TEST(CGContextDrawImage, UnscaledDrawsGiveTheResamplersBytes) {
    // A fixed seed makes every run draw the same pixels.
    std::mt19937 random(11);
    const int width = 7;
    const int height = 5;
    const lumin::graphics::Bitmap source = bitmapOf(3, 2, randomPremultiplied(6, random));
    // Both accepted layouts with both blend modes give four runs, each on its own random
    // destination.
    for (CGBitmapInfo layout : {CGBitmapInfo{kCGImageAlphaPremultipliedLast}, canvasLayout}) {
        for (CGBlendMode mode : {kCGBlendModeNormal, kCGBlendModeCopy}) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", mode " << mode);
            const Bytes destination = randomPremultiplied(width * height, random);
            Bytes drawn = destination;
            Ref<CGContext> context = CGBitmapContextCreate(
                drawn.data(), width, height, 8, width * 4, CGColorSpaceCreateDeviceRGB(), layout);
            Ref<CGImage> image = CGImage::fromBitmap(
                bitmapOf(3, 2, Bytes(source.bytes().begin(), source.bytes().end())));
            // The 3 × 2 image at x 2, y 1 at its own size: an unscaled draw onto whole pixels.
            const lumin::graphics::RectD where{2, 1, 3, 2};
            // Calls the context's drawImage directly with a chosen blend mode and opacity 1.0.
            context->drawImage(*image.get(), where, mode, 1.0);

            Bytes expected = destination;
            // The expected bytes come from drawScaled on a copy of the same destination, in the
            // context's pixel order and with the matching blend mode.
            lumin::graphics::drawScaled(
                source,
                lumin::graphics::MutablePixelView(width, height, width * 4, expected.data(),
                                                  context->pixels().order()),
                where,
                mode == kCGBlendModeCopy ? lumin::graphics::BlendMode::copy
                                         : lumin::graphics::BlendMode::sourceOver);
            EXPECT_EQ(drawn, expected);
        }
    }
}

TEST(CGContext, CallsWithNoneDoNothing) {
    Bytes buffer(4, 0);
    Ref<CGContext> context = CGBitmapContextCreate(
        buffer.data(), 1, 1, 8, 4, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedLast);
    Ref<CGImage> image = CGImage::fromBitmap(uniformBitmap(1, 1, {1, 2, 3, 255}));
    // A null context or a null image leaves the buffer untouched, so it stays all zero.
    CGContextDrawImage(nullptr, CGRectMake(0, 0, 1, 1), image);
    CGContextDrawImage(context, CGRectMake(0, 0, 1, 1), nullptr);
    EXPECT_EQ(buffer, Bytes(4, 0));

    CGContextSetInterpolationQuality(nullptr, kCGInterpolationHigh);
    // Getters given null answer defaults: the default interpolation, null data, zero sizes and an
    // unknown colour model.
    EXPECT_EQ(CGContextGetInterpolationQuality(nullptr), kCGInterpolationDefault);
    EXPECT_EQ(CGBitmapContextGetData(nullptr), nullptr);
    EXPECT_EQ(CGBitmapContextGetWidth(nullptr), 0u);
    EXPECT_EQ(CGBitmapContextGetHeight(nullptr), 0u);
    EXPECT_EQ(CGColorSpaceGetModel(nullptr), kCGColorSpaceModelUnknown);
}

} // namespace
