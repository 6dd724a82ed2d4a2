/*
 * Checks the image-canvas stack. Beginning a canvas pushes a fresh, zeroed 32-bit canvas and makes
 * it current, and ending one pops back to the previous canvas. An unusable size pushes an entry
 * with no canvas, and each thread has its own stack.
 */
#include "platform/uikit/UIGraphics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace {

TEST(UIGraphics, ACanvasIsAFreshTransparentBlueGreenRedAlphaBitmap) {
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
    UIGraphicsBeginImageContext(CGSizeMake(1, 1));
    Ref<CGContext> canvas = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(CGBitmapContextGetWidth(canvas), 1u);
    EXPECT_EQ(CGBitmapContextGetHeight(canvas), 1u);
    // Alpha-first, premultiplied, with 32-bit little-endian order, puts the bytes in memory as
    // blue, green, red, alpha.
    EXPECT_EQ(canvas->bitmapInfo(), kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    EXPECT_EQ(CGColorSpaceGetModel(canvas->colorSpace()), kCGColorSpaceModelRGB);
    const auto* bytes = static_cast<const std::uint8_t*>(CGBitmapContextGetData(canvas));
    // All four bytes of the single pixel are zero: transparent black.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), std::vector<std::uint8_t>(4, 0));
    UIGraphicsEndImageContext();
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
}

TEST(UIGraphics, WholePixelsCoverAFractionalSize) {
    UIGraphicsBeginImageContext(CGSizeMake(1.5, 0.25));
    // Fractional sizes round up to whole pixels: 1.5 becomes 2 and 0.25 becomes 1.
    EXPECT_EQ(CGBitmapContextGetWidth(UIGraphicsGetCurrentContext()), 2u);
    EXPECT_EQ(CGBitmapContextGetHeight(UIGraphicsGetCurrentContext()), 1u);
    UIGraphicsEndImageContext();
}

TEST(UIGraphics, CanvasesNestAndEveryBeginHasItsEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Zero, negative, NaN, infinite and overly large sizes all count as unusable.
    const CGSize unusable[] = {{0, 1}, {1, 0}, {-1, 1}, {nan, 1}, {1, infinity}, {1e12, 1e12}};
    for (const CGSize& size : unusable) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        UIGraphicsBeginImageContext(CGSizeMake(2, 2));
        Ref<CGContext> outer = UIGraphicsGetCurrentContext();
        ASSERT_TRUE(outer);
        UIGraphicsBeginImageContext(size);
        // The unusable begin still pushes an entry, with no canvas: the next end pops it and
        // brings the outer canvas back.
        EXPECT_FALSE(UIGraphicsGetCurrentContext());
        UIGraphicsEndImageContext();
        EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
        UIGraphicsEndImageContext();
        EXPECT_FALSE(UIGraphicsGetCurrentContext());
    }
    // An end with nothing on the stack leaves no current canvas and does not fail.
    UIGraphicsEndImageContext(); // one end too many is harmless
    EXPECT_FALSE(UIGraphicsGetCurrentContext());
}

TEST(UIGraphics, EachThreadHasItsOwnCanvases) {
    UIGraphicsBeginImageContext(CGSizeMake(1, 1));
    Ref<CGContext> mine = UIGraphicsGetCurrentContext();
    bool otherSawNoneFirst = false;
    bool otherHadItsOwn = false;
    std::thread other([&] {
        // Runs on another thread, which starts with no canvas even though the main thread has one
        // current.
        otherSawNoneFirst = !UIGraphicsGetCurrentContext();
        UIGraphicsBeginImageContext(CGSizeMake(3, 3));
        otherHadItsOwn = CGBitmapContextGetWidth(UIGraphicsGetCurrentContext()) == 3;
        UIGraphicsEndImageContext();
    });
    other.join();
    EXPECT_TRUE(otherSawNoneFirst);
    EXPECT_TRUE(otherHadItsOwn);
    // The other thread's begin and end left the main thread's current canvas untouched.
    EXPECT_EQ(UIGraphicsGetCurrentContext(), mine);
    UIGraphicsEndImageContext();
}

} // namespace
