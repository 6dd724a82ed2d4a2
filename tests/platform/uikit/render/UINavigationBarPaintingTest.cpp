#include "RenderTesting.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationItem.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using lumin::render_test::drawsIn;
using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;
using lumin::render_test::rgba;

Ref<UINavigationBar> barWithTitles(std::vector<const char*> titles) {
    Ref<UINavigationBar> bar = objc::make<UINavigationBar>();
    bar->setFrame(CGRectMake(0, 0, 375, UINavigationBar::height));
    std::vector<Ref<NSObject>> items;
    for (const char* title : titles) {
        Ref<UINavigationItem> item = objc::make<UINavigationItem>();
        item->setTitle(NSString::from(title));
        items.push_back(item);
    }
    bar->setItems(NSArray::from(std::move(items)), false);
    return bar;
}

// Whether some pixel of the rectangle has the colour, as nearly as
// antialiasing allows at a stroke's heart.
bool holdsColour(const lumin::graphics::Bitmap& bitmap, int left, int top, int right, int bottom,
                 Pixel colour) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Pixel p = pixelAt(bitmap, x, y);
            if (std::abs(p.red - colour.red) <= 8 && std::abs(p.green - colour.green) <= 8 &&
                std::abs(p.blue - colour.blue) <= 8) {
                return true;
            }
        }
    }
    return false;
}

TEST(NavigationBarPainting, TheBackButtonIsDrawnInTheBarsTint) {
    Ref<UINavigationBar> bar = barWithTitles({"Settings", "Lumin"});
    bar->setTintColor(rgba(0.91, 0.31, 0.40));
    const lumin::graphics::Bitmap bitmap = rendered(bar);
    const int top = static_cast<int>(UINavigationBar::statusBarHeight);
    EXPECT_TRUE(holdsColour(bitmap, 0, top, 110, top + 44, Pixel{232, 79, 102, 255}));
    // The title in the middle is black, not tinted.
    EXPECT_TRUE(holdsColour(bitmap, 150, top, 225, top + 44, Pixel{0, 0, 0, 255}));
    EXPECT_FALSE(holdsColour(bitmap, 150, top, 225, top + 44, Pixel{232, 79, 102, 255}));
}

TEST(NavigationBarPainting, TheRootPageHasNoBackButton) {
    Ref<UINavigationBar> bar = barWithTitles({"Settings"});
    const lumin::graphics::Bitmap bitmap = rendered(bar);
    const Pixel background = pixelAt(bitmap, 5, 60);
    const int top = static_cast<int>(UINavigationBar::statusBarHeight);
    EXPECT_FALSE(drawsIn(bitmap, 0, top + 2, 110, top + 42, background));
    EXPECT_TRUE(drawsIn(bitmap, 150, top + 2, 225, top + 42, background));
}

} // namespace
