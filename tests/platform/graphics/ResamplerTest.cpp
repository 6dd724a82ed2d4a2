/*
 * Tests for drawScaled, which area-averages a premultiplied source into a caller's pixel view over
 * a floating-point rectangle and blends the result by copy or source-over. A table-driven suite
 * checks exact bytes for worked cases: rounding, channel order, fractional coverage, clipping, row
 * padding, and empty or degenerate rectangles. Further tests check that uniform colours are kept,
 * that long runs average exactly, that results match a brute-force reference, and that a BGRA
 * source is read correctly. Each test builds a Bitmap with bitmapOf, wraps a Surface's bytes in a
 * MutablePixelView, draws, and then compares the Surface's bytes.
 */
#include "platform/graphics/Resampler.h"

#include "platform/graphics/PixelSize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace lumin::graphics {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixels held by the test, with any geometry a caller's buffer may have.
struct Surface {
    // Pixel counts; a zero in either lets the empty-target cases pass an empty byte vector.
    int width = 0;
    int height = 0;
    // Bytes from the start of one row to the next. It may exceed width * 4, as in the padded
    // cases, and the bytes past a row's pixels are padding.
    std::size_t rowBytes = 0;
    PixelOrder order = PixelOrder::rgbaPremultiplied;
    // Owned here; view() points into this vector, so a view is usable only while the Surface lives
    // and the vector is not resized.
    Bytes bytes;

    // A non-owning view over bytes, carrying the Surface's geometry and channel order.
    MutablePixelView view() { return {width, height, rowBytes, bytes.data(), order}; }
};

// A Surface with no row padding. Its size is not checked against width * height * 4, so each case
// must pass exactly that many bytes.
Surface packed(int width, int height, Bytes bytes,
               PixelOrder order = PixelOrder::rgbaPremultiplied) {
    return {width, height, static_cast<std::size_t>(width) * 4, order, std::move(bytes)};
}

// Copies packed premultiplied RGBA bytes into a new Bitmap. The EXPECTs report a failed creation
// or a byte count that differs from the bitmap's own size.
Bitmap bitmapOf(int width, int height, const Bytes& rgba) {
    std::optional<Bitmap> bitmap = Bitmap::create(width, height);
    EXPECT_TRUE(bitmap.has_value());
    EXPECT_EQ(rgba.size(), bitmap->bytes().size());
    std::copy(rgba.begin(), rgba.end(), bitmap->bytes().begin());
    return std::move(*bitmap);
}

constexpr std::uint8_t pad = 0xAB; // row padding a draw must leave alone

// One row of the parameterised table; target holds the bytes before the draw, and expected holds
// them after.
struct DrawCase {
    std::string name;
    int sourceWidth;
    int sourceHeight;
    Bytes source; // RGBA premultiplied, packed
    Surface target;
    RectD destination;
    BlendMode mode;
    Bytes expected; // the target's bytes afterwards, in its own order
};

// googletest calls PrintTo to show a parameter in failure messages, so a failing case prints only
// its name rather than every byte.
void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawScaled : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawScaled, ProducesExactBytes) {
    // GetParam returns a const reference, so this copy is what lets the test draw into the case's
    // target.
    DrawCase c = GetParam();
    const Bitmap source = bitmapOf(c.sourceWidth, c.sourceHeight, c.source);
    drawScaled(source, c.target.view(), c.destination, c.mode);
    EXPECT_EQ(c.target.bytes, c.expected);
}

// Premultiplied RGBA bytes in source order; join builds multi-pixel rows from them.
const Bytes red = {255, 0, 0, 255};
const Bytes clear = {0, 0, 0, 0};

// Concatenates the parts in the order given.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The expected bytes follow from copy writing coverage × source + (1 − coverage) × target, and
// source-over writing coverage × source + (1 − coverage × source alpha) × target, rounded half up.
// For example, ThreeIntoTwo makes each source pixel 2/3 of a target pixel wide, so target pixel 0
// gets (30 + 0.5 × 60) / 1.5 = 40 and pixel 1 gets (0.5 × 60 + 90) / 1.5 = 80. The last argument
// names each instance after its case, so those names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawScaled,
    ::testing::Values(
        // 255 / 2 = 127.5 in premultiplied space, rounded half up.
        DrawCase{"RedAndClearAverageTo128",
                 2,
                 1,
                 join({red, clear}),
                 packed(1, 1, clear),
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 {128, 0, 0, 128}},
        DrawCase{"RedAndClearIntoBgra",
                 2,
                 1,
                 join({red, clear}),
                 packed(1, 1, clear, PixelOrder::bgraPremultiplied),
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 {0, 0, 128, 128}},
        DrawCase{"OpaqueRedIntoBgra",
                 1,
                 1,
                 red,
                 packed(1, 1, clear, PixelOrder::bgraPremultiplied),
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 {0, 0, 255, 255}},
        DrawCase{"CopyOfClearClearsTheTarget",
                 1,
                 1,
                 clear,
                 packed(1, 1, {10, 20, 30, 40}),
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 clear},
        DrawCase{"SourceOverOfClearKeepsTheTarget",
                 1,
                 1,
                 clear,
                 packed(1, 1, {10, 20, 30, 40}),
                 {0, 0, 1, 1},
                 BlendMode::sourceOver,
                 {10, 20, 30, 40}},
        // Half-transparent red on opaque blue: blue is kept by 1 − 128/255.
        DrawCase{"SourceOverComposites",
                 1,
                 1,
                 {128, 0, 0, 128},
                 packed(1, 1, {0, 0, 255, 255}),
                 {0, 0, 1, 1},
                 BlendMode::sourceOver,
                 {128, 0, 127, 255}},
        DrawCase{"CopyReplaces",
                 1,
                 1,
                 {128, 0, 0, 128},
                 packed(1, 1, {0, 0, 255, 255}),
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 {128, 0, 0, 128}},
        DrawCase{"SourceOverCompositesInBgra",
                 1,
                 1,
                 {128, 0, 0, 128},
                 packed(1, 1, {255, 0, 0, 255}, PixelOrder::bgraPremultiplied),
                 {0, 0, 1, 1},
                 BlendMode::sourceOver,
                 {127, 0, 128, 255}},
        // A rectangle on pixel boundaries plus a half: each target pixel is
        // half covered, and coverage acts as opacity.
        DrawCase{"FractionalRectangleCopy",
                 1,
                 1,
                 {255, 255, 255, 255},
                 packed(2, 1, Bytes(8, 0)),
                 {0.5, 0, 1, 1},
                 BlendMode::copy,
                 {128, 128, 128, 128, 128, 128, 128, 128}},
        DrawCase{"FractionalRectangleSourceOver",
                 1,
                 1,
                 {255, 255, 255, 255},
                 packed(2, 1, join({{0, 0, 0, 255}, {0, 0, 0, 255}})),
                 {0.5, 0, 1, 1},
                 BlendMode::sourceOver,
                 {128, 128, 128, 255, 128, 128, 128, 255}},
        // Copy leaves the uncovered part of a pixel to the target.
        DrawCase{"FractionalRectangleCopyOverBlue",
                 1,
                 1,
                 {255, 0, 0, 255},
                 packed(1, 1, {0, 0, 255, 255}),
                 {0.75, 0, 1, 1},
                 BlendMode::copy,
                 {64, 0, 191, 255}},
        DrawCase{"ThreeIntoTwo",
                 3,
                 1,
                 {30, 30, 30, 255, 60, 60, 60, 255, 90, 90, 90, 255},
                 packed(2, 1, Bytes(8, 0)),
                 {0, 0, 2, 1},
                 BlendMode::copy,
                 {40, 40, 40, 255, 80, 80, 80, 255}},
        // The middle target pixel covers a third of each source pixel.
        DrawCase{"TwoIntoThree",
                 2,
                 1,
                 {0, 0, 0, 255, 255, 255, 255, 255},
                 packed(3, 1, Bytes(12, 0)),
                 {0, 0, 3, 1},
                 BlendMode::copy,
                 {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
        DrawCase{"CheckerboardIntoOnePixel",
                 2,
                 2,
                 {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255},
                 packed(1, 1, clear),
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 {128, 128, 128, 255}},
        // Only the bottom-right source pixel lands inside the target.
        DrawCase{"ClipsAtTheTopLeft",
                 2,
                 2,
                 {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255},
                 packed(2, 2, Bytes(16, 0)),
                 {-1, -1, 2, 2},
                 BlendMode::copy,
                 join({{9, 9, 9, 255}, clear, clear, clear})},
        DrawCase{"ClipsAtTheBottomRight",
                 2,
                 2,
                 {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255},
                 packed(2, 2, Bytes(16, 0)),
                 {1, 1, 2, 2},
                 BlendMode::copy,
                 join({clear, clear, clear, red})},
        DrawCase{"RectangleOutsideDrawsNothing",
                 1,
                 1,
                 red,
                 packed(1, 1, {1, 2, 3, 4}),
                 {1, 0, 1, 1},
                 BlendMode::copy,
                 {1, 2, 3, 4}},
        DrawCase{"PaddedRowsKeepTheirPadding",
                 1,
                 2,
                 join({red, {0, 255, 0, 255}}),
                 Surface{1, 2, 8, PixelOrder::rgbaPremultiplied, Bytes(16, pad)},
                 {0, 0, 1, 2},
                 BlendMode::copy,
                 join({red, {pad, pad, pad, pad}, {0, 255, 0, 255}, {pad, pad, pad, pad}})},
        DrawCase{"PaddedRowsDownscaled",
                 2,
                 2,
                 join({red, red, {0, 0, 255, 255}, {0, 0, 255, 255}}),
                 Surface{1, 1, 12, PixelOrder::bgraPremultiplied, Bytes(12, pad)},
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 join({{128, 0, 128, 255}, Bytes(8, pad)})},
        DrawCase{"ZeroSizeTarget", 1, 1, red, packed(0, 0, {}), {0, 0, 1, 1}, BlendMode::copy, {}},
        DrawCase{"ZeroHeightTargetWithPadding",
                 1,
                 1,
                 red,
                 Surface{3, 0, 16, PixelOrder::rgbaPremultiplied, {}},
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 {}},
        DrawCase{"EmptySourceDrawsNothingEvenWithCopy",
                 0,
                 0,
                 {},
                 packed(1, 1, {1, 2, 3, 4}),
                 {0, 0, 1, 1},
                 BlendMode::copy,
                 {1, 2, 3, 4}},
        DrawCase{"ZeroWidthRectangle",
                 1,
                 1,
                 red,
                 packed(1, 1, {1, 2, 3, 4}),
                 {0, 0, 0, 1},
                 BlendMode::copy,
                 {1, 2, 3, 4}},
        DrawCase{"NegativeRectangle",
                 1,
                 1,
                 red,
                 packed(1, 1, {1, 2, 3, 4}),
                 {1, 1, -1, -1},
                 BlendMode::copy,
                 {1, 2, 3, 4}},
        DrawCase{"NotANumberRectangle",
                 1,
                 1,
                 red,
                 packed(1, 1, {1, 2, 3, 4}),
                 {std::nan(""), 0, 1, 1},
                 BlendMode::copy,
                 {1, 2, 3, 4}},
        DrawCase{"InfiniteRectangle",
                 1,
                 1,
                 red,
                 packed(1, 1, {1, 2, 3, 4}),
                 {0, 0, std::numeric_limits<double>::infinity(), 1},
                 BlendMode::copy,
                 {1, 2, 3, 4}},
        // Vastly larger than the target: the target sees a sliver of the
        // source too thin to measure, and takes the pixel it lies in.
        DrawCase{"HugeRectangle",
                 2,
                 1,
                 join({red, {0, 0, 255, 255}}),
                 packed(1, 1, clear),
                 {-1e300, 0, 2e300, 1},
                 BlendMode::copy,
                 {0, 0, 255, 255}}),
    [](const auto& info) { return info.param.name; });

// A uniform colour comes out exactly, whatever the scale and wherever the
// rectangle's edges fall; partly covered pixels never exceed it.
TEST(DrawScaledUniform, PreservesTheColourExactly) {
    // Fully clear, opaque white, an opaque colour, a half-alpha premultiplied colour and the
    // smallest non-zero values, so both ends of the byte range are covered.
    const std::array<std::array<std::uint8_t, 4>, 5> colours = {
        {{0, 0, 0, 0}, {255, 255, 255, 255}, {37, 91, 200, 255}, {64, 0, 32, 128}, {1, 1, 1, 1}}};
    const PixelSize sourceSizes[] = {{1, 1}, {3, 7}, {17, 5}, {64, 64}, {1000, 3}};
    // Rectangles on whole pixels, with fractional edges, reaching past the target on every side,
    // and one too small to cover any whole pixel.
    const RectD rectangles[] = {
        {0, 0, 1, 1},          {0, 0, 12, 10},   {0, 0, 5, 3},         {0.25, 0.5, 10.3, 7.9},
        {-3.5, -2.25, 20, 20}, {2, 1, 0.5, 0.5}, {1.1, 0.9, 3.3, 2.7},
    };
    for (const auto& colour : colours) {
        for (const PixelSize& size : sourceSizes) {
            Bytes pixels;
            for (int i = 0; i < size.width * size.height; ++i) {
                pixels.insert(pixels.end(), colour.begin(), colour.end());
            }
            const Bitmap source = bitmapOf(size.width, size.height, pixels);
            for (const RectD& rect : rectangles) {
                SCOPED_TRACE(std::to_string(colour[0]) + "," + std::to_string(colour[3]) +
                             " from " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + " into " + std::to_string(rect.x) + "," +
                             std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
                             std::to_string(rect.height));
                // The target starts all zero, so copying at coverage c gives c × colour. A partly
                // covered or uncovered pixel therefore can only be at or below the colour.
                Surface target = packed(12, 10, Bytes(12 * 10 * 4, 0));
                drawScaled(source, target.view(), rect, BlendMode::copy);
                for (int y = 0; y < target.height; ++y) {
                    for (int x = 0; x < target.width; ++x) {
                        const std::uint8_t* p = target.bytes.data() + 4 * (y * target.width + x);
                        // True only when the pixel's unit square lies wholly inside the rectangle.
                        // Those pixels have coverage 1 and must equal the colour exactly.
                        const bool inside = x >= rect.x && x + 1 <= rect.x + rect.width &&
                                            y >= rect.y && y + 1 <= rect.y + rect.height;
                        for (int c = 0; c < 4; ++c) {
                            if (inside) {
                                // ASSERT returns from the test on the first mismatch, so one bad
                                // pixel ends all the loops instead of flooding the log.
                                ASSERT_EQ(p[c], colour[c]) << "at " << x << "," << y;
                            } else {
                                ASSERT_LE(p[c], colour[c]) << "at " << x << "," << y;
                            }
                        }
                    }
                }
            }
        }
    }
}

// The mean of long runs, which are summed several pixels at a time.
TEST(DrawScaledLongRuns, AverageExactly) {
    // Long single rows and columns, a multi-row shape, and small sizes, each averaged down to one
    // pixel.
    for (const PixelSize size : {PixelSize{1537, 1}, PixelSize{1, 1537}, PixelSize{513, 3},
                                 PixelSize{2, 2}, PixelSize{3, 1}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Bytes pixels;
        std::array<std::uint64_t, 4> sums{};
        const int count = size.width * size.height;
        for (int k = 0; k < count; ++k) {
            // Channels vary with k, and alpha is 255 so every channel is at most alpha, which
            // keeps the pixel validly premultiplied.
            const std::array<std::uint8_t, 4> p = {
                static_cast<std::uint8_t>(k % 256), static_cast<std::uint8_t>((k * 7) % 256),
                static_cast<std::uint8_t>(255 - (k * 3) % 256), 255};
            for (int c = 0; c < 4; ++c) {
                sums[c] += p[c];
            }
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
        const Bitmap source = bitmapOf(size.width, size.height, pixels);
        Surface target = packed(1, 1, clear);
        drawScaled(source, target.view(), {0, 0, 1, 1}, BlendMode::copy);
        for (int c = 0; c < 4; ++c) {
            // The rounded-half-up mean. For 2×2, red is 0, 1, 2, 3, giving 6 / 4 = 1.5, which
            // becomes 2; green is 0, 7, 14, 21, giving 10.5, which becomes 11.
            const auto expected = static_cast<int>(std::floor(double(sums[c]) / count + 0.5));
            EXPECT_EQ(target.bytes[c], expected) << "channel " << c;
        }
    }
}

// The area average computed the slow, obvious way: for every target pixel
// and every source pixel, the area where they overlap within the rectangle.
Bytes referenceDraw(const Bytes& source, int sourceWidth, int sourceHeight, Bytes target,
                    int targetWidth, int targetHeight, RectD rect) {
    // The size of one source pixel in target pixel units; the rectangle is split evenly among the
    // source pixels.
    const double pixelWidth = rect.width / sourceWidth;
    const double pixelHeight = rect.height / sourceHeight;
    // Length of the intersection of [a0, a1] and [b0, b1], or zero when they are disjoint.
    const auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
    };
    for (int ty = 0; ty < targetHeight; ++ty) {
        for (int tx = 0; tx < targetWidth; ++tx) {
            std::array<double, 4> drawn{};
            for (int sy = 0; sy < sourceHeight; ++sy) {
                for (int sx = 0; sx < sourceWidth; ++sx) {
                    // Pixels are axis-aligned squares, so their overlap area is the product of the
                    // horizontal and vertical overlaps.
                    const double area = overlap(tx, tx + 1, rect.x + sx * pixelWidth,
                                                rect.x + (sx + 1) * pixelWidth) *
                                        overlap(ty, ty + 1, rect.y + sy * pixelHeight,
                                                rect.y + (sy + 1) * pixelHeight);
                    for (int c = 0; c < 4; ++c) {
                        // The areas for one target pixel sum to its coverage, so drawn is coverage
                        // × the area-weighted mean of the source.
                        drawn[c] += area * source[4 * (sy * sourceWidth + sx) + c];
                    }
                }
            }
            const double coverage = overlap(tx, tx + 1, rect.x, rect.x + rect.width) *
                                    overlap(ty, ty + 1, rect.y, rect.y + rect.height);
            // With no coverage, drawn is zero and the formula would give back the same byte, so
            // skipping leaves the pixel as it was.
            if (coverage == 0) {
                continue;
            }
            for (int c = 0; c < 4; ++c) {
                std::uint8_t& byte = target[4 * (ty * targetWidth + tx) + c];
                // Copy's rule: the drawn amount plus the share of the old byte left uncovered,
                // rounded half up. The right side reads the old byte before it is replaced.
                byte =
                    static_cast<std::uint8_t>(std::floor(drawn[c] + (1 - coverage) * byte + 0.5));
            }
        }
    }
    return target;
}

TEST(DrawScaledReference, AgreesWithTheBruteForceAreaAverage) {
    // A fixed seed gives the same inputs on every run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    // Downscaling, upscaling, equal size with an offset, unequal x and y ratios, and rectangles
    // partly off the target.
    const struct {
        PixelSize source;
        PixelSize target;
        RectD rect;
    } cases[] = {
        {{40, 30}, {7, 5}, {0, 0, 7, 5}},          {{40, 30}, {7, 5}, {0.3, -0.6, 6.1, 5.9}},
        {{5, 4}, {13, 11}, {0.5, 0.25, 12, 10.5}}, {{9, 9}, {9, 9}, {-2.7, 1.3, 9, 9}},
        {{31, 2}, {4, 6}, {-1.5, 0.5, 6.25, 5}},   {{3, 50}, {6, 3}, {1.75, 0, 3.5, 2.6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source.width) + "x" + std::to_string(c.source.height) +
                     " into " + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y));
        Bytes source;
        for (int i = 0; i < c.source.width * c.source.height; ++i) {
            // Colour channels are scaled by alpha / 255 with truncating integer division, so each
            // stays at or below alpha; for example, 200 × 128 / 255 = 100.
            const int alpha = byte(random);
            for (int channel = 0; channel < 3; ++channel) {
                source.push_back(static_cast<std::uint8_t>(byte(random) * alpha / 255));
            }
            source.push_back(static_cast<std::uint8_t>(alpha));
        }
        Bytes before;
        // Random target bytes check that copy keeps the uncovered share of the old pixel.
        for (int i = 0; i < c.target.width * c.target.height * 4; ++i) {
            before.push_back(static_cast<std::uint8_t>(byte(random)));
        }
        const Bytes expected = referenceDraw(source, c.source.width, c.source.height, before,
                                             c.target.width, c.target.height, c.rect);
        Surface target = packed(c.target.width, c.target.height, before);
        drawScaled(bitmapOf(c.source.width, c.source.height, source), target.view(), c.rect,
                   BlendMode::copy);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The two sum in different orders; a value within a rounding
            // error of a half may round either way.
            ASSERT_NEAR(target.bytes[i], expected[i], 1) << "byte " << i;
        }
    }
}

TEST(DrawScaledSourceOrder, ReadsABgraSourceByItsOrder) {
    const Bytes bgraRed = {0, 0, 255, 255};
    // A view with one 4-byte row over bytes stored as BGRA. It does not own bgraRed, which must
    // outlive both draws.
    const PixelView source(1, 1, 4, bgraRed.data(), PixelOrder::bgraPremultiplied);
    Surface rgbaTarget = packed(1, 1, clear);
    // Into an RGBA target, the channels must come out swapped to red's RGBA bytes; into a BGRA
    // target, they must come out unchanged.
    drawScaled(source, rgbaTarget.view(), {0, 0, 1, 1}, BlendMode::copy);
    EXPECT_EQ(rgbaTarget.bytes, red);
    Surface bgraTarget = packed(1, 1, clear, PixelOrder::bgraPremultiplied);
    drawScaled(source, bgraTarget.view(), {0, 0, 1, 1}, BlendMode::copy);
    EXPECT_EQ(bgraTarget.bytes, bgraRed);
}

} // namespace
} // namespace lumin::graphics
