#pragma once

// What the rendering tests share: views of one colour, pixels read back by
// position, and a folder of their own for files.

#include "platform/graphics/Bitmap.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace lumin::render_test {

// One pixel as the bitmap holds it: premultiplied.
struct Pixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend void PrintTo(const Pixel& pixel, std::ostream* os) {
        *os << "(" << pixel.red << ", " << pixel.green << ", " << pixel.blue << ", " << pixel.alpha
            << ")";
    }
};

inline constexpr Pixel transparent{0, 0, 0, 0};

inline Pixel pixelAt(const lumin::graphics::Bitmap& bitmap, int x, int y) {
    const std::uint8_t* at = bitmap.row(y) + 4 * static_cast<std::size_t>(x);
    return {at[0], at[1], at[2], at[3]};
}

inline Ref<UIView> viewWith(CGRect frame, Ref<UIColor> background = nullptr) {
    auto view = objc::make<UIView>();
    view->setFrame(frame);
    view->setBackgroundColor(background);
    return view;
}

inline Ref<UIColor> rgba(double red, double green, double blue, double alpha = 1.0) {
    return UIColor::colorWithRed(red, green, blue, alpha);
}

// Renders at the scale, failing the test when the renderer fails.
inline lumin::graphics::Bitmap rendered(const Ref<UIView>& root, double scale = 1.0) {
    auto result = lumin::uikit::ViewRenderer(scale).render(root);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    if (!result.ok()) {
        return std::move(*lumin::graphics::Bitmap::create(0, 0));
    }
    return std::move(result).value();
}

// Whether any pixel of the rectangle (in pixels) differs from `background`.
inline bool drawsIn(const lumin::graphics::Bitmap& bitmap, int left, int top, int right, int bottom,
                    Pixel background) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (pixelAt(bitmap, x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

// A temporary folder, removed with everything in it.
class TemporaryFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumin-render-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace lumin::render_test
