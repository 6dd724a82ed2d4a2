#include "platform/graphics/JpegDecoder.h"

#include "CorpusFiles.h"

#include <array>
#include <cctype>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumin::graphics {
namespace {

using testing::corpusFileNames;
using ::testing::HasSubstr;
using testing::readCorpusFile;

const std::string goFolder = "jpeg/go";
const std::string turboFolder = "jpeg/libjpeg-turbo";

std::array<double, 4> meanColour(const Bitmap& bitmap) {
    std::array<double, 4> sums{};
    const auto bytes = bitmap.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        sums[i % 4] += bytes[i];
    }
    const double pixels = static_cast<double>(bitmap.width()) * bitmap.height();
    for (double& sum : sums) {
        sum /= pixels;
    }
    return sums;
}

bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.bytes().begin(), a.bytes().end(), b.bytes().begin());
}

struct CorpusJpeg {
    std::string folder;
    std::string name;
};

std::vector<CorpusJpeg> corpusJpegs() {
    std::vector<CorpusJpeg> files;
    for (const std::string& folder : {goFolder, turboFolder}) {
        for (const char* extension : {".jpeg", ".jpg"}) {
            for (const std::string& name : corpusFileNames(folder, extension)) {
                files.push_back({folder, name});
            }
        }
    }
    return files;
}

void PrintTo(const CorpusJpeg& file, std::ostream* out) {
    *out << file.folder << "/" << file.name;
}

class CorpusJpegFile : public ::testing::TestWithParam<CorpusJpeg> {};

// Every file decodes to its header's size and colour model, except the two
// that cannot: one cut short between progressive scans, and one of 12-bit
// samples, which an 8-bit libjpeg does not decode.
TEST_P(CorpusJpegFile, DecodesOrIsRefusedCleanly) {
    const CorpusJpeg& file = GetParam();
    const std::vector<std::uint8_t> bytes = readCorpusFile(file.folder + "/" + file.name);
    ASSERT_FALSE(bytes.empty()) << "corpus file missing";
    const bool truncated = file.name.find("truncated") != std::string::npos;
    const bool twelveBit = file.name == "testorig12.jpg";

    Result<Bitmap> decoded = decodeJpeg(bytes);
    if (truncated || twelveBit) {
        ASSERT_FALSE(decoded.ok());
        EXPECT_THAT(decoded.error().message, HasSubstr(truncated ? "truncated" : "precision 12"));
        return;
    }
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const Bitmap& bitmap = decoded.value();
    const PixelSize expectedSize =
        file.folder == goFolder ? PixelSize{150, 103} : PixelSize{227, 149};
    EXPECT_EQ((PixelSize{bitmap.width(), bitmap.height()}), expectedSize);
    const bool grey = file.name.find("gray") != std::string::npos;
    EXPECT_EQ(bitmap.colourModel(), grey ? ColourModel::grey : ColourModel::rgb);
    EXPECT_FALSE(bitmap.hasAlpha());
    for (std::size_t i = 3; i < bitmap.bytes().size(); i += 4) {
        ASSERT_EQ(bitmap.bytes()[i], 255) << "JPEG pixels are opaque";
    }
    if (grey) {
        for (std::size_t i = 0; i < bitmap.bytes().size(); i += 4) {
            ASSERT_EQ(bitmap.bytes()[i], bitmap.bytes()[i + 1]);
            ASSERT_EQ(bitmap.bytes()[i], bitmap.bytes()[i + 2]);
        }
    }

    Result<ImageInfo> info = readJpegInfo(bytes);
    ASSERT_TRUE(info.ok()) << info.error().message;
    EXPECT_EQ(info.value(),
              (ImageInfo{expectedSize.width, expectedSize.height, bitmap.colourModel(), false}));
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusJpegFile, ::testing::ValuesIn(corpusJpegs()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(JpegCorpus, IsPresent) {
    EXPECT_EQ(corpusJpegs().size(), 29u);
}

// Progressive coding changes only the order in which coefficients are
// stored, so such a file decodes exactly as its sequential twin.
TEST(JpegDecoder, ProgressiveFilesDecodeAsTheirSequentialTwins) {
    const std::pair<std::string, std::string> pairs[] = {
        {goFolder + "/video-001.progressive.jpeg", goFolder + "/video-001.jpeg"},
        {goFolder + "/video-001.q50.420.progressive.jpeg", goFolder + "/video-001.q50.420.jpeg"},
        {goFolder + "/video-001.q50.444.progressive.jpeg", goFolder + "/video-001.q50.444.jpeg"},
        {goFolder + "/video-005.gray.q50.progressive.jpeg", goFolder + "/video-005.gray.q50.jpeg"},
    };
    for (const auto& [recoded, reference] : pairs) {
        SCOPED_TRACE(recoded);
        Result<Bitmap> a = decodeJpeg(readCorpusFile(recoded));
        Result<Bitmap> b = decodeJpeg(readCorpusFile(reference));
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_TRUE(samePixels(a.value(), b.value()));
    }
}

double meanAbsoluteDifference(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.bytes().size(); ++i) {
        sum += std::abs(int(a.bytes()[i]) - int(b.bytes()[i]));
    }
    return sum / static_cast<double>(a.bytes().size());
}

// libjpeg-turbo's reference images, encoded from one picture with
// arithmetic coding and with another DCT, decode nearly alike.
TEST(JpegDecoder, ArithmeticCodedImageMatchesItsHuffmanTwin) {
    Result<Bitmap> reference = decodeJpeg(readCorpusFile(turboFolder + "/testorig.jpg"));
    ASSERT_TRUE(reference.ok());
    for (const char* name : {"testimgari.jpg", "testimgint.jpg"}) {
        SCOPED_TRACE(name);
        Result<Bitmap> other = decodeJpeg(readCorpusFile(turboFolder + "/" + name));
        ASSERT_TRUE(other.ok()) << other.error().message;
        ASSERT_EQ(other.value().width(), reference.value().width());
        EXPECT_LT(meanAbsoluteDifference(other.value(), reference.value()), 1.0);
    }
}

// Every variant of the same video frame (chroma subsampling, RGB storage,
// quality 50) has about the same average colour as the reference.
TEST(JpegDecoder, ColourVariantsAgreeWithTheReference) {
    Result<Bitmap> reference = decodeJpeg(readCorpusFile(goFolder + "/video-001.jpeg"));
    ASSERT_TRUE(reference.ok());
    const auto expected = meanColour(reference.value());
    for (const std::string& name : corpusFileNames(goFolder, ".jpeg")) {
        if (!name.starts_with("video-001.") || name.find("truncated") != std::string::npos ||
            name.find("cmyk") != std::string::npos) {
            continue;
        }
        SCOPED_TRACE(name);
        Result<Bitmap> variant = decodeJpeg(readCorpusFile(goFolder + "/" + name));
        ASSERT_TRUE(variant.ok()) << variant.error().message;
        const auto mean = meanColour(variant.value());
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(mean[c], expected[c], 2.0) << "channel " << c;
        }
    }
}

double correlation(const Bitmap& a, const Bitmap& b, int channel) {
    const auto x = a.bytes();
    const auto y = b.bytes();
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    double n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < x.size(); i += 4) {
        sx += x[i];
        sy += y[i];
        sxx += double(x[i]) * x[i];
        syy += double(y[i]) * y[i];
        sxy += double(x[i]) * y[i];
        n += 1;
    }
    return (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
}

// The CMYK file was made from the same frame through a colour profile; with
// no colour management the conversion is darker than the reference, but each
// channel must follow it closely. Reading the inverted (Adobe) CMYK as
// ink amounts would turn the channels' correlation negative.
TEST(JpegDecoder, CmykDecodesToRgbFollowingTheReference) {
    Result<Bitmap> cmyk = decodeJpeg(readCorpusFile(goFolder + "/video-001.cmyk.jpeg"));
    Result<Bitmap> reference = decodeJpeg(readCorpusFile(goFolder + "/video-001.jpeg"));
    ASSERT_TRUE(cmyk.ok()) << cmyk.error().message;
    ASSERT_TRUE(reference.ok());
    EXPECT_EQ(cmyk.value().colourModel(), ColourModel::rgb);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(correlation(cmyk.value(), reference.value(), c), 0.9) << "channel " << c;
    }
}

TEST(JpegDecoder, PicksTheSmallestScaleCoveringTheMinimumSize) {
    // testorig.jpg is 227 × 149: 1/2 gives 114 × 75, 1/4 57 × 38, 1/8 29 × 19
    // (libjpeg rounds up).
    const std::vector<std::uint8_t> bytes = readCorpusFile(turboFolder + "/testorig.jpg");
    const struct {
        std::optional<PixelSize> minimum;
        PixelSize expected;
    } cases[] = {
        {std::nullopt, {227, 149}},        {PixelSize{0, 0}, {29, 19}},
        {PixelSize{1, 1}, {29, 19}},       {PixelSize{29, 19}, {29, 19}},
        {PixelSize{30, 19}, {57, 38}},     {PixelSize{29, 20}, {57, 38}},
        {PixelSize{57, 38}, {57, 38}},     {PixelSize{58, 1}, {114, 75}},
        {PixelSize{1, 75}, {114, 75}},     {PixelSize{115, 1}, {227, 149}},
        {PixelSize{227, 149}, {227, 149}}, {PixelSize{5000, 5000}, {227, 149}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum ? std::to_string(c.minimum->width) + "x" +
                                     std::to_string(c.minimum->height)
                               : "none");
        DecodeOptions options;
        options.minimumSize = c.minimum;
        Result<Bitmap> decoded = decodeJpeg(bytes, options);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ((PixelSize{decoded.value().width(), decoded.value().height()}), c.expected);
    }
}

TEST(JpegDecoder, ReducedDecodeKeepsTheAverageColour) {
    // (Not the CMYK file: its conversion to RGB is not linear, so converting
    // block averages differs from averaging converted pixels.)
    for (const char* name : {"video-001.jpeg", "video-001.progressive.jpeg",
                             "video-001.q50.410.jpeg", "video-005.gray.jpeg"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = readCorpusFile(goFolder + "/" + name);
        DecodeOptions eighth;
        eighth.minimumSize = PixelSize{1, 1};
        Result<Bitmap> full = decodeJpeg(bytes);
        Result<Bitmap> reduced = decodeJpeg(bytes, eighth);
        ASSERT_TRUE(full.ok() && reduced.ok());
        EXPECT_EQ(reduced.value().width(), 19); // 150 / 8 rounded up
        const auto fullMean = meanColour(full.value());
        const auto reducedMean = meanColour(reduced.value());
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(reducedMean[c], fullMean[c], 2.0) << "channel " << c;
        }
    }
}

TEST(JpegDecoder, RefusesTruncatedData) {
    for (const char* name :
         {"video-001.jpeg", "video-001.progressive.jpeg", "video-005.gray.jpeg"}) {
        const std::vector<std::uint8_t> whole = readCorpusFile(goFolder + "/" + name);
        // Down to a file that lacks only its end-of-image marker: the decoder
        // cannot tell it from one that lacks pixels.
        for (std::size_t keep :
             {std::size_t{3}, std::size_t{100}, std::size_t{400}, whole.size() / 3,
              whole.size() / 2, whole.size() - 40, whole.size() - 2}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
            const std::vector<std::uint8_t> cut(whole.begin(),
                                                whole.begin() + static_cast<std::ptrdiff_t>(keep));
            Result<Bitmap> decoded = decodeJpeg(cut);
            ASSERT_FALSE(decoded.ok());
            EXPECT_THAT(decoded.error().message,
                        ::testing::AnyOf(HasSubstr("Premature end"), HasSubstr("premature end")));
        }
    }
}

// Finds the first start-of-frame marker (SOF0..SOF2) and returns the offset
// of its height field.
std::size_t frameHeaderSizeOffset(const std::vector<std::uint8_t>& jpeg) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) {
            return i + 5;
        }
    }
    return 0;
}

TEST(JpegDecoder, RefusesAnOversizedHeaderBeforeAllocating) {
    std::vector<std::uint8_t> bytes = readCorpusFile(turboFolder + "/testorig.jpg");
    const std::size_t at = frameHeaderSizeOffset(bytes);
    ASSERT_NE(at, 0u);
    // 30000 × 30000 (0x7530): 3.6 GB decoded.
    bytes[at] = 0x75;
    bytes[at + 1] = 0x30;
    bytes[at + 2] = 0x75;
    bytes[at + 3] = 0x30;

    Result<ImageInfo> info = readJpegInfo(bytes);
    ASSERT_TRUE(info.ok()) << info.error().message;
    EXPECT_EQ(info.value().width, 30000);
    EXPECT_EQ(info.value().height, 30000);

    for (std::optional<PixelSize> minimum :
         {std::optional<PixelSize>{}, std::optional{PixelSize{1, 1}}}) {
        DecodeOptions options;
        options.minimumSize = minimum;
        Result<Bitmap> decoded = decodeJpeg(bytes, options);
        ASSERT_FALSE(decoded.ok());
        EXPECT_THAT(decoded.error().message, HasSubstr("30000x30000"));
        EXPECT_THAT(decoded.error().message, HasSubstr("limit"));
    }
}

TEST(JpegDecoder, PixelLimitIsInclusive) {
    const std::vector<std::uint8_t> bytes = readCorpusFile(turboFolder + "/testorig.jpg");
    DecodeOptions options;
    options.maxPixels = 227 * 149;
    EXPECT_TRUE(decodeJpeg(bytes, options).ok());
    options.maxPixels -= 1;
    EXPECT_FALSE(decodeJpeg(bytes, options).ok());
}

// The bytes of the first scan: its start-of-scan segment and entropy-coded
// data, up to the next marker.
std::vector<std::uint8_t> firstScan(const std::vector<std::uint8_t>& jpeg, std::size_t& end) {
    std::size_t start = 0;
    while (start + 1 < jpeg.size() && !(jpeg[start] == 0xFF && jpeg[start + 1] == 0xDA)) {
        ++start;
    }
    end = start + 2;
    // A marker is 0xFF followed by anything but a stuffed zero or a restart.
    while (end + 1 < jpeg.size() &&
           !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] & 0xF8) != 0xD0)) {
        ++end;
    }
    return {jpeg.begin() + static_cast<std::ptrdiff_t>(start),
            jpeg.begin() + static_cast<std::ptrdiff_t>(end)};
}

TEST(JpegDecoder, BoundsTheNumberOfProgressiveScans) {
    const std::vector<std::uint8_t> original =
        readCorpusFile(goFolder + "/video-001.q50.420.progressive.jpeg");
    std::size_t scanEnd = 0;
    const std::vector<std::uint8_t> scan = firstScan(original, scanEnd);
    // The first scan sets the DC coefficients from scratch: repeating it
    // changes nothing but the work done.
    const auto withRepeats = [&](int repeats) {
        std::vector<std::uint8_t> bytes(original.begin(),
                                        original.begin() + static_cast<std::ptrdiff_t>(scanEnd));
        for (int i = 0; i < repeats; ++i) {
            bytes.insert(bytes.end(), scan.begin(), scan.end());
        }
        bytes.insert(bytes.end(), original.begin() + static_cast<std::ptrdiff_t>(scanEnd),
                     original.end());
        return bytes;
    };
    Result<Bitmap> reference = decodeJpeg(original);
    Result<Bitmap> fewRepeats = decodeJpeg(withRepeats(10));
    ASSERT_TRUE(reference.ok());
    ASSERT_TRUE(fewRepeats.ok()) << fewRepeats.error().message;
    EXPECT_TRUE(samePixels(fewRepeats.value(), reference.value()));

    Result<Bitmap> manyRepeats = decodeJpeg(withRepeats(600));
    ASSERT_FALSE(manyRepeats.ok());
    EXPECT_THAT(manyRepeats.error().message, HasSubstr("more than 500 scans"));
}

// Every single-byte corruption either decodes or is refused; run under
// AddressSanitizer this catches reads and writes out of bounds.
TEST(JpegDecoder, SurvivesEveryByteCorrupted) {
    for (const char* name : {"video-005.gray.q50.jpeg", "video-001.q50.420.progressive.jpeg"}) {
        const std::vector<std::uint8_t> whole = readCorpusFile(goFolder + "/" + name);
        for (std::size_t at = 0; at < whole.size(); ++at) {
            std::vector<std::uint8_t> bytes = whole;
            bytes[at] ^= 0xFF;
            Result<Bitmap> decoded = decodeJpeg(bytes);
            if (!decoded.ok()) {
                EXPECT_FALSE(decoded.error().message.empty());
            }
        }
    }
}

TEST(JpegDecoder, RefusesWhatIsNotJpeg) {
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{}, "not JPEG"},
        {{0xFF, 0xD8}, "not JPEG"},
        {{0x89, 'P', 'N', 'G'}, "not JPEG"},
        {{0xFF, 0xD8, 0xFF, 0xD9}, "JPEG"}, // start and end, no image
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, "Premature end"},
    };
    for (const auto& c : cases) {
        Result<Bitmap> decoded = decodeJpeg(c.bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_THAT(decoded.error().message, HasSubstr(c.message));
    }
}

} // namespace
} // namespace lumin::graphics
