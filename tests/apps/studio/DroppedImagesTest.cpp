// Dropped files go through the same guarded image reader as a scene's
// images: what does not decode is refused and leaves nothing behind.

#include "apps/studio/DroppedImages.h"

#include "tests/apps/ToolProcess.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lumin::apps::DroppedImages;
using lumin::testing::readFile;
using lumin::testing::TemporaryFolder;

const fs::path cover = fs::path(LUMIN_EXAMPLE_SCENE).parent_path() / "art" / "cover.png";

TEST(DroppedImages, OnlyImagesThatDecodeAreKept) {
    const std::string png = readFile(cover);
    ASSERT_GT(png.size(), 200u);
    std::string hugeClaim = png.substr(0, 33);
    // The header's width, far beyond the pixel limit (the CRC is left wrong
    // too: either way the reader must refuse without allocating).
    hugeClaim[16] = '\x7f';
    struct Case {
        const char* what;
        std::string bytes;
        bool kept;
    };
    const Case cases[] = {
        {"nothing", "", false},
        {"text", "not an image at all", false},
        {"the PNG signature alone", png.substr(0, 8), false},
        {"a PNG cut short", png.substr(0, png.size() / 2), false},
        {"a PNG claiming a huge size", hugeClaim, false},
        {"a JPEG start alone", std::string("\xff\xd8\xff\xe0", 4), false},
        {"the example's cover", png, true},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        DroppedImages drops(folder.path());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        auto kept = drops.keep({bytes, c.bytes.size()});
        ASSERT_EQ(std::holds_alternative<fs::path>(kept), c.kept) << c.what;
        if (c.kept) {
            const fs::path file = std::get<fs::path>(kept);
            EXPECT_EQ(file.parent_path(), folder.path()) << c.what;
            EXPECT_EQ(readFile(file), c.bytes) << c.what;
        } else {
            EXPECT_FALSE(std::get<std::string>(kept).empty()) << c.what;
            EXPECT_TRUE(fs::is_empty(folder.path())) << c.what;
        }
    }
}

} // namespace
