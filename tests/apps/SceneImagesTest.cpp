// A scene's images as the SpringBoard stand-in reads them, with Lumin
// injected: a palette, grey or grey+alpha PNG icon, as optimisers write them,
// is tinted exactly as its RGBA twin with the same pixels; a JPEG a camera
// stored turned, with an Exif orientation, shows and is averaged the right
// way up.

#include "platform/graphics/ImageDecoder.h"
#include "tests/apps/ToolProcess.h"
#include "tests/platform/graphics/ColourModelTwins.h"
#include "tests/platform/graphics/ExifPictures.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumin::graphics::testing::ColourModelTwin;
using lumin::graphics::testing::colourModelTwins;
using lumin::graphics::testing::OrientationCase;
using lumin::graphics::testing::orientationCases;
using lumin::graphics::testing::rgbaTwinPng;
using lumin::graphics::testing::storedJpeg;
using lumin::graphics::testing::storedPicture;
using lumin::testing::DeviceRootFixture;
using lumin::testing::runTool;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using nlohmann::json;

std::string asText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

void expectSameColour(const json& shown, const json& twin) {
    ASSERT_TRUE(shown.is_object()) << shown;
    ASSERT_TRUE(twin.is_object()) << twin;
    EXPECT_GT(twin["alpha"].get<double>(), 0) << "the twin is tinted";
    for (const char* channel : {"red", "green", "blue", "alpha"}) {
        EXPECT_NEAR(shown[channel].get<double>(), twin[channel].get<double>(), 1e-6) << channel;
    }
}

TEST(SceneImages, AFileInAnotherColourModelIsTintedAsItsRgbaTwin) {
    DeviceRootFixture device;
    device.writeSettings(DeviceRootFixture::settingsXml("<key>colorizeWidgets</key><true/>"));
    for (const ColourModelTwin& c : colourModelTwins) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        folder.write("odd.png", asText(c.file(c.colours)));
        folder.write("twin.png", asText(rgbaTwinPng(c.colours)));
        // Each file for a notification of an app of its own and for a widget.
        const fs::path scene = folder.write("scene.json", R"({
            "notifications": [
                {"app": "com.example.odd", "icon": "odd.png", "title": "Odd", "message": "m"},
                {"app": "com.example.twin", "icon": "twin.png", "title": "Twin", "message": "m"}
            ],
            "widgets": [{"name": "Odd", "icon": "odd.png"}, {"name": "Twin", "icon": "twin.png"}]
        })");
        const ToolRun run = runTool({"springboard", "--device-root", device.root().string(),
                                     "--scene", scene.string(), "--report", "-"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json report = json::parse(run.out);
        ASSERT_EQ(report["notifications"].size(), 2u);
        ASSERT_EQ(report["widgets"].size(), 2u);
        {
            SCOPED_TRACE("notification");
            expectSameColour(report["notifications"][0]["material"],
                             report["notifications"][1]["material"]);
        }
        {
            SCOPED_TRACE("widget");
            expectSameColour(report["widgets"][0]["background"],
                             report["widgets"][1]["background"]);
        }
    }
}

// Every image of the scene (wallpaper, icon, artwork) is the one file, so
// whichever is drawn or averaged the wrong way round shows.
const char* const pictureScene = R"({
    "wallpaper": "picture.jpg",
    "notifications": [{"app": "com.example.app", "icon": "picture.jpg", "title": "T", "message": "m"}],
    "widgets": [{"name": "W", "icon": "picture.jpg"}],
    "nowPlaying": {"title": "Track", "artist": "Artist", "artwork": "picture.jpg"}
})";

struct Shown {
    json report;
    lumin::graphics::Bitmap picture;
};

// The report and the picture of the scene with the given picture file.
Shown show(const DeviceRootFixture& device, const std::vector<std::uint8_t>& jpeg) {
    TemporaryFolder folder;
    folder.write("picture.jpg", asText(jpeg));
    const fs::path scene = folder.write("scene.json", pictureScene);
    const fs::path png = folder.path() / "page.png";
    const ToolRun run = runTool({"springboard", "--device-root", device.root().string(), "--scene",
                                 scene.string(), "--render", png.string(), "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    auto picture = lumin::graphics::loadImageFile(png);
    EXPECT_TRUE(picture) << picture.error().message;
    return {json::parse(run.out.empty() ? "null" : run.out),
            picture ? std::move(picture).value() : *lumin::graphics::Bitmap::create(0, 0)};
}

// The largest difference of one channel between two pictures of one size.
int largestDifference(const lumin::graphics::Bitmap& a, const lumin::graphics::Bitmap& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    if (a.width() != b.width() || a.height() != b.height()) {
        return 255;
    }
    int largest = 0;
    const auto first = a.bytes();
    const auto second = b.bytes();
    for (std::size_t i = 0; i < first.size(); ++i) {
        largest = std::max(largest, std::abs(int{first[i]} - int{second[i]}));
    }
    return largest;
}

TEST(SceneImages, AJpegStoredTurnedIsShownAndAveragedTheRightWayUp) {
    DeviceRootFixture device;
    device.writeSettings(DeviceRootFixture::settingsXml(
        "<key>colorizeCoverSheetItem</key><true/><key>colorizeWidgets</key><true/>"));
    const Shown upright = show(device, storedPicture(orientationCases[0], {}));
    ASSERT_TRUE(upright.report["media"]["material"].is_object()) << upright.report;
    // Told nothing, the stand-in shows a turned file as stored: the pictures
    // differ, so the comparison below sees which way up things are drawn.
    EXPECT_GT(largestDifference(show(device, storedPicture(orientationCases[2], {})).picture,
                                upright.picture),
              100);

    for (const OrientationCase& c : orientationCases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const Shown turned = show(device, storedJpeg(c, c.orientation % 2 == 0));
        // Flat blocks at quality 100 decode to their colours within a step,
        // however they are stored.
        EXPECT_LE(largestDifference(turned.picture, upright.picture), 2);
        for (const char* channel : {"red", "green", "blue", "alpha"}) {
            EXPECT_NEAR(turned.report["media"]["material"][channel].get<double>(),
                        upright.report["media"]["material"][channel].get<double>(), 2.0 / 255)
                << channel;
        }
    }
}

} // namespace
