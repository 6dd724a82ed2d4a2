#include "platform/graphics/ImageDecoder.h"

#include "CorpusFiles.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lumin::graphics {
namespace {

using testing::corpusPath;
using ::testing::HasSubstr;
using testing::readCorpusFile;
using ::testing::StartsWith;

const std::string pngFile = "png/pngsuite/basn6a08.png";
const std::string jpegFile = "jpeg/go/video-005.gray.jpeg";

TEST(ImageDecoder, SniffsTheFormatFromTheBytes) {
    const struct {
        std::vector<std::uint8_t> bytes;
        ImageFormat expected;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ImageFormat::png},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, ImageFormat::unknown}, // signature cut short
        {{0x89, 'P', 'N', 'G', '\n', '\n', 0x1A, '\n'}, ImageFormat::unknown},
        {{0xFF, 0xD8, 0xFF}, ImageFormat::jpeg},
        {{0xFF, 0xD8, 0x00}, ImageFormat::unknown},
        {{'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::unknown},
        {{}, ImageFormat::unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sniffImageFormat(c.bytes), c.expected);
    }
}

TEST(ImageDecoder, DecodesEitherFormat) {
    Result<Bitmap> png = decodeImage(readCorpusFile(pngFile));
    ASSERT_TRUE(png.ok()) << png.error().message;
    EXPECT_EQ(png.value().colourModel(), ColourModel::rgb);
    EXPECT_TRUE(png.value().hasAlpha());

    Result<Bitmap> jpeg = decodeImage(readCorpusFile(jpegFile));
    ASSERT_TRUE(jpeg.ok()) << jpeg.error().message;
    EXPECT_EQ(jpeg.value().colourModel(), ColourModel::grey);

    Result<ImageInfo> pngInfo = readImageInfo(readCorpusFile(pngFile));
    ASSERT_TRUE(pngInfo.ok());
    EXPECT_EQ(pngInfo.value(), (ImageInfo{32, 32, ColourModel::rgb, true}));
    Result<ImageInfo> jpegInfo = readImageInfo(readCorpusFile(jpegFile));
    ASSERT_TRUE(jpegInfo.ok());
    EXPECT_EQ(jpegInfo.value(), (ImageInfo{150, 103, ColourModel::grey, false}));
}

TEST(ImageDecoder, PassesOptionsToTheDecoder) {
    DecodeOptions options;
    options.minimumSize = PixelSize{1, 1};
    Result<Bitmap> jpeg = decodeImage(readCorpusFile(jpegFile), options);
    ASSERT_TRUE(jpeg.ok());
    EXPECT_EQ(jpeg.value().width(), 19);
    options.maxPixels = 100;
    for (const std::string& file : {jpegFile, pngFile}) {
        Result<Bitmap> refused = decodeImage(readCorpusFile(file), options);
        ASSERT_FALSE(refused.ok()) << file;
        EXPECT_EQ(refused.error().kind, ErrorKind::TooLarge) << file;
    }
}

TEST(ImageDecoder, RefusesOtherData) {
    const struct {
        std::vector<std::uint8_t> bytes;
        ErrorKind kind;
        const char* message;
    } cases[] = {
        {{}, ErrorKind::Invalid, "no image data"},
        {{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
         ErrorKind::Unsupported,
         "not a PNG or JPEG image"},
        {{'<', '?', 'x', 'm', 'l'}, ErrorKind::Unsupported, "not a PNG or JPEG image"},
    };
    for (const auto& c : cases) {
        Result<Bitmap> decoded = decodeImage(c.bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_THAT(decoded.error().message, HasSubstr(c.message));
        Result<ImageInfo> info = readImageInfo(c.bytes);
        ASSERT_FALSE(info.ok());
        EXPECT_EQ(info.error().kind, c.kind);
        EXPECT_THAT(info.error().message, HasSubstr(c.message));
    }
}

TEST(ImageDecoder, ScaleFollowsTheFileName) {
    const struct {
        const char* path;
        double scale;
    } cases[] = {
        {"icon.png", 1},
        {"icon@2x.png", 2},
        {"icon@3x.jpg", 3},
        {"folder/Artwork@3x.jpeg", 3},
        {"icon@2x~iphone.png", 2},
        {"icon@3x~ipad.png", 3},
        {"icon@2x", 2},
        {"icon@4x.png", 1},
        {"icon@2x.backup.png", 1},
        {"@2x/icon.png", 1},
        {"icon2x.png", 1},
        {"", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaleFromFileName(c.path), c.scale) << c.path;
    }
}

// A folder of its own for each test, removed afterwards.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumin-graphics-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(ImageFiles, LoadsAnImageFile) {
    Result<Bitmap> loaded = loadImageFile(corpusPath(pngFile));
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_EQ(loaded.value().width(), 32);

    // The content decides the format, not the extension.
    const std::filesystem::path misnamed = write("photo.png", readCorpusFile(jpegFile));
    Result<Bitmap> jpeg = loadImageFile(misnamed);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error().message;
    EXPECT_EQ(jpeg.value().width(), 150);
}

TEST_F(ImageFiles, FailuresNameTheFileAndTheProblem) {
    const std::filesystem::path missing = folder_ / "missing@2x.png";
    const std::filesystem::path text = write("notes.png", {'h', 'e', 'l', 'l', 'o'});
    const std::filesystem::path empty = write("empty.jpg", {});
    const std::filesystem::path corrupt =
        write("corrupt.png", readCorpusFile("png/pngsuite/xcsn0g01.png"));
    const std::filesystem::path fifo = folder_ / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        ErrorKind kind;
        const char* problem;
    } cases[] = {
        {missing, ErrorKind::FileMissing, "no such file"},
        {folder_, ErrorKind::FileUnreadable, "is a folder, not a file"},
        {fifo, ErrorKind::FileUnreadable, "is not a regular file"}, // refused at once
        {text, ErrorKind::Unsupported, "not a PNG or JPEG image"},
        {empty, ErrorKind::Invalid, "no image data"},
        {corrupt, ErrorKind::Invalid, "CRC error"},
    };
    for (const auto& c : cases) {
        Result<Bitmap> loaded = loadImageFile(c.path);
        ASSERT_FALSE(loaded.ok()) << c.path;
        EXPECT_EQ(loaded.error().kind, c.kind) << c.path;
        EXPECT_THAT(loaded.error().message, StartsWith(c.path.string() + ": "));
        EXPECT_THAT(loaded.error().message, HasSubstr(c.problem));
    }
}

TEST_F(ImageFiles, ReadsFilesUpToTheLimit) {
    const std::vector<std::uint8_t> bytes(200000, 7); // several read pieces
    const std::filesystem::path path = write("big.bin", bytes);

    Result<std::vector<std::uint8_t>> exact = readImageFileBytes(path, bytes.size());
    ASSERT_TRUE(exact.ok()) << exact.error().message;
    EXPECT_EQ(exact.value(), bytes);

    Result<std::vector<std::uint8_t>> over = readImageFileBytes(path, bytes.size() - 1);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().kind, ErrorKind::TooLarge);
    EXPECT_THAT(over.error().message, StartsWith(path.string() + ": "));
    EXPECT_THAT(over.error().message, HasSubstr("over the limit of 199999 bytes"));
}

} // namespace
} // namespace lumin::graphics
