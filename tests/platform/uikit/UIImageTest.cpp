/*
 * Tests UIImage's loaders, its point size and its drawing. The DeviceFiles fixture makes a
 * temporary folder and points DeviceRoot at it, and write() places bytes at device paths mapped
 * into that folder, so the file and bundle loaders read real files. The file tests cover scale
 * suffixes, missing or broken files and how a bundle lookup picks a file. The in-memory tests
 * cover rendering-mode copies, agreement with decodeImage over a corpus, how the scale argument is
 * checked, and drawing into a UIGraphics canvas with a blend mode and an opacity.
 */
#include "platform/uikit/UIImage.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIScreen.h"
#include "tests/platform/graphics/CorpusFiles.h"
#include "tests/platform/graphics/TestImages.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace lumin::graphics::testing;
using Bytes = std::vector<std::uint8_t>;

// Takes the bytes by value and moves them on, so a caller's temporary vector is not copied again
// here.
Ref<NSData> dataOf(Bytes bytes) {
    return NSData::from(std::move(bytes));
}

// A fresh device root in a temporary folder, removed afterwards.
class DeviceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs a writable buffer that ends in XXXXXX, which it replaces in place, so the
        // path is first turned into a std::string whose data() can be written.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumin-uiimage-XXXXXX");
        // If the folder cannot be made, the ASSERT ends the test before DeviceRoot is pointed
        // anywhere.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // From here on, every DeviceRoot::map call and every loader in the test resolves device
        // paths inside this folder.
        lumin::foundation::DeviceRoot::set(root_);
    }
    // Removes everything the test wrote, named pipes included.
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& devicePath, const Bytes& bytes) {
        // Maps the device path to a host path, for example "/var/mobile/notes.png" to a file under
        // root_.
        const std::filesystem::path path = lumin::foundation::DeviceRoot::map(devicePath);
        // The parent folders must exist first, because an ofstream does not create them.
        std::filesystem::create_directories(path.parent_path());
        // The ofstream is a temporary, so it flushes and closes at the end of this statement and
        // the file is complete before any loader reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
};

// All five files hold the same 180-pixel image, so only the name can change the result. "@2x"
// gives scale 2, so 180 / 2 = 90 points. The "~iphone" tag after "@3x" still gives scale 3. "@4x"
// is not taken as a scale and gives 1.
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
        // Each case writes its own path, so files from earlier cases stay in the folder without
        // being read.
        write(c.path, icon);
        Ref<UIImage> image = UIImage::imageWithContentsOfFile(NSString::from(c.path));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->size(), CGSizeMake(c.points, c.points));
        // The bitmap keeps its 180 pixels whatever the scale, so only size() is divided.
        EXPECT_EQ(CGImageGetWidth(image->CGImage()), 180u);
    }
}

// Three ways to get no image: a path with no file, a file whose bytes do not decode, and a null
// path.
TEST_F(DeviceFiles, AFileThatIsMissingOrNotAnImageGivesNone) {
    write("/var/mobile/notes.png", {'n', 'o', 't', 'e', 's'});
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(NSString::from("/var/mobile/missing.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(NSString::from("/var/mobile/notes.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(nullptr));
}

// A bundle's image files: "icon" 30 points wide at every scale, so the
// scale tells which file was read.
struct BundleImageCase {
    // This name only labels the case in the failure trace.
    std::string name;
    std::vector<std::string> good;    // files that decode
    std::vector<std::string> corrupt; // files that do not
    std::vector<std::string> fifos;   // named pipes nobody writes into
    // Set as the main screen's display scale just before the lookup.
    CGFloat screenScale;
    // The name given to imageNamedInBundle, with or without an extension or a scale suffix.
    std::string asked;
    double expectedScale; // 0: none
};

// Each case shows one rule. The screen's scale is taken first. Failing that, the highest scale
// present wins, even above the screen's: a screen of 1 given @2x and @3x reads @3x. A file that
// does not decode, or a named pipe, is skipped. A name that already carries an extension or a
// scale picks that exact file. A name that climbs out of the bundle gives none.
TEST_F(DeviceFiles, ABundlesImageIsTheBestScaleThatReads) {
    const std::vector<std::string> all = {"icon.png", "icon@2x.png", "icon@3x.png"};
    const BundleImageCase cases[] = {
        {"the screen's scale first", all, {}, {}, 3, "icon", 3},
        {"at scale 2", all, {}, {}, 2, "icon", 2},
        {"at scale 1 the plain file", all, {}, {}, 1, "icon", 1},
        {"else the highest there is", {"icon.png", "icon@2x.png"}, {}, {}, 3, "icon", 2},
        {"a screen of 1 still prefers 3 to 2",
         {"icon@2x.png", "icon@3x.png"},
         {},
         {},
         1,
         "icon",
         3},
        {"only the plain file", {"icon.png"}, {}, {}, 3, "icon", 1},
        {"a corrupt file is passed over", {"icon@2x.png"}, {"icon@3x.png"}, {}, 3, "icon", 2},
        {"a named pipe is passed over", {"icon.png"}, {}, {"icon@3x.png"}, 3, "icon", 1},
        {"only a corrupt file", {}, {"icon@3x.png", "icon.png"}, {}, 3, "icon", 0},
        {"only a named pipe", {}, {}, {"icon@3x.png"}, 3, "icon", 0},
        {"no file", {"other.png"}, {}, {}, 3, "icon", 0},
        {"a name with its extension is the file", all, {}, {}, 3, "icon.png", 1},
        {"a name with its scale is the file", all, {}, {}, 3, "icon@2x", 2},
        {"a name with both", all, {}, {}, 1, "icon@3x.png", 3},
        {"a name leaving the bundle", all, {}, {}, 3, "../icon", 0},
    };
    // Each case gets its own numbered bundle folder, so files written for an earlier case cannot
    // be found by a later one.
    int bundleNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = "/Library/Art" + std::to_string(++bundleNumber) + ".bundle";
        write(folder + "/Info.plist", {});
        for (const std::string& file : c.good) {
            const int scale = file.find("@3x") != std::string::npos   ? 3
                              : file.find("@2x") != std::string::npos ? 2
                                                                      : 1;
            write(folder + "/" + file, uniformRgbaPng(30 * scale, 10 * scale, {1, 2, 3, 255}));
        }
        for (const std::string& file : c.corrupt) {
            // These bytes do not decode, and they are written under each name the case lists as
            // corrupt.
            write(folder + "/" + file, {0x89, 'P', 'N', 'G', 0, 1, 2});
        }
        for (const std::string& file : c.fifos) {
            // The pipe is made at the mapped host path. Nothing ever writes into it, so a loader
            // that opened it to read would block, and these cases expect it to be passed over
            // instead.
            const auto path = lumin::foundation::DeviceRoot::map(folder + "/" + file);
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        // The screen scale is global state, so it is set only around the lookup.
        UIScreen::mainScreen()->setDisplayScale(c.screenScale);
        const Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(folder));
        ASSERT_TRUE(bundle);
        const Ref<UIImage> image =
            UIImage::imageNamedInBundle(NSString::from(c.asked), bundle, nullptr);
        // Put back to 3, the default that later cases and the screen test start from, before any
        // assertion can leave the loop early.
        UIScreen::mainScreen()->setDisplayScale(3);
        // An expected scale of 0 means the lookup should give no image.
        if (c.expectedScale == 0) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.expectedScale);
        // Whichever file was read, the size is 30 × 10 points, so only the scale tells the files
        // apart.
        EXPECT_EQ(image->size(), CGSizeMake(30, 10));
    }
}

// The first lookup succeeds, which shows that the bundle and its file are fine. The three refusals
// after it therefore come from a null name, an empty name and a null bundle.
TEST_F(DeviceFiles, ABundlesImageNeedsANameAndABundle) {
    write("/Library/Art.bundle/icon.png", uniformRgbaPng(3, 3, {1, 2, 3, 255}));
    const Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from("/Library/Art.bundle"));
    ASSERT_TRUE(UIImage::imageNamedInBundle(NSString::from("icon"), bundle, nullptr));
    EXPECT_FALSE(UIImage::imageNamedInBundle(nullptr, bundle, nullptr));
    EXPECT_FALSE(UIImage::imageNamedInBundle(NSString::from(""), bundle, nullptr));
    EXPECT_FALSE(UIImage::imageNamedInBundle(NSString::from("icon"), nullptr, nullptr));
}

// imageWithRenderingMode gives a new object for every mode, even the mode the image already has.
// The copy shares the same CGImage and keeps scale 2, so 6 × 4 pixels stay 3 × 2 points. The
// original's mode is left as it was. An image without a bitmap keeps its given size through the
// copy.
TEST(UIImage, ARenderingModeIsANewImageOfTheSamePixels) {
    Ref<UIImage> original = UIImage::imageWithData(dataOf(uniformRgbaPng(6, 4, {1, 2, 3, 255})), 2);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->renderingMode(), UIImageRenderingModeAutomatic);
    for (const UIImageRenderingMode mode :
         {UIImageRenderingModeAlwaysTemplate, UIImageRenderingModeAlwaysOriginal,
          UIImageRenderingModeAutomatic}) {
        SCOPED_TRACE(mode);
        Ref<UIImage> moded = original->imageWithRenderingMode(mode);
        EXPECT_NE(moded, original);
        EXPECT_EQ(moded->renderingMode(), mode);
        EXPECT_EQ(moded->CGImage(), original->CGImage());
        EXPECT_EQ(moded->scale(), 2);
        EXPECT_EQ(moded->size(), CGSizeMake(3, 2));
    }
    EXPECT_EQ(original->renderingMode(), UIImageRenderingModeAutomatic);
    Ref<UIImage> sized = UIImage::withoutBitmapForTesting(CGSizeMake(7, 9))
                             ->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
    EXPECT_EQ(sized->size(), CGSizeMake(7, 9));
}

// The artwork is drawn by the renderer's library, which these tests do not
// load: without it there is none, not a crash.
TEST(UIImage, KitArtworkWithoutTheRendererIsNone) {
    EXPECT_FALSE(UIImage::kitImageNamed(NSString::from("UITintedCircularButtonCheckmark.png")));
}

// The cases are no bytes, text, a valid PNG cut to half its length, and an image over the pixel
// limit. 8193 × 8192 is 67,117,056 pixels, one column more than 8192 × 8192 = 67,108,864. That
// image is given a single row of data: 1 + 4 × 8193 bytes.
TEST(UIImage, DataThatDoesNotDecodeGivesNone) {
    Bytes truncated = uniformRgbaPng(16, 16, {1, 2, 3, 255});
    // Cut to half its length, so the header is complete but the data ends early.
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
    // Null data gives no image as well.
    EXPECT_FALSE(UIImage::imageWithData(nullptr));
}

// The image made from data checks only the header before it decodes at its
// smallest size, so a file whose header is fine but whose data is not (cut
// short, say) must still give none: exactly the files the decoder refuses.
TEST(UIImage, EveryCorpusImageGivesAnImageExactlyWhenItDecodes) {
    // Gathers every PNG in one corpus folder and every .jpeg and .jpg in two others, each as a
    // path relative to the corpus.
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
    // A low count means the corpus files were not found, which would make the loop below prove
    // almost nothing.
    ASSERT_GT(files.size(), 180u) << "the corpus is missing";
    int refused = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Bytes bytes = readCorpusFile(file);
        lumin::Result<lumin::graphics::Bitmap> decoded = lumin::graphics::decodeImage(bytes);
        Ref<UIImage> image = UIImage::imageWithData(dataOf(bytes));
        // ASSERT rather than EXPECT: on a mismatch the test stops before decoded.value() is read
        // from a failed result.
        ASSERT_EQ(static_cast<bool>(image), decoded.ok());
        if (!image) {
            ++refused;
            continue;
        }
        Ref<CGImage> bitmap = image->CGImage();
        // The image keeps the decoder's pixel width and height, colour model and alpha, not just
        // some image.
        EXPECT_EQ(CGImageGetWidth(bitmap), static_cast<std::size_t>(decoded.value().width()));
        EXPECT_EQ(CGImageGetHeight(bitmap), static_cast<std::size_t>(decoded.value().height()));
        EXPECT_EQ(bitmap->colourModel(), decoded.value().colourModel());
        EXPECT_EQ(bitmap->hasAlpha(), decoded.value().hasAlpha());
    }
    // The 14 corrupt PNGs, a truncated JPEG and a 12-bit one.
    EXPECT_EQ(refused, 16);
}

// Size is the pixels divided by the scale: at 2.5, 180 × 90 pixels give 72 × 36 points. A scale of
// 0, a negative scale or NaN falls back to 1. With no scale argument the scale is 1.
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
    // Reads the first four bytes of the current context's bitmap. A canvas of at least one pixel
    // must be current, or there is nothing to read.
    const auto* bytes =
        static_cast<const std::uint8_t*>(CGBitmapContextGetData(UIGraphicsGetCurrentContext()));
    return Bytes(bytes, bytes + 4);
}

// Opaque blue is drawn first, then a red of value 128 with alpha 128 on top. Normal at full
// opacity: blue 255 × (1 − 128/255) = 127, red 128. At half opacity the effective alpha is 64:
// blue 255 × (1 − 64/255) = 191, red 64. Copy replaces the pixel outright, so its alpha becomes
// the red's alpha times the opacity.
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
        // Each case draws on a fresh 1 × 1 canvas, so earlier cases leave nothing behind.
        UIGraphicsBeginImageContext(CGSizeMake(1, 1));
        opaqueBlue->drawInRect(CGRectMake(0, 0, 1, 1), kCGBlendModeNormal, 1.0);
        halfRed->drawInRect(CGRectMake(0, 0, 1, 1), c.mode, c.alpha);
        EXPECT_EQ(canvasPixel(), c.expected);
        UIGraphicsEndImageContext();
    }
}

// The 3-pixel image at scale 3 is 1 point square. It is drawn at point (1, 0) on a 2 × 2 canvas
// and lands in the second pixel of the first row in memory. So y 0 is the top row, and four pixels
// take 16 bytes.
TEST(UIImage, DrawsInPointsFromTheCanvasTopLeft) {
    Ref<UIImage> red = UIImage::fromBitmap(uniformBitmap(3, 3, {255, 0, 0, 255}), 3);
    UIGraphicsBeginImageContext(CGSizeMake(2, 2));
    red->drawInRect(CGRectMake(1, 0, 1, 1), kCGBlendModeCopy, 1.0);
    const auto* bytes =
        static_cast<const std::uint8_t*>(CGBitmapContextGetData(UIGraphicsGetCurrentContext()));
    const Bytes clear(4, 0);
    // Red is stored blue, green, red, alpha, so its red byte comes third.
    const Bytes redPixel = {0, 0, 255, 255};
    Bytes expected = clear;
    // The expected canvas, row by row: clear, red, then two clear pixels.
    for (const Bytes* pixel : {&redPixel, &clear, &clear}) {
        expected.insert(expected.end(), pixel->begin(), pixel->end());
    }
    EXPECT_EQ(Bytes(bytes, bytes + 16), expected);
    UIGraphicsEndImageContext();
}

TEST(UIImage, DrawsNothingWithoutACanvasOrABitmap) {
    Ref<UIImage> red = UIImage::fromBitmap(uniformBitmap(1, 1, {255, 0, 0, 255}));
    // With no current context, drawing must return without touching anything.
    red->drawInRect(CGRectMake(0, 0, 1, 1), kCGBlendModeCopy, 1.0); // no canvas

    // An image without a bitmap still reports the size it was given.
    Ref<UIImage> withoutBitmap = UIImage::withoutBitmapForTesting(CGSizeMake(5, 7));
    EXPECT_EQ(withoutBitmap->size(), CGSizeMake(5, 7));
    EXPECT_FALSE(withoutBitmap->CGImage());
    UIGraphicsBeginImageContext(CGSizeMake(1, 1));
    // Even in copy mode, drawing an image that has no bitmap leaves the cleared canvas all zeros.
    withoutBitmap->drawInRect(CGRectMake(0, 0, 1, 1), kCGBlendModeCopy, 1.0);
    EXPECT_EQ(canvasPixel(), Bytes(4, 0));
    UIGraphicsEndImageContext();
}

} // namespace
