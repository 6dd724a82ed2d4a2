#include "platform/uikit/UIImage.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/uikit/UIGraphics.h"
#include "tests/platform/graphics/CorpusFiles.h"
#include "tests/platform/graphics/TestImages.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace lumin::graphics::testing;
using Bytes = std::vector<std::uint8_t>;

Ref<NSData> dataOf(Bytes bytes) {
    return NSData::from(std::move(bytes));
}

// A fresh device root in a temporary folder, removed afterwards.
class DeviceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumin-uiimage-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        lumin::foundation::DeviceRoot::set(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& devicePath, const Bytes& bytes) {
        const std::filesystem::path path = lumin::foundation::DeviceRoot::map(devicePath);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
};

TEST_F(DeviceFiles, AScaleSuffixOfTheFileNameGivesTheScale) {
    const Bytes icon = uniformRgbaPng(180, 180, {1, 2, 3, 255});
    const struct {
        std::string path;
        double scale;
        double points;
    } cases[] = {
        {"/Applications/App.app/icon.png", 1, 180},
        {"/Applications/App.app/icon@2x.png", 2, 90},
        {"/Applications/App.app/icon@3x.png", 3, 60},
        {"/Applications/App.app/icon@3x~iphone.png", 3, 60},
        {"/Applications/App.app/icon@4x.png", 1, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        write(c.path, icon);
        Ref<UIImage> image = UIImage::imageWithContentsOfFile(NSString::from(c.path));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->size(), CGSizeMake(c.points, c.points));
        EXPECT_EQ(CGImageGetWidth(image->CGImage()), 180u);
    }
}

TEST_F(DeviceFiles, AFileThatIsMissingOrNotAnImageGivesNone) {
    write("/var/mobile/notes.png", {'n', 'o', 't', 'e', 's'});
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(NSString::from("/var/mobile/missing.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(NSString::from("/var/mobile/notes.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(nullptr));
}

TEST(UIImage, DataThatDoesNotDecodeGivesNone) {
    Bytes truncated = uniformRgbaPng(16, 16, {1, 2, 3, 255});
    truncated.resize(truncated.size() / 2);
    const struct {
        std::string name;
        Bytes bytes;
    } cases[] = {
        {"no bytes", {}},
        {"text", {'h', 'i'}},
        {"truncated", truncated},
        {"over 64 megapixels", makePng({8193, 8192, 8, 6}, Bytes(1 + 4 * 8193, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(UIImage::imageWithData(dataOf(c.bytes)));
    }
    EXPECT_FALSE(UIImage::imageWithData(nullptr));
}

// The image made from data checks only the header before it decodes at its
// smallest size, so a file whose header is fine but whose data is not (cut
// short, say) must still give none: exactly the files the decoder refuses.
TEST(UIImage, EveryCorpusImageGivesAnImageExactlyWhenItDecodes) {
    std::vector<std::string> files;
    for (const std::string& name : corpusFileNames("png/pngsuite", ".png")) {
        files.push_back("png/pngsuite/" + name);
    }
    for (const char* folder : {"jpeg/go", "jpeg/libjpeg-turbo"}) {
        for (const char* extension : {".jpeg", ".jpg"}) {
            for (const std::string& name : corpusFileNames(folder, extension)) {
                files.push_back(std::string(folder) + "/" + name);
            }
        }
    }
    ASSERT_GT(files.size(), 180u) << "the corpus is missing";
    int refused = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Bytes bytes = readCorpusFile(file);
        lumin::Result<lumin::graphics::Bitmap> decoded = lumin::graphics::decodeImage(bytes);
        Ref<UIImage> image = UIImage::imageWithData(dataOf(bytes));
        ASSERT_EQ(static_cast<bool>(image), decoded.ok());
        if (!image) {
            ++refused;
            continue;
        }
        Ref<CGImage> bitmap = image->CGImage();
        EXPECT_EQ(CGImageGetWidth(bitmap), static_cast<std::size_t>(decoded.value().width()));
        EXPECT_EQ(CGImageGetHeight(bitmap), static_cast<std::size_t>(decoded.value().height()));
        EXPECT_EQ(bitmap->colourModel(), decoded.value().colourModel());
        EXPECT_EQ(bitmap->hasAlpha(), decoded.value().hasAlpha());
    }
    // The 14 corrupt PNGs, a truncated JPEG and a 12-bit one.
    EXPECT_EQ(refused, 16);
}

TEST(UIImage, SizeIsThePixelsDividedByTheScale) {
    const Bytes icon = uniformRgbaPng(180, 90, {1, 2, 3, 255});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double scale;
        double expectedScale;
        CGSize size;
    } cases[] = {
        {1, 1, {180, 90}}, {3, 3, {60, 30}},   {2.5, 2.5, {72, 36}},
        {0, 1, {180, 90}}, {-2, 1, {180, 90}}, {nan, 1, {180, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Ref<UIImage> image = UIImage::imageWithData(dataOf(icon), c.scale);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.expectedScale);
        EXPECT_EQ(image->size(), c.size);
    }
    EXPECT_EQ(UIImage::imageWithData(dataOf(icon))->scale(), 1.0);
}

// The canvas's one pixel, blue, green, red, alpha.
Bytes canvasPixel() {
    const auto* bytes =
        static_cast<const std::uint8_t*>(CGBitmapContextGetData(UIGraphicsGetCurrentContext()));
    return Bytes(bytes, bytes + 4);
}

TEST(UIImage, DrawsIntoTheCanvasWithTheBlendModeAndOpacity) {
    Ref<UIImage> opaqueBlue = UIImage::fromBitmap(uniformBitmap(1, 1, {0, 0, 255, 255}));
    Ref<UIImage> halfRed = UIImage::fromBitmap(uniformBitmap(1, 1, {128, 0, 0, 128}));
    const struct {
        std::string name;
        CGBlendMode mode;
        double alpha;
        Bytes expected; // blue, green, red, alpha
    } cases[] = {
        {"normal composes over", kCGBlendModeNormal, 1.0, {127, 0, 128, 255}},
        {"normal at half opacity", kCGBlendModeNormal, 0.5, {191, 0, 64, 255}},
        {"normal at no opacity", kCGBlendModeNormal, 0.0, {255, 0, 0, 255}},
        {"copy replaces", kCGBlendModeCopy, 1.0, {0, 0, 128, 128}},
        {"copy at half opacity", kCGBlendModeCopy, 0.5, {0, 0, 64, 64}},
        {"copy at no opacity clears", kCGBlendModeCopy, 0.0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIGraphicsBeginImageContext(CGSizeMake(1, 1));
        opaqueBlue->drawInRect(CGRectMake(0, 0, 1, 1), kCGBlendModeNormal, 1.0);
        halfRed->drawInRect(CGRectMake(0, 0, 1, 1), c.mode, c.alpha);
        EXPECT_EQ(canvasPixel(), c.expected);
        UIGraphicsEndImageContext();
    }
}

TEST(UIImage, DrawsInPointsFromTheCanvasTopLeft) {
    Ref<UIImage> red = UIImage::fromBitmap(uniformBitmap(3, 3, {255, 0, 0, 255}), 3);
    UIGraphicsBeginImageContext(CGSizeMake(2, 2));
    red->drawInRect(CGRectMake(1, 0, 1, 1), kCGBlendModeCopy, 1.0);
    const auto* bytes =
        static_cast<const std::uint8_t*>(CGBitmapContextGetData(UIGraphicsGetCurrentContext()));
    const Bytes clear(4, 0);
    const Bytes redPixel = {0, 0, 255, 255};
    Bytes expected = clear;
    for (const Bytes* pixel : {&redPixel, &clear, &clear}) {
        expected.insert(expected.end(), pixel->begin(), pixel->end());
    }
    EXPECT_EQ(Bytes(bytes, bytes + 16), expected);
    UIGraphicsEndImageContext();
}

TEST(UIImage, DrawsNothingWithoutACanvasOrABitmap) {
    Ref<UIImage> red = UIImage::fromBitmap(uniformBitmap(1, 1, {255, 0, 0, 255}));
    red->drawInRect(CGRectMake(0, 0, 1, 1), kCGBlendModeCopy, 1.0); // no canvas

    Ref<UIImage> withoutBitmap = UIImage::withoutBitmapForTesting(CGSizeMake(5, 7));
    EXPECT_EQ(withoutBitmap->size(), CGSizeMake(5, 7));
    EXPECT_FALSE(withoutBitmap->CGImage());
    UIGraphicsBeginImageContext(CGSizeMake(1, 1));
    withoutBitmap->drawInRect(CGRectMake(0, 0, 1, 1), kCGBlendModeCopy, 1.0);
    EXPECT_EQ(canvasPixel(), Bytes(4, 0));
    UIGraphicsEndImageContext();
}

} // namespace
