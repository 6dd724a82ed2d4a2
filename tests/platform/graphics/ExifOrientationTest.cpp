// JPEGs that a camera stored turned or mirrored, with the Exif Orientation
// tag saying so: decoded the right way up when asked, as stored otherwise,
// and Exif data that is cut short or points anywhere ignored safely.

#include "platform/graphics/ExifOrientation.h"

#include "platform/foundation/NSData.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageDecoder.h"
#include "tests/platform/graphics/ExifPictures.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lumin::graphics {
namespace {

using testing::colourOf;
using testing::exifWithOrientation;
using testing::OrientationCase;
using testing::orientationCases;
using testing::Rgb8;
using testing::storedJpeg;
using testing::storedPicture;
using testing::uprightHeight;
using testing::uprightWidth;

void expectColourNear(const Bitmap& bitmap, int x, int y, Rgb8 wanted) {
    const std::uint8_t* pixel = bitmap.row(y) + 4 * x;
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(pixel[channel], wanted[static_cast<std::size_t>(channel)], 2)
            << "at (" << x << ", " << y << ") channel " << channel;
    }
}

// The four quadrants of a decoded picture, sampled well inside each.
void expectQuadrants(const Bitmap& bitmap, const std::string& quadrants) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    expectColourNear(bitmap, w / 4, h / 4, colourOf(quadrants[0]));
    expectColourNear(bitmap, 3 * w / 4, h / 4, colourOf(quadrants[1]));
    expectColourNear(bitmap, w / 4, 3 * h / 4, colourOf(quadrants[2]));
    expectColourNear(bitmap, 3 * w / 4, 3 * h / 4, colourOf(quadrants[3]));
}

DecodeOptions uprightOptions() {
    DecodeOptions options;
    options.orientation = ExifOrientationUse::upright;
    return options;
}
const DecodeOptions upright = uprightOptions();

TEST(ExifOrientation, EachOrientationDecodesTheRightWayUpInEitherByteOrder) {
    for (const OrientationCase& c : orientationCases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) +
                         (bigEndian ? " big-endian" : " little-endian"));
            const std::vector<std::uint8_t> jpeg = storedJpeg(c, bigEndian);

            Result<ImageInfo> info = readImageInfo(jpeg);
            ASSERT_TRUE(info) << info.error().message;
            EXPECT_EQ(info.value().exifOrientation, c.orientation);

            Result<Bitmap> turned = decodeImage(jpeg, upright);
            ASSERT_TRUE(turned) << turned.error().message;
            ASSERT_EQ(turned.value().width(), uprightWidth);
            ASSERT_EQ(turned.value().height(), uprightHeight);
            expectQuadrants(turned.value(), "ABCD");

            // A raw reading keeps the pixels as the file stores them.
            Result<Bitmap> stored = decodeImage(jpeg);
            ASSERT_TRUE(stored) << stored.error().message;
            expectQuadrants(stored.value(), c.stored);
        }
    }
}

// A reduced decode serves the size wanted upright: for a quarter turn, the
// stored picture must cover it with width and height swapped.
TEST(ExifOrientation, AReducedDecodeCoversTheUprightSizeWanted) {
    const std::vector<std::uint8_t> jpeg = storedJpeg(orientationCases[5], true);
    const PixelSize cases[] = {{2, 8}, {16, 2}, {4, 2}, {32, 16}};
    for (const PixelSize wanted : cases) {
        SCOPED_TRACE(std::to_string(wanted.width) + "x" + std::to_string(wanted.height));
        DecodeOptions options = upright;
        options.minimumSize = wanted;
        Result<Bitmap> turned = decodeImage(jpeg, options);
        ASSERT_TRUE(turned) << turned.error().message;
        EXPECT_GE(turned.value().width(), wanted.width);
        EXPECT_GE(turned.value().height(), wanted.height);
        // Still twice as wide as tall: turned, not squeezed.
        EXPECT_EQ(turned.value().width(), 2 * turned.value().height());
    }
}

TEST(ExifOrientation, AnImageOverEncodedBytesHasTheUprightSizeWhenAskedFor) {
    const std::vector<std::uint8_t> jpeg = storedJpeg(orientationCases[7], false);
    auto turned = CGImage::fromEncodedData(NSData::from(jpeg), upright);
    ASSERT_TRUE(turned) << turned.error().message;
    EXPECT_EQ(turned.value()->width(), uprightWidth);
    EXPECT_EQ(turned.value()->height(), uprightHeight);
    auto pixels = turned.value()->pixelsFor({uprightWidth, uprightHeight});
    ASSERT_TRUE(pixels);
    expectQuadrants(*pixels.value(), "ABCD");

    auto stored = CGImage::fromEncodedData(NSData::from(jpeg));
    ASSERT_TRUE(stored) << stored.error().message;
    EXPECT_EQ(stored.value()->width(), uprightHeight);
    EXPECT_EQ(stored.value()->height(), uprightWidth);
}

// Exif segments a broken or hostile writer could leave: each is read as "no
// orientation", and the picture decodes as stored.
struct BadSegmentCase {
    const char* name;
    std::vector<std::uint8_t> app1;
};

std::vector<std::uint8_t> edited(std::vector<std::uint8_t> bytes, std::size_t at,
                                 std::vector<std::uint8_t> replacement) {
    std::copy(replacement.begin(), replacement.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

TEST(ExifOrientation, BrokenExifDataIsIgnored) {
    // Offsets below count from the payload's start: "Exif\0\0" is 6 bytes,
    // the TIFF header 8, the entry count 2, then 12 bytes an entry.
    const std::vector<std::uint8_t> good = exifWithOrientation(6, true);
    const std::size_t tiff = 6;
    const std::size_t orientationEntry = tiff + 8 + 2 + 12;
    const BadSegmentCase cases[] = {
        {"not Exif", {'h', 't', 't', 'p', ':', '/', '/', 'n', 's'}},
        {"no TIFF header", {'E', 'x', 'i', 'f', 0, 0}},
        {"unknown byte order", edited(good, tiff, {'M', 'I'})},
        {"not TIFF", edited(good, tiff + 2, {0, 43})},
        {"directory beyond the end", edited(good, tiff + 4, {0, 0, 0xFF, 0xF0})},
        {"directory at the largest offset", edited(good, tiff + 4, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"more entries than there are bytes, none of them the orientation",
         edited(edited(good, tiff + 8, {0xFF, 0xFF}), orientationEntry, {0x01, 0x31})},
        {"orientation as a long", edited(good, orientationEntry + 2, {0, 4})},
        {"two values", edited(good, orientationEntry + 4, {0, 0, 0, 2})},
        {"orientation 0", edited(good, orientationEntry + 8, {0, 0})},
        {"orientation 9", edited(good, orientationEntry + 8, {0, 9})},
        {"orientation 0xFFFF", edited(good, orientationEntry + 8, {0xFF, 0xFF})},
    };
    for (const BadSegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exifOrientationOf(c.app1), uprightOrientation);
        const std::vector<std::uint8_t> jpeg = storedPicture(orientationCases[5], c.app1);
        Result<Bitmap> decoded = decodeImage(jpeg, upright);
        ASSERT_TRUE(decoded) << decoded.error().message;
        expectQuadrants(decoded.value(), orientationCases[5].stored);
    }
    // Cut anywhere before the orientation's value is complete, the segment
    // says nothing; every read stays inside what is there.
    for (std::size_t length = 0; length < orientationEntry + 10; ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
        EXPECT_EQ(exifOrientationOf(cut), uprightOrientation);
    }
    EXPECT_EQ(exifOrientationOf(good), 6);
}

// A file may carry XMP in an APP1 segment of its own before the Exif one.
TEST(ExifOrientation, TheExifSegmentIsFoundAfterAnotherApp1) {
    const std::vector<std::uint8_t> plain = storedJpeg(orientationCases[2], false);
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    std::vector<std::uint8_t> xmpSegment = {0xFF, 0xE1, 0,
                                            static_cast<std::uint8_t>(xmp.size() + 3)};
    xmpSegment.insert(xmpSegment.end(), xmp.begin(), xmp.end());
    xmpSegment.push_back(0);
    // The XMP segment goes right after the start-of-image marker.
    std::vector<std::uint8_t> jpeg(plain.begin(), plain.begin() + 2);
    jpeg.insert(jpeg.end(), xmpSegment.begin(), xmpSegment.end());
    jpeg.insert(jpeg.end(), plain.begin() + 2, plain.end());
    Result<ImageInfo> info = readImageInfo(jpeg);
    ASSERT_TRUE(info) << info.error().message;
    EXPECT_EQ(info.value().exifOrientation, 3);
    Result<Bitmap> turned = decodeImage(jpeg, upright);
    ASSERT_TRUE(turned) << turned.error().message;
    expectQuadrants(turned.value(), "ABCD");
}

} // namespace
} // namespace lumin::graphics
