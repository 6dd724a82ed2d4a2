// `lumin springboard --sheet`: the before-and-after sheet, each panel the
// stand-in's own picture with or without its libraries, and the failures
// that leave nothing behind.

#include "apps/springboard/BeforeAfterSheet.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageDecoder.h"
#include "tests/apps/ToolProcess.h"
#include "tests/platform/graphics/TestImages.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <span>

namespace {

namespace fs = std::filesystem;
using lumin::apps::SheetLayout;
using lumin::apps::sheetPanels;
using lumin::graphics::Bitmap;
using lumin::testing::DeviceRootFixture;
using lumin::testing::readFile;
using lumin::testing::runSpringBoard;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using nlohmann::json;
using ::testing::HasSubstr;

constexpr double screenScale = 3;

std::string bytesOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A small scene: an opaque wallpaper (so that a panel's pixels are the same
// on the sheet as in a picture of its own) and one notification whose icon
// Lumin tints its platter with.
fs::path writeSmallScene(const TemporaryFolder& folder, const std::string& iconName) {
    using lumin::graphics::testing::uniformRgbaPng;
    using lumin::graphics::testing::uniformRgbPng;
    folder.write("wallpaper.png", bytesOf(uniformRgbPng(8, 8, {40, 60, 120})));
    folder.write("icon.png", bytesOf(uniformRgbaPng(60, 60, {230, 40, 30, 255})));
    const json scene = {{"wallpaper", "wallpaper.png"},
                        {"notifications",
                         {{{"app", "com.apple.MobileSMS"},
                           {"icon", iconName},
                           {"title", "Anna"},
                           {"message", "Lunch?"}}}}};
    return folder.write("scene.json", scene.dump());
}

Bitmap decodePicture(const fs::path& png) {
    lumin::Result<Bitmap> decoded = lumin::graphics::loadImageFile(png);
    EXPECT_TRUE(decoded) << png;
    if (!decoded) {
        return std::move(*Bitmap::create(0, 0));
    }
    return std::move(decoded).value();
}

// The first pixel of `panel` that differs from the sheet's at `origin`
// (pixels), as "x,y"; empty when every pixel is the same.
std::string firstDifference(const Bitmap& sheet, const Bitmap& panel, int left, int top) {
    if (left + panel.width() > sheet.width() || top + panel.height() > sheet.height()) {
        return "the panel does not fit in the sheet";
    }
    for (int y = 0; y < panel.height(); ++y) {
        const std::uint8_t* wanted = panel.row(y);
        const std::uint8_t* drawn = sheet.row(top + y) + std::size_t(left) * 4;
        for (int x = 0; x < panel.width(); ++x) {
            if (!std::equal(wanted + x * 4, wanted + x * 4 + 4, drawn + x * 4)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

bool samePixels(const Bitmap& one, const Bitmap& other) {
    return one.width() == other.width() && one.height() == other.height() &&
           std::ranges::equal(one.bytes(), other.bytes());
}

TEST(SpringBoardSheet, EachPanelIsTheStandInsOwnPictureWithOrWithoutItsLibrariesUnderItsLabel) {
    DeviceRootFixture device;
    TemporaryFolder folder;
    const fs::path scene = writeSmallScene(folder, "icon.png");
    const fs::path sheetFile = folder.path() / "sheet.png";
    const ToolRun run =
        runSpringBoard(device.root(), {"--scene", scene.string(), "--sheet", sheetFile.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The libraries' panel's messages, passed on once.
    EXPECT_THAT(run.err, HasSubstr("loaded Lumin.dylib"));

    // Each panel drawn on its own: in safe mode for the panels without Lumin.
    std::vector<Bitmap> references;
    std::array<CGSize, 4> sizes;
    for (std::size_t index = 0; index < sheetPanels.size(); ++index) {
        const lumin::apps::SheetPanel& panel = sheetPanels[index];
        const fs::path reference = folder.path() / ("reference-" + std::to_string(index) + ".png");
        std::vector<std::string> arguments{
            "--scene",  scene.string(),
            "--render", reference.string(),
            "--style",  panel.style == UIUserInterfaceStyleDark ? "dark" : "light"};
        if (!panel.withLibraries) {
            arguments.push_back("--safe-mode");
        }
        const ToolRun drawn = runSpringBoard(device.root(), arguments);
        ASSERT_EQ(drawn.status, 0) << panel.label << ": " << drawn.err;
        references.push_back(decodePicture(reference));
        sizes[index] = CGSizeMake(references.back().width() / screenScale,
                                  references.back().height() / screenScale);
    }
    // Lumin shows: its platter differs from the one without it, in each style.
    EXPECT_FALSE(samePixels(references[0], references[1]));
    EXPECT_FALSE(samePixels(references[2], references[3]));
    // And the styles differ from each other.
    EXPECT_FALSE(samePixels(references[0], references[2]));

    const Bitmap sheet = decodePicture(sheetFile);
    const SheetLayout layout(sizes);
    EXPECT_EQ(sheet.width(), std::lround(std::ceil(layout.sheetSize().width * screenScale)));
    EXPECT_EQ(sheet.height(), std::lround(std::ceil(layout.sheetSize().height * screenScale)));
    // Two columns, two rows, each panel under a label.
    EXPECT_GT(sheet.width(), 2 * references[0].width());
    EXPECT_GT(sheet.height(),
              2 * (references[0].height() + std::lround(SheetLayout::labelHeight * screenScale)));
    for (std::size_t index = 0; index < sheetPanels.size(); ++index) {
        const CGRect frame = layout.panelFrames()[index];
        EXPECT_EQ(firstDifference(sheet, references[index],
                                  static_cast<int>(std::lround(frame.origin.x * screenScale)),
                                  static_cast<int>(std::lround(frame.origin.y * screenScale))),
                  "")
            << sheetPanels[index].label;
    }
}

TEST(SpringBoardSheet, SafeModeInjectsNoLibrarySoThePlattersKeepTheirOwnMaterial) {
    DeviceRootFixture device;
    TemporaryFolder folder;
    const fs::path scene = writeSmallScene(folder, "icon.png");
    const ToolRun plain =
        runSpringBoard(device.root(), {"--scene", scene.string(), "--safe-mode", "--report", "-"});
    const ToolRun tinted =
        runSpringBoard(device.root(), {"--scene", scene.string(), "--report", "-"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(tinted.status, 0) << tinted.err;
    EXPECT_THAT(plain.err, HasSubstr("safe mode"));
    EXPECT_THAT(plain.err, ::testing::Not(HasSubstr("loaded Lumin.dylib")));
    const json withoutLumin = json::parse(plain.out)["notifications"][0]["material"];
    const json withLumin = json::parse(tinted.out)["notifications"][0]["material"];
    EXPECT_NE(withoutLumin, withLumin);
    // The icon is red: Lumin's tint is red, the stand-in's own material not.
    EXPECT_GT(withLumin["red"].get<double>(), withLumin["blue"].get<double>());
    EXPECT_FALSE(withoutLumin.is_object() &&
                 withoutLumin["red"].get<double>() > withoutLumin["blue"].get<double>() + 0.2);
}

// Pages of different heights (a longer list of platters, a taller device)
// hang from the top of their row, under their labels, and never overlap.
TEST(SpringBoardSheet, PanelsOfDifferentHeightsHangFromTheTopOfTheirRowUnderTheirLabels) {
    const std::array<CGSize, 4> cases[] = {
        {{{375, 812}, {375, 812}, {375, 812}, {375, 812}}},
        {{{375, 812}, {375, 1200}, {375, 812}, {375, 812}}},
        {{{375, 1200}, {375, 812}, {375, 812}, {375, 1500}}},
        {{{320, 568}, {414, 896}, {414, 896}, {320, 568}}},
    };
    for (const std::array<CGSize, 4>& sizes : cases) {
        SCOPED_TRACE(::testing::PrintToString(sizes[1].height) + " " +
                     ::testing::PrintToString(sizes[3].height));
        const SheetLayout layout(sizes);
        const auto& panels = layout.panelFrames();
        const auto& labels = layout.labelFrames();
        for (std::size_t index = 0; index < 4; ++index) {
            EXPECT_EQ(panels[index].size.width, sizes[index].width);
            EXPECT_EQ(panels[index].size.height, sizes[index].height);
            EXPECT_EQ(CGRectGetMaxY(labels[index]), panels[index].origin.y);
            EXPECT_EQ(labels[index].origin.x, panels[index].origin.x);
            EXPECT_GE(panels[index].origin.x, SheetLayout::margin);
            EXPECT_LE(panels[index].origin.x + sizes[index].width + SheetLayout::margin,
                      layout.sheetSize().width);
            EXPECT_LE(CGRectGetMaxY(panels[index]) + SheetLayout::margin,
                      layout.sheetSize().height);
        }
        for (std::size_t row : {0u, 2u}) {
            EXPECT_EQ(panels[row].origin.y, panels[row + 1].origin.y);
            EXPECT_GE(panels[row + 1].origin.x,
                      panels[row].origin.x + sizes[row].width + SheetLayout::gap);
        }
        // The second row starts below the taller panel of the first.
        EXPECT_GE(labels[2].origin.y,
                  std::max(CGRectGetMaxY(panels[0]), CGRectGetMaxY(panels[1])) + SheetLayout::gap);
        // Columns line up.
        EXPECT_EQ(panels[0].origin.x, panels[2].origin.x);
        EXPECT_EQ(panels[1].origin.x, panels[3].origin.x);
    }
}

// Points the temporary folder of the programs the test starts at a folder
// of the test's own, and back.
class TemporaryFolderOfChildren {
public:
    explicit TemporaryFolderOfChildren(const fs::path& folder) {
        if (const char* old = std::getenv("TMPDIR")) {
            old_ = old;
        }
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderOfChildren() {
        if (old_) {
            setenv("TMPDIR", old_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    TemporaryFolderOfChildren(const TemporaryFolderOfChildren&) = delete;
    TemporaryFolderOfChildren& operator=(const TemporaryFolderOfChildren&) = delete;

private:
    std::optional<std::string> old_;
};

bool isEmpty(const fs::path& folder) {
    return fs::directory_iterator(folder) == fs::directory_iterator();
}

TEST(SpringBoardSheet, APanelThatCannotBeDrawnFailsTheSheetWithItsProblemAndLeavesNothing) {
    DeviceRootFixture device;
    TemporaryFolder sceneFolder;
    TemporaryFolder outputs;
    TemporaryFolder temporary;
    const fs::path scene = writeSmallScene(sceneFolder, "missing-icon.png");
    const fs::path sheetFile = outputs.path() / "sheet.png";
    ToolRun run;
    {
        const TemporaryFolderOfChildren children(temporary.path());
        run = runSpringBoard(device.root(),
                             {"--scene", scene.string(), "--sheet", sheetFile.string()});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr((sceneFolder.path() / "missing-icon.png").string() +
                                   ": no such image file"));
    EXPECT_THAT(run.err, HasSubstr("no sheet written"));
    EXPECT_TRUE(isEmpty(outputs.path()));
    EXPECT_TRUE(isEmpty(temporary.path()));
}

TEST(SpringBoardSheet, AStopSignalEndsThePanelsAndLeavesNothing) {
    DeviceRootFixture device;
    TemporaryFolder sceneFolder;
    TemporaryFolder outputs;
    TemporaryFolder temporary;
    const fs::path scene = writeSmallScene(sceneFolder, "icon.png");
    const fs::path sheetFile = outputs.path() / "sheet.png";
    std::optional<int> status;
    {
        const TemporaryFolderOfChildren children(temporary.path());
        lumin::testing::RunningTool sheet({"springboard", "--device-root", device.root().string(),
                                           "--scene", scene.string(), "--sheet",
                                           sheetFile.string()});
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Once the panels' folder is there, the panels are on their way.
        ASSERT_TRUE(
            lumin::testing::eventually([&] { return !isEmpty(temporary.path()); }, patience));
        sheet.signal(SIGTERM);
        status = sheet.waitForExit(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << sheet.err();
    }
    EXPECT_TRUE(isEmpty(temporary.path()));
    // Stopped before the end, it wrote nothing; had it finished first, the
    // sheet is there whole and alone.
    if (*status != 0) {
        EXPECT_TRUE(isEmpty(outputs.path()));
    } else {
        EXPECT_EQ(std::distance(fs::directory_iterator(outputs.path()), fs::directory_iterator()),
                  1);
    }
}

TEST(SpringBoardSheet, RefusesWhatItCannotDraw) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named; // what the refusal names
    };
    const Case cases[] = {
        {{"--sheet", "sheet.jpg"}, "sheet.jpg"},
        {{"--sheet", "sheet"}, "sheet"},
        {{"--sheet", "-"}, "-"},
        // The sheet sets each panel's outputs, style and libraries itself.
        {{"--sheet", "sheet.png", "--render", "page.png"}, "--render"},
        {{"--sheet", "sheet.png", "--style", "dark"}, "--style"},
        {{"--sheet", "sheet.png", "--safe-mode"}, "--safe-mode"},
        {{"--sheet-scale", "1"}, "--sheet"},
        {{"--sheet", "sheet.png", "--sheet-scale", "0"}, "--sheet-scale"},
    };
    DeviceRootFixture device;
    TemporaryFolder outputs;
    for (const Case& refused : cases) {
        std::vector<std::string> arguments = refused.arguments;
        for (std::string& word : arguments) {
            if (word.ends_with(".png") || word == "sheet" || word == "sheet.jpg") {
                word = (outputs.path() / word).string();
            }
        }
        SCOPED_TRACE(arguments[1]);
        const ToolRun run = runSpringBoard(device.root(), arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr(refused.named));
        EXPECT_TRUE(isEmpty(outputs.path()));
    }
}

} // namespace
