// `lumin springboard --scene` run as a person runs it: the example scene's
// report, and clear errors for input that cannot be used.

#include "apps/springboard/BeforeAfterSheet.h"
#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/springboard/SBIcon.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <algorithm>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <span>

namespace {

namespace fs = std::filesystem;
using lumin::testing::DeviceRootFixture;
using lumin::testing::readFile;
using lumin::testing::runSpringBoard;
using lumin::testing::runTool;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using nlohmann::json;
using ::testing::HasSubstr;

const fs::path exampleScene = LUMIN_EXAMPLE_SCENE;

// What Lumin makes of an icon for a platter with its default settings: the
// full mean of the icon as SpringBoard renders it (60 points square at the
// phone's scale of 3) at (5 ÷ 10) × 0.6 in dark style or × 0.8 in light
// style, as single precision.
json expectedTint(const fs::path& iconFile, bool dark) {
    lumin::Result<std::vector<std::uint8_t>> bytes = lumin::graphics::readImageFileBytes(iconFile);
    EXPECT_TRUE(bytes) << iconFile;
    auto artwork = UIImage::fromEncodedData(NSData::from(bytes.value()), 1.0);
    EXPECT_TRUE(artwork) << iconFile;
    const Ref<UIImage> icon = SBIcon::applicationIcon("com.example.expected", artwork.value())
                                  ->generateIconImageWithInfo({60, 60, 3, 12});
    Ref<UIColor> colour = lumin::colour::UIColorLumin::dominantColorFromImage(
        icon, static_cast<float>(dark ? 0.5 * 0.6 : 0.5 * 0.8), 2);
    double red = 0, green = 0, blue = 0, alpha = 0;
    colour->getRed(&red, &green, &blue, &alpha);
    return {{"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}};
}

TEST(SpringBoardScene, TheExampleScenesReportHoldsLuminsTintsInTheScenesOrder) {
    DeviceRootFixture device;
    const ToolRun run =
        runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json report = json::parse(run.out);
    const json scene = json::parse(readFile(exampleScene));

    EXPECT_EQ(report["style"], "dark");
    ASSERT_EQ(report["notifications"].size(), scene["notifications"].size());
    ASSERT_GE(report["notifications"].size(), 5u);
    for (std::size_t i = 0; i < scene["notifications"].size(); ++i) {
        const json& wanted = scene["notifications"][i];
        const json& shown = report["notifications"][i];
        SCOPED_TRACE(wanted["app"].get<std::string>());
        EXPECT_EQ(shown["app"], wanted["app"]);
        EXPECT_EQ(shown["title"], wanted["title"]);
        // Notifications are tinted by default, and their buttons match them.
        EXPECT_EQ(
            shown["material"],
            expectedTint(exampleScene.parent_path() / wanted["icon"].get<std::string>(), true));
        // A row has room for three buttons at most.
        ASSERT_EQ(shown["buttons"].size(),
                  std::min<std::size_t>(3, wanted.value("actions", json::array()).size()));
        for (const json& button : shown["buttons"]) {
            EXPECT_EQ(button, shown["material"]);
        }
    }
    // Widgets are not tinted by default: their backgrounds are clear.
    ASSERT_EQ(report["widgets"].size(), scene["widgets"].size());
    const json clear = {{"red", 0}, {"green", 0}, {"blue", 0}, {"alpha", 0}};
    for (std::size_t i = 0; i < scene["widgets"].size(); ++i) {
        EXPECT_EQ(report["widgets"][i]["name"], scene["widgets"][i]["name"]);
        EXPECT_EQ(report["widgets"][i]["background"], clear);
        EXPECT_EQ(report["widgets"][i]["headerBackground"], clear);
    }
}

TEST(SpringBoardScene, AReportFileIsWrittenWholeAndNothingElseIsLeftBeside) {
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const fs::path reportFile = outputs.path() / "report.json";
    const ToolRun run = runSpringBoard(
        device.root(), {"--scene", exampleScene.string(), "--report", reportFile.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(json::parse(readFile(reportFile))["notifications"].size(), 6u);
    EXPECT_EQ(std::distance(fs::directory_iterator(outputs.path()), fs::directory_iterator()), 1);

    const ToolRun unwritable =
        runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--report",
                                       "/nonexistent/dir/report.json"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_THAT(unwritable.err, HasSubstr("cannot write /nonexistent/dir/report.json"));
}

// The picture of the pages: the Today view and the lock screen side by side,
// each the phone's width at its scale, and as tall as the screen or as the
// pages' platters when they run longer.
lumin::graphics::ImageInfo pictureSize(const fs::path& png) {
    const std::string bytes = readFile(png);
    lumin::Result<lumin::graphics::ImageInfo> info = lumin::graphics::readImageInfo(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(info) << png;
    return info ? info.value() : lumin::graphics::ImageInfo{};
}

TEST(SpringBoardScene, DrawsBothPagesAtThePhonesWidthAndScaleTallEnoughForEveryPlatter) {
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const fs::path example = outputs.path() / "example.png";
    const ToolRun run = runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--render",
                                                       example.string(), "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const lumin::graphics::ImageInfo size = pictureSize(example);
    EXPECT_EQ(size.width, 2 * 375 * 3);
    // Six notifications and the media item run past one screen.
    EXPECT_GT(size.height, 812 * 3);

    const fs::path small = outputs.path() / "small.png";
    const fs::path scene = outputs.write("small.json", R"({"widgets": [{"name": "Notes"}]})");
    ASSERT_EQ(runSpringBoard(device.root(), {"--scene", scene.string(), "--render", small.string()})
                  .status,
              0);
    EXPECT_EQ(pictureSize(small).height, 812 * 3) << "never shorter than the screen";
    EXPECT_EQ(std::distance(fs::directory_iterator(outputs.path()), fs::directory_iterator()), 3)
        << "no temporary file left beside the pictures";

    const ToolRun toStandardOutput =
        runSpringBoard(device.root(), {"--scene", scene.string(), "--render", "-"});
    EXPECT_EQ(toStandardOutput.status, 2) << "a picture goes into a file";
}

TEST(SpringBoardScene, DrawingThePageWithItsBlurredMaterialsLeavesTheReportAsItIs) {
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const ToolRun reportOnly =
        runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--report", "-"});
    const ToolRun drawn =
        runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--render",
                                       (outputs.path() / "example.png").string(), "--report", "-"});
    ASSERT_EQ(reportOnly.status, 0) << reportOnly.err;
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(json::parse(drawn.out), json::parse(reportOnly.out));
}

TEST(SpringBoardScene, TheMediaItemIsReportedAndTintedFromTheArtworkWhenSwitchedOn) {
    DeviceRootFixture device;
    const ToolRun untinted =
        runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--report", "-"});
    ASSERT_EQ(untinted.status, 0) << untinted.err;
    EXPECT_EQ(json::parse(untinted.out)["media"], (json{{"material", nullptr}}));

    device.writeSettings(
        DeviceRootFixture::settingsXml("<key>colorizeCoverSheetItem</key><true/>"));
    const ToolRun tinted =
        runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--report", "-"});
    ASSERT_EQ(tinted.status, 0) << tinted.err;
    const json material = json::parse(tinted.out)["media"]["material"];
    ASSERT_TRUE(material.is_object()) << tinted.out;
    EXPECT_GT(material["alpha"].get<double>(), 0);

    // Without a track there is no media item at all.
    TemporaryFolder folder;
    const fs::path silent = folder.write("silent.json", R"({"nowPlaying": null})");
    const ToolRun none =
        runSpringBoard(device.root(), {"--scene", silent.string(), "--report", "-"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_TRUE(json::parse(none.out)["media"].is_null());
}

// A scene folder with one good icon, one file that is not an image and one
// image cut short.
class BadScenes : public ::testing::Test {
protected:
    DeviceRootFixture device;
    TemporaryFolder folder;

    void SetUp() override {
        fs::copy_file(exampleScene.parent_path() / "icons/messages.png",
                      folder.path() / "good.png");
        folder.write("notes.png", "these are notes, not an image");
        const std::string png = readFile(exampleScene.parent_path() / "icons/mail.png");
        folder.write("cut.png", png.substr(0, png.size() / 2));
    }

    fs::path scene(const std::string& json) const { return folder.write("scene.json", json); }
};

TEST_F(BadScenes, StopWithTheFileAndTheProblemAndExitWithOne) {
    const std::string sceneFile = (folder.path() / "scene.json").string();
    const struct {
        std::string json;
        std::string problem;
    } cases[] = {
        {"{\"widgets\": [", sceneFile + ": not JSON: parse error at line 1, column 14"},
        {"this is no scene", sceneFile + ": not JSON: parse error at line 1, column 2"},
        {R"({"widgets": [{"name": "W", "icon": "absent.png"}]})",
         (folder.path() / "absent.png").string() + ": no such image file"},
        {R"({"notifications": [{"app": "a", "icon": "notes.png"}]})",
         (folder.path() / "notes.png").string() + ": does not decode: "},
        {R"({"wallpaper": "cut.png"})",
         (folder.path() / "cut.png").string() + ": does not decode: "},
        {R"({"nowPlaying": {"title": "T", "artwork": "art/none.jpg"}})",
         (folder.path() / "art/none.jpg").string() + ": no such image file"},
        {R"({"style": "sepia"})", sceneFile + ": style must be \"light\" or \"dark\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const ToolRun run =
            runSpringBoard(device.root(), {"--scene", scene(c.json).string(), "--report", "-"});
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr("lumin springboard: " + c.problem));
        EXPECT_EQ(run.out, "") << "nothing is reported";
    }

    const ToolRun noScene =
        runSpringBoard(device.root(), {"--scene", (folder.path() / "absent.json").string()});
    EXPECT_EQ(noScene.status, 1);
    EXPECT_THAT(noScene.err,
                HasSubstr((folder.path() / "absent.json").string() + ": no such file"));
}

TEST_F(BadScenes, AnUnknownKeyIsWarnedAboutAndTheSceneStillShows) {
    const fs::path file = scene(
        R"({"notifications": [{"app": "com.apple.MobileSMS", "icon": "good.png", "sound": "ding"}],
            "clock": "12:00"})");
    const ToolRun run = runSpringBoard(device.root(), {"--scene", file.string(), "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("lumin springboard: warning: " + file.string() +
                                   ": unknown key \"sound\" in notifications[0], ignored\n"));
    EXPECT_THAT(run.err, HasSubstr("lumin springboard: warning: " + file.string() +
                                   ": unknown key \"clock\", ignored\n"));
    const json report = json::parse(run.out);
    ASSERT_EQ(report["notifications"].size(), 1u);
    EXPECT_EQ(report["notifications"][0]["material"],
              expectedTint(folder.path() / "good.png", false));
}

TEST(SpringBoardCommand, DrawsThePhoneNamedByDevice) {
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const fs::path scene = outputs.write("empty.json", "{}");
    const struct {
        std::string name;
        unsigned width; // pixels of one page
        unsigned height;
    } cases[] = {
        {"se2", 375 * 2, 667 * 2},
        {"8plus", 414 * 3, 736 * 3},
        {"11", 414 * 2, 896 * 2},
        {"11promax", 414 * 3, 896 * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path picture = outputs.path() / (c.name + ".png");
        const ToolRun run =
            runSpringBoard(device.root(), {"--device", c.name, "--scene", scene.string(),
                                           "--render", picture.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        const lumin::graphics::ImageInfo size = pictureSize(picture);
        EXPECT_EQ(size.width, 2 * c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(SpringBoardCommand, TheSheetsPanelsAreDrawnForTheDevice) {
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const fs::path scene = outputs.write("empty.json", "{}");
    const fs::path sheet = outputs.path() / "sheet.png";
    const ToolRun run = runSpringBoard(
        device.root(), {"--device", "se2", "--scene", scene.string(), "--sheet", sheet.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Two columns of two-page panels, 375 points a page, at the phone's 2 pixels a point.
    const double panelWidth = 2 * 375;
    using lumin::apps::SheetLayout;
    EXPECT_EQ(pictureSize(sheet).width,
              2 * (2 * SheetLayout::margin + SheetLayout::gap + 2 * panelWidth));
}

TEST(SpringBoardCommand, AnUnknownDeviceIsRefusedWithTheNamesToChooseFrom) {
    DeviceRootFixture device;
    const ToolRun run = runSpringBoard(device.root(), {"--device", "iphone12", "--report", "-"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumin springboard: unknown device iphone12: choose one of se2, 8, 8plus, "
                       "11, 11pro, 11promax\n");
    EXPECT_EQ(run.out, "") << "nothing is reported";
}

TEST(SpringBoardScene, WithoutAWallpaperBothPagesAreOpaqueAndDarkUnderTheWhiteClock) {
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const fs::path scene = outputs.write("plain.json", R"({"style": "light"})");
    const struct {
        std::string device;
        int scale;
    } cases[] = {{"11pro", 3}, {"8", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const fs::path picture = outputs.path() / (c.device + ".png");
        const ToolRun run =
            runSpringBoard(device.root(), {"--device", c.device, "--scene", scene.string(),
                                           "--render", picture.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        lumin::Result<lumin::graphics::Bitmap> decoded = lumin::graphics::loadImageFile(picture);
        ASSERT_TRUE(decoded);
        const lumin::graphics::Bitmap& bitmap = decoded.value();
        const int w = bitmap.width();
        const int h = bitmap.height();
        // The corners of both pages, and where they meet.
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1},
              std::pair{w / 2 - 1, h / 2}, std::pair{w / 2, h / 2}}) {
            const std::uint8_t* pixel = bitmap.row(y) + 4 * x;
            EXPECT_EQ(pixel[3], 255) << x << "," << y;
            // Dark enough that white reads on it.
            EXPECT_LT(0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2], 120)
                << x << "," << y;
        }
    }
}

TEST(SpringBoardScene, TheTodayViewsWidgetsKeepLuminsTintsInTheReport) {
    DeviceRootFixture device;
    device.writeSettings(DeviceRootFixture::settingsXml("<key>colorizeWidgets</key><true/>"));
    const ToolRun run =
        runSpringBoard(device.root(), {"--scene", exampleScene.string(), "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json report = json::parse(run.out);
    const json scene = json::parse(readFile(exampleScene));
    ASSERT_EQ(report["widgets"].size(), scene["widgets"].size());
    for (std::size_t i = 0; i < scene["widgets"].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report["widgets"][i]["name"], scene["widgets"][i]["name"]);
        EXPECT_GT(report["widgets"][i]["background"]["alpha"].get<double>(), 0);
        EXPECT_EQ(report["widgets"][i]["headerBackground"], report["widgets"][i]["background"]);
    }
}

TEST(SpringBoardCommand, ADeviceRootThatDoesNotExistIsNamed) {
    const ToolRun run = runTool({"springboard", "--device-root", "/nonexistent/lumin-root",
                                 "--scene", exampleScene.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumin springboard: /nonexistent/lumin-root: the device root does not "
                       "exist or is not a folder\n");
}

} // namespace
