/*
 * Tests Bitmap creation, its colour model and alpha flag, its moves and its pixel views, plus
 * isValidPixelLayout and PixelView over a buffer the test owns. Bitmap::create answers an
 * optional, empty when the sizes are refused. A bitmap it makes holds zero-filled 4-byte pixels in
 * packed rows of width × 4 bytes. The view tests check the addressing: row y starts y × rowBytes
 * into the buffer, and pixel x is 4 × x bytes into its row.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <limits>

namespace lumin::graphics {
namespace {

TEST(Bitmap, CreatesZeroFilledPackedPixels) {
    // A zero in either dimension is still accepted and gives an empty bitmap with no bytes; 1000 ×
    // 1 checks a long single row.
    const struct {
        int width;
        int height;
    } cases[] = {{0, 0}, {0, 5}, {5, 0}, {1, 1}, {3, 2}, {1000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::optional<Bitmap> bitmap = Bitmap::create(c.width, c.height);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->width(), c.width);
        EXPECT_EQ(bitmap->height(), c.height);
        // Packed rows: 3 × 2 gives rows of 12 bytes and 24 bytes in all.
        EXPECT_EQ(bitmap->rowBytes(), static_cast<std::size_t>(c.width) * 4);
        EXPECT_EQ(bitmap->bytes().size(), static_cast<std::size_t>(c.width) * c.height * 4);
        EXPECT_EQ(bitmap->empty(), c.width == 0 || c.height == 0);
        EXPECT_TRUE(std::all_of(bitmap->bytes().begin(), bitmap->bytes().end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

// Sizes from corrupt input are refused before anything is allocated: under
// AddressSanitizer an attempt to allocate them would be reported.
TEST(Bitmap, RefusesNegativeAndOversizedDimensions) {
    // Negative sizes and pixel counts that are too large must both give no bitmap; 32768 × 32769
    // is 1,073,774,592 pixels, 32768 more than 2^30.
    const struct {
        int width;
        int height;
    } cases[] = {
        {-1, 1},
        {1, -1},
        {INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX}, // fits in 64 bits, far beyond the cap
        {INT_MAX, 2},
        {1 << 15, (1 << 15) + 1}, // one row over the cap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // create must answer nullopt rather than clamp or wrap the sizes.
        EXPECT_FALSE(Bitmap::create(c.width, c.height).has_value());
    }
}

TEST(Bitmap, KeepsWhatItWasDecodedFrom) {
    // The four-argument create records the source's colour model and alpha flag, and the accessors
    // give them back unchanged.
    std::optional<Bitmap> grey = Bitmap::create(2, 2, ColourModel::grey, false);
    ASSERT_TRUE(grey.has_value());
    EXPECT_EQ(grey->colourModel(), ColourModel::grey);
    EXPECT_FALSE(grey->hasAlpha());
    std::optional<Bitmap> indexed = Bitmap::create(2, 2, ColourModel::indexed, true);
    ASSERT_TRUE(indexed.has_value());
    EXPECT_EQ(indexed->colourModel(), ColourModel::indexed);
    EXPECT_TRUE(indexed->hasAlpha());
}

TEST(Bitmap, MovingHandsOverThePixelsAndEmptiesTheSource) {
    std::optional<Bitmap> original = Bitmap::create(3, 2, ColourModel::grey, false);
    ASSERT_TRUE(original.has_value());
    // Byte 5 is the second channel of the second pixel, a mark to follow through both moves.
    original->bytes()[5] = 42;
    // Keeping the buffer address shows whether a move hands over the same memory or copies it.
    const std::uint8_t* pixels = original->bytes().data();

    Bitmap moved = std::move(*original);
    EXPECT_EQ(moved.bytes().data(), pixels);
    EXPECT_EQ(moved.bytes()[5], 42);
    EXPECT_EQ(moved.width(), 3);
    EXPECT_EQ(moved.colourModel(), ColourModel::grey);
    // The moved-from bitmap is left empty with no bytes, not still pointing at pixels it no longer
    // owns.
    EXPECT_TRUE(original->empty());
    EXPECT_TRUE(original->bytes().empty());

    // Move assignment onto a bitmap that already has pixels must take the source's buffer and
    // size.
    std::optional<Bitmap> other = Bitmap::create(1, 1);
    ASSERT_TRUE(other.has_value());
    *other = std::move(moved);
    EXPECT_EQ(other->bytes().data(), pixels);
    EXPECT_EQ(other->height(), 2);
    // The moved-from bitmap is read again here, and it must be in the empty state.
    EXPECT_TRUE(moved.empty());
}

TEST(Bitmap, ViewsShowItsPixelsInRgbaOrder) {
    std::optional<Bitmap> bitmap = Bitmap::create(3, 2);
    ASSERT_TRUE(bitmap.has_value());
    MutablePixelView writable = bitmap->mutableView();
    // Sets the alpha of pixel (2, 1): row 1 starts at byte 12 and pixel 2 sits 8 bytes into it, so
    // this is byte 23.
    writable.pixel(2, 1)[3] = 7;
    const PixelView view = bitmap->view();
    EXPECT_EQ(view.width(), 3);
    EXPECT_EQ(view.height(), 2);
    EXPECT_EQ(view.rowBytes(), 12u);
    // The bitmap's view reports premultiplied RGBA and points at the bitmap's own bytes, not at a
    // copy.
    EXPECT_EQ(view.order(), PixelOrder::rgbaPremultiplied);
    EXPECT_EQ(view.pixels(), bitmap->bytes().data());
    EXPECT_EQ(view.pixel(2, 1)[3], 7);
    EXPECT_EQ(bitmap->bytes()[12 + 8 + 3], 7);
    EXPECT_EQ(bitmap->row(1), bitmap->bytes().data() + 12);
}

TEST(PixelLayout, AcceptsOnlyAddressableGeometry) {
    constexpr std::size_t maxSize = std::numeric_limits<std::size_t>::max();
    // A layout is valid when each row holds width × 4 bytes and the last row, starting at (height
    // − 1) × rowBytes, ends inside size_t. With rowBytes max / 2, height 2 puts the last row at
    // max / 2, ending at max / 2 + 4. Height 3 starts it at max − 1, and 4 more bytes overflow.
    const struct {
        int width;
        int height;
        std::size_t rowBytes;
        bool valid;
    } cases[] = {
        {0, 0, 0, true},
        {1, 1, 4, true},
        {2, 1, 7, false}, // rows shorter than their pixels
        {2, 1, 8, true},
        {2, 3, 100, true}, // padded rows
        {-1, 1, 4, false},
        {1, -1, 4, false},
        {0, 1000, 0, true},
        {1, 3, maxSize / 2, false}, // the last row would end past the address space
        {1, 2, maxSize / 2, true},
        {INT_MAX, 1, static_cast<std::size_t>(INT_MAX) * 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " rows of " +
                     std::to_string(c.rowBytes));
        // Zero width with zero-byte rows is accepted at any height, since no byte is ever
        // addressed.
        EXPECT_EQ(isValidPixelLayout(c.width, c.height, c.rowBytes), c.valid);
    }
}

TEST(PixelView, ConvertsFromMutableAndAddressesPaddedRows) {
    // Two rows of 12 bytes for 2 pixels each, leaving 4 bytes of padding at the end of each row.
    std::uint8_t buffer[2 * 12] = {};
    const MutablePixelView writable(2, 2, 12, buffer, PixelOrder::bgraPremultiplied);
    // Pixel (1, 1), first channel: row 1 starts at 12, plus 4 for pixel 1, gives buffer[16].
    writable.pixel(1, 1)[0] = 9;
    EXPECT_EQ(buffer[12 + 4], 9);
    // A MutablePixelView converts to a read-only PixelView with the same pointer, stride and pixel
    // order.
    const PixelView view = writable;
    EXPECT_EQ(view.order(), PixelOrder::bgraPremultiplied);
    EXPECT_EQ(view.row(1), buffer + 12);
    EXPECT_EQ(view.pixel(1, 1)[0], 9);
    EXPECT_TRUE(PixelView().empty());
}

} // namespace
} // namespace lumin::graphics
