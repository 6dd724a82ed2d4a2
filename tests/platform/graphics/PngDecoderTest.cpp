#include "platform/graphics/PngDecoder.h"

#include "CorpusFiles.h"
#include "PngBuilder.h"

#include <array>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lumin::graphics {
namespace {

using testing::corpusFileNames;
using ::testing::HasSubstr;
using testing::makePng;
using testing::PngHeader;

using Rgba = std::array<int, 4>;

const std::string suiteFolder = "png/pngsuite";

std::vector<std::uint8_t> suiteFile(const std::string& name) {
    return testing::readCorpusFile(suiteFolder + "/" + name);
}

Rgba pixelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.row(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// What a PngSuite file name says about its image: "basn0g01" is basic,
// non-interlaced, colour type 0 (grey), 1 bit a sample.
struct SuiteName {
    std::string name;

    bool corrupt() const { return name[0] == 'x'; }
    int colourType() const { return name[4] - '0'; }
    bool interlaced() const { return name[3] == 'i'; }
    PixelSize size() const {
        if (name[0] == 's') { // "s07n3p02" is 7 × 7
            const int side = std::stoi(name.substr(1, 2));
            return {side, side};
        }
        // The pixel-aspect files are named for their pHYs chunk but are also
        // sized to show it: flat, high and square.
        if (name.starts_with("cdf")) {
            return {8, 32};
        }
        if (name.starts_with("cdh")) {
            return {32, 8};
        }
        if (name.starts_with("cds")) {
            return {8, 8};
        }
        return {32, 32};
    }
    ColourModel colourModel() const {
        switch (colourType()) {
        case 0:
        case 4:
            return ColourModel::grey;
        case 3:
            return ColourModel::indexed;
        default:
            return ColourModel::rgb;
        }
    }
    // An alpha channel (types 4 and 6), or a tRNS chunk: the "tb*" files
    // (transparent background), "tm3" (multiple transparency levels) and
    // "tp1" (transparent, no background); "tp0" is the opaque reference.
    bool hasAlpha() const {
        return colourType() == 4 || colourType() == 6 || name.starts_with("tb") ||
               name.starts_with("tm") || name.starts_with("tp1");
    }
};

class PngSuiteFile : public ::testing::TestWithParam<std::string> {};

TEST_P(PngSuiteFile, DecodesAsItsNameSaysOrIsRefused) {
    const SuiteName suite{GetParam()};
    const std::vector<std::uint8_t> bytes = suiteFile(GetParam());
    ASSERT_FALSE(bytes.empty()) << "corpus file missing";

    Result<Bitmap> decoded = decodePng(bytes);
    if (suite.corrupt()) {
        ASSERT_FALSE(decoded.ok());
        EXPECT_FALSE(decoded.error().message.empty());
        return;
    }
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const Bitmap& bitmap = decoded.value();
    EXPECT_EQ((PixelSize{bitmap.width(), bitmap.height()}), suite.size());
    EXPECT_EQ(bitmap.colourModel(), suite.colourModel());
    EXPECT_EQ(bitmap.hasAlpha(), suite.hasAlpha());

    // Premultiplied: no colour byte above its alpha; opaque without alpha.
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const Rgba p = pixelAt(bitmap, x, y);
            ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3]) << "at " << x << "," << y;
            if (!suite.hasAlpha()) {
                ASSERT_EQ(p[3], 255) << "at " << x << "," << y;
            }
        }
    }

    // The header read alone agrees with the decode.
    Result<ImageInfo> info = readPngInfo(bytes);
    ASSERT_TRUE(info.ok()) << info.error().message;
    EXPECT_EQ(info.value(), (ImageInfo{suite.size().width, suite.size().height, suite.colourModel(),
                                       suite.hasAlpha()}));
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteFile,
                         ::testing::ValuesIn(corpusFileNames(suiteFolder, ".png")),
                         [](const auto& info) {
                             return info.param.substr(0, info.param.size() - 4);
                         });

TEST(PngSuite, RefusesExactlyTheFourteenCorruptFiles) {
    const std::set<std::string> expected = {
        "xc1n0g08.png", "xc9n2c08.png", "xcrn0g04.png", "xcsn0g01.png", "xd0n2c08.png",
        "xd3n2c08.png", "xd9n2c08.png", "xdtn0g01.png", "xhdn0g08.png", "xlfn0g04.png",
        "xs1n0g01.png", "xs2n0g01.png", "xs4n0g01.png", "xs7n0g01.png"};
    std::set<std::string> refused;
    const std::vector<std::string> names = corpusFileNames(suiteFolder, ".png");
    ASSERT_FALSE(names.empty()) << "the PngSuite is missing from the corpus";
    for (const std::string& name : names) {
        if (!decodePng(suiteFile(name)).ok()) {
            refused.insert(name);
        }
    }
    EXPECT_EQ(refused, expected);
}

// Pixels whose values follow from the file's raw samples.
struct KnownPixel {
    const char* file;
    int x;
    int y;
    Rgba expected;
    const char* why;
};

void PrintTo(const KnownPixel& known, std::ostream* out) {
    *out << known.file << " at " << known.x << "," << known.y;
}

class PngKnownPixel : public ::testing::TestWithParam<KnownPixel> {};

TEST_P(PngKnownPixel, HasTheExpectedPremultipliedValue) {
    const KnownPixel& known = GetParam();
    Result<Bitmap> decoded = decodePng(suiteFile(known.file));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(pixelAt(decoded.value(), known.x, known.y), known.expected) << known.why;
}

INSTANTIATE_TEST_SUITE_P(
    PngSuite, PngKnownPixel,
    ::testing::Values(
        KnownPixel{"basn0g16.png",
                   15,
                   0,
                   {134, 134, 134, 255},
                   "16-bit 0x8700 rounds to 134 (34560 × 255 / 65535 = 134.5-); the high byte "
                   "alone would be 135"},
        KnownPixel{"basn0g16.png", 0, 0, {0, 0, 0, 255}, "16-bit black"},
        KnownPixel{"basn2c16.png", 10, 5, {173, 214, 0, 255}, "16-bit 0xad6b, 0xd6b5, 0"},
        KnownPixel{"basn2c16.png", 31, 31, {0, 0, 255, 255}, "16-bit 0xffff blue"},
        KnownPixel{"basn3p08.png", 5, 7, {119, 58, 0, 255}, "palette entry 61"},
        KnownPixel{"basn3p08.png", 0, 0, {1, 0, 0, 255}, "palette entry 165"},
        KnownPixel{"basn6a08.png",
                   10,
                   5,
                   {82, 51, 2, 82},
                   "(255, 159, 7) at alpha 82 premultiplied with rounding"},
        KnownPixel{"basn6a08.png", 16, 0, {131, 0, 4, 131}, "(255, 0, 8) at alpha 131"},
        KnownPixel{"basn6a08.png", 0, 0, {0, 0, 0, 0}, "alpha 0 hides (255, 0, 8)"},
        KnownPixel{"basn4a08.png", 10, 5, {68, 68, 68, 82}, "grey 213 at alpha 82"},
        KnownPixel{
            "tbbn3p08.png", 0, 0, {0, 0, 0, 0}, "palette entry 0 is white but transparent by tRNS"},
        KnownPixel{"tbbn3p08.png", 16, 16, {158, 158, 158, 255}, "entry 139, beyond tRNS"},
        KnownPixel{"tbbn0g04.png", 0, 0, {0, 0, 0, 0}, "grey 15 is the tRNS colour"},
        KnownPixel{"tbbn2c16.png",
                   0,
                   0,
                   {0, 0, 0, 0},
                   "16-bit white matches tRNS before the reduction to 8 bits"},
        KnownPixel{"tbbn2c16.png", 16, 16, {158, 158, 158, 255}, "16-bit 0x9e9e, opaque"},
        KnownPixel{"tbwn0g16.png", 0, 0, {0, 0, 0, 0}, "16-bit grey 0xffff is the tRNS grey"},
        KnownPixel{"tbrn2c08.png", 0, 0, {0, 0, 0, 0}, "white is the tRNS colour"},
        KnownPixel{"tbrn2c08.png", 16, 16, {158, 158, 158, 255}, "grey, opaque"}),
    [](const auto& info) {
        return std::string(info.param.file).substr(0, 8) + "_" + std::to_string(info.param.x) +
               "_" + std::to_string(info.param.y);
    });

// Grey below 8 bits is scaled to the full range: a sample s of b bits
// becomes s × 255 / (2^b − 1). The sets are the files' raw samples so scaled
// (basn0g04 uses samples 0 to 14).
TEST(PngDecoder, LowBitDepthGreyUsesTheFullRange) {
    const struct {
        const char* file;
        std::set<int> values;
    } cases[] = {
        {"basn0g01.png", {0, 255}},
        {"basn0g02.png", {0, 85, 170, 255}},
        {"basn0g04.png", {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Result<Bitmap> decoded = decodePng(suiteFile(c.file));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        std::set<int> seen;
        const Bitmap& bitmap = decoded.value();
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const Rgba p = pixelAt(bitmap, x, y);
                ASSERT_EQ(p[0], p[1]);
                ASSERT_EQ(p[1], p[2]);
                seen.insert(p[0]);
            }
        }
        EXPECT_EQ(seen, c.values);
    }
}

bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.bytes().begin(), a.bytes().end(), b.bytes().begin());
}

// Files that encode one image differently must decode to the same pixels:
// interlaced or not, image data split into any number of chunks, any zlib
// compression level.
TEST(PngDecoder, EncodingsOfOneImageDecodeAlike) {
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::vector<std::string> names = corpusFileNames(suiteFolder, ".png");
    const std::set<std::string> present(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string twin = name;
        twin[3] = 'n';
        if (name[3] == 'i' && present.contains(twin)) {
            pairs.emplace_back(name, twin);
        }
    }
    ASSERT_GE(pairs.size(), 20u);
    for (const char* split : {"oi2n0g16.png", "oi4n0g16.png", "oi9n0g16.png"}) {
        pairs.emplace_back(split, "oi1n0g16.png");
    }
    for (const char* split : {"oi2n2c16.png", "oi4n2c16.png", "oi9n2c16.png"}) {
        pairs.emplace_back(split, "oi1n2c16.png");
    }
    pairs.emplace_back("oi1n0g16.png", "basn0g16.png");
    pairs.emplace_back("oi1n2c16.png", "basn2c16.png");
    for (const char* level : {"z03n2c08.png", "z06n2c08.png", "z09n2c08.png"}) {
        pairs.emplace_back(level, "z00n2c08.png");
    }
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first + " vs " + second);
        Result<Bitmap> a = decodePng(suiteFile(first));
        Result<Bitmap> b = decodePng(suiteFile(second));
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_TRUE(samePixels(a.value(), b.value()));
    }
}

TEST(PngDecoder, OpaqueTransparencyReferenceHasNoAlpha) {
    // Same picture with and without a tRNS chunk.
    Result<Bitmap> opaque = decodePng(suiteFile("tp0n3p08.png"));
    Result<Bitmap> transparent = decodePng(suiteFile("tp1n3p08.png"));
    ASSERT_TRUE(opaque.ok() && transparent.ok());
    EXPECT_FALSE(opaque.value().hasAlpha());
    EXPECT_TRUE(transparent.value().hasAlpha());
}

TEST(PngDecoder, DecodesAHandMadeImage) {
    // 2 × 2 RGBA: red, half-transparent white; transparent green, opaque blue.
    const std::vector<std::uint8_t> scanlines = {
        0, 255, 0,   0, 255, 255, 255, 255, 128, //
        0, 0,   255, 0, 0,   0,   0,   255, 255, //
    };
    Result<Bitmap> decoded = decodePng(makePng({2, 2, 8, 6}, scanlines));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const Bitmap& bitmap = decoded.value();
    EXPECT_EQ(pixelAt(bitmap, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(bitmap, 1, 0), (Rgba{128, 128, 128, 128}));
    EXPECT_EQ(pixelAt(bitmap, 0, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(bitmap, 1, 1), (Rgba{0, 0, 255, 255}));
}

TEST(PngDecoder, RefusesAnOversizedHeaderBeforeAllocating) {
    // A valid file whose header claims 30000 × 30000 RGBA (3.6 GB decoded);
    // its data holds one row. Under AddressSanitizer an attempt to allocate
    // for the claim would be reported.
    const std::vector<std::uint8_t> row(1 + 4 * 30000, 0);
    const std::vector<std::uint8_t> png = makePng({30000, 30000, 8, 6}, row);

    Result<ImageInfo> info = readPngInfo(png);
    ASSERT_TRUE(info.ok()) << info.error().message;
    EXPECT_EQ(info.value().width, 30000);

    Result<Bitmap> decoded = decodePng(png);
    ASSERT_FALSE(decoded.ok());
    EXPECT_THAT(decoded.error().message, HasSubstr("30000x30000"));
    EXPECT_THAT(decoded.error().message, HasSubstr("limit"));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitizerMapsShadowMemory = true;
#else
constexpr bool sanitizerMapsShadowMemory = false;
#endif

// The largest address space (VmPeak, in KiB) this process has had.
long peakAddressSpaceKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kib = -1;
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmPeak: %ld kB", &kib) == 1) {
            break;
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kib;
}

// A chunk header may claim 2 GiB in a file of 51 bytes; libpng would allocate
// that much for the chunk before finding that the file ends. Each file is
// decoded in a child process, whose peak address space starts at what it
// has when forked, so its growth is what the decoding took.
TEST(PngDecoder, AChunkClaimingGigabytesCostsNoMemory) {
    if (sanitizerMapsShadowMemory) {
        GTEST_SKIP() << "a sanitizer's allocator reserves and maps memory its own way";
    }
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "pCAL", "sCAL", "sPLT", "prVt"}) {
        SCOPED_TRACE(type);
        std::vector<std::uint8_t> png = makePng({1, 1, 8, 6}, {0, 1, 2, 3, 4});
        // Cut after IHDR (8 + 25 bytes), then a chunk header claiming 2 GiB.
        png.resize(33);
        testing::appendBigEndian32(png, 0x7FFFFFFF);
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), {'a', 'b', 'c', 'd', 'e', 'f'});

        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const long before = peakAddressSpaceKiB();
            const bool decoded = decodePng(png).ok();
            const long grown = decoded ? -1 : peakAddressSpaceKiB() - before;
            const bool sent = ::write(ends[1], &grown, sizeof grown) == sizeof grown;
            ::_exit(sent ? 0 : 2);
        }
        ::close(ends[1]);
        long grownKiB = -2;
        const bool received = ::read(ends[0], &grownKiB, sizeof grownKiB) == sizeof grownKiB;
        ::close(ends[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_NE(grownKiB, -1) << "a truncated file decoded";
        EXPECT_LT(grownKiB, 64 * 1024) << "KiB of address space taken for the claim";
    }
}

TEST(PngDecoder, PixelLimitIsInclusive) {
    const std::vector<std::uint8_t> scanlines(3 * (1 + 2 * 4), 0); // 2 × 3 RGBA
    const std::vector<std::uint8_t> png = makePng({2, 3, 8, 6}, scanlines);
    const struct {
        std::uint64_t maxPixels;
        bool decodes;
    } cases[] = {{6, true}, {5, false}, {0, false}, {DecodeOptions::defaultMaxPixels, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxPixels);
        DecodeOptions options;
        options.maxPixels = c.maxPixels;
        EXPECT_EQ(decodePng(png, options).ok(), c.decodes);
    }
}

TEST(PngDecoder, RefusesTruncatedFiles) {
    for (const char* name : {"basn2c08.png", "basi6a16.png", "basn3p01.png"}) {
        const std::vector<std::uint8_t> whole = suiteFile(name);
        ASSERT_TRUE(decodePng(whole).ok());
        // Cut inside the signature, the header, and the image data. Cutting
        // only the trailing IEND chunk (12 bytes) leaves the pixels whole.
        for (std::size_t keep : {std::size_t{0}, std::size_t{7}, std::size_t{20}, std::size_t{40},
                                 whole.size() / 2, whole.size() - 13}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
            const std::vector<std::uint8_t> cut(whole.begin(),
                                                whole.begin() + static_cast<std::ptrdiff_t>(keep));
            Result<Bitmap> decoded = decodePng(cut);
            ASSERT_FALSE(decoded.ok());
            EXPECT_THAT(decoded.error().message,
                        ::testing::AnyOf(HasSubstr("end of data"), HasSubstr("no PNG signature")));
        }
    }
}

// Every single-byte corruption of small files either decodes or is refused;
// run under AddressSanitizer this catches reads and writes out of bounds.
TEST(PngDecoder, SurvivesEveryByteCorrupted) {
    for (const char* name : {"basn0g01.png", "basi3p02.png", "tbbn0g04.png"}) {
        const std::vector<std::uint8_t> whole = suiteFile(name);
        for (std::size_t at = 0; at < whole.size(); ++at) {
            for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
                std::vector<std::uint8_t> bytes = whole;
                bytes[at] ^= mask;
                Result<Bitmap> decoded = decodePng(bytes);
                if (!decoded.ok()) {
                    EXPECT_FALSE(decoded.error().message.empty());
                }
            }
        }
    }
}

TEST(PngDecoder, RefusesWhatIsNotPng) {
    const std::vector<std::uint8_t> jpegStart = {0xFF, 0xD8, 0xFF, 0xE0};
    EXPECT_FALSE(hasPngSignature(jpegStart));
    EXPECT_FALSE(hasPngSignature({}));
    Result<Bitmap> decoded = decodePng(jpegStart);
    ASSERT_FALSE(decoded.ok());
    EXPECT_THAT(decoded.error().message, HasSubstr("not PNG"));
}

} // namespace
} // namespace lumin::graphics
