#include "RenderTesting.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITraitCollection.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;
using lumin::render_test::rgba;
using lumin::render_test::viewWith;

namespace {

constexpr Pixel white{255, 255, 255, 255};
constexpr Pixel black{0, 0, 0, 255};
constexpr Pixel systemGreen{52, 199, 89, 255};
constexpr Pixel systemOrange{255, 149, 0, 255};

// A translucent colour over an opaque background, as 8-bit channels.
Pixel over(double red, double green, double blue, double alpha, Pixel background) {
    const auto channel = [alpha](double value, int below) {
        return static_cast<int>(std::lround(value * 255 * alpha + below * (1 - alpha)));
    };
    return {channel(red, background.red), channel(green, background.green),
            channel(blue, background.blue), 255};
}
// The system's blue-grey fill at an alpha.
Pixel fillOver(double alpha, Pixel background) {
    return over(120.0 / 255, 120.0 / 255, 128.0 / 255, alpha, background);
}

// Antialiasing and cairo's rounding move a channel by a step or two.
bool near(Pixel a, Pixel b) {
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 &&
           std::abs(a.blue - b.blue) <= 2 && std::abs(a.alpha - b.alpha) <= 2;
}

struct Expect {
    CGPoint at; // a pixel of the root
    Pixel pixel;
    const char* what;
};

void expectPixels(const lumin::graphics::Bitmap& bitmap, const std::vector<Expect>& expected) {
    for (const Expect& e : expected) {
        const Pixel got = pixelAt(bitmap, static_cast<int>(e.at.x), static_cast<int>(e.at.y));
        EXPECT_TRUE(near(got, e.pixel))
            << e.what << " at " << e.at.x << ", " << e.at.y << ": got "
            << testing::PrintToString(got) << ", want " << testing::PrintToString(e.pixel);
    }
}

// A page of 71 × 51 with a switch at (10, 10): its track runs from x 10 to
// 61 around y 25; the thumb's centre is at x 25 when off and 45 when on.
TEST(SwitchPainting, TrackAndThumbShowTheState) {
    struct Case {
        const char* name;
        Pixel page;
        std::function<void(UISwitch&)> setUp;
        std::vector<Expect> expected;
    };
    const Case cases[] = {
        {"off",
         white,
         [](UISwitch&) {},
         {{{25, 25}, white, "the thumb, at the left"},
          {{45, 25}, fillOver(0.16, white), "the track where an on thumb would be"},
          {{55, 25}, fillOver(0.16, white), "the track's right end"},
          {{5, 25}, white, "the page"}}},
        {"on",
         white,
         [](UISwitch& s) { s.setOn(true); },
         {{{15, 25}, systemGreen, "the track's left end"},
          {{25, 25}, systemGreen, "the track where an off thumb would be"},
          {{45, 25}, white, "the thumb, at the right"}}},
        {"on, tinted",
         white,
         [](UISwitch& s) {
             s.setOn(true);
             s.setOnTintColor(UIColor::systemOrangeColor());
             s.setThumbTintColor(UIColor::blackColor());
         },
         {{{15, 25}, systemOrange, "the tinted track"}, {{45, 25}, black, "the tinted thumb"}}},
        {"off, dark",
         black,
         [](UISwitch& s) { s.setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark); },
         {{{55, 25}, fillOver(0.32, black), "the dark track"}, {{25, 25}, white, "the thumb"}}},
        {"off, held",
         white,
         [](UISwitch& s) { s.setHighlighted(true); },
         {{{25, 25}, white, "the thumb"}, {{43, 25}, white, "the thumb, stretched"}}},
        {"on, disabled",
         white,
         [](UISwitch& s) {
             s.setOn(true);
             s.setEnabled(false);
         },
         {{{15, 25}, over(0.204, 0.780, 0.349, 0.5, white), "the faded track"},
          {{45, 25}, white, "the faded thumb, hiding the track"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<UIView> page =
            viewWith({{0, 0}, {71, 51}},
                     rgba(c.page.red / 255.0, c.page.green / 255.0, c.page.blue / 255.0));
        const Ref<UISwitch> toggle = UISwitch::create({{10, 10}, {0, 0}});
        page->addSubview(toggle);
        c.setUp(*toggle.get());
        expectPixels(rendered(page), c.expected);
    }
}

// A page of 248 × 51 with a slider at (10, 10, 228 × 31): its 4-point track
// runs around y 25, and its thumb's centre goes from x 24 (at the minimum) to
// 224 (at the maximum).
TEST(SliderPainting, TheTrackIsSplitAtTheThumb) {
    struct Case {
        const char* name;
        Pixel page;
        std::function<void(UIView& page, UISlider&)> setUp;
        std::vector<Expect> expected;
    };
    const Case cases[] = {
        {"half way, tinted by the page",
         white,
         [](UIView& page, UISlider& s) {
             page.setTintColor(UIColor::systemOrangeColor());
             s.setValue(0.5f);
         },
         {{{40, 25}, systemOrange, "the minimum track, in the page's tint"},
          {{124, 25}, white, "the thumb"},
          {{210, 25}, fillOver(0.2, white), "the maximum track"},
          {{40, 19}, white, "the page above the track"}}},
        {"its own track tints",
         white,
         [](UIView&, UISlider& s) {
             s.setValue(0.5f);
             s.setMinimumTrackTintColor(UIColor::colorWithRed(1, 0, 0, 1));
             s.setMaximumTrackTintColor(UIColor::blackColor());
         },
         {{{40, 25}, Pixel{255, 0, 0, 255}, "the minimum track"},
          {{210, 25}, black, "the maximum track"}}},
        {"at the minimum",
         white,
         [](UIView&, UISlider&) {},
         {{{24, 25}, white, "the thumb"}, {{60, 25}, fillOver(0.2, white), "the maximum track"}}},
        {"at the maximum",
         white,
         [](UIView&, UISlider& s) { s.setValue(1); },
         {{{224, 25}, white, "the thumb"},
          {{190, 25}, Pixel{0, 122, 255, 255}, "the minimum track, in the system blue"}}},
        {"dark",
         black,
         [](UIView&, UISlider& s) { s.setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark); },
         {{{210, 25}, fillOver(0.36, black), "the dark maximum track"},
          {{24, 25}, white, "the thumb"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<UIView> page =
            viewWith({{0, 0}, {248, 51}},
                     rgba(c.page.red / 255.0, c.page.green / 255.0, c.page.blue / 255.0));
        const Ref<UISlider> slider = UISlider::create({{10, 10}, {228, 31}});
        page->addSubview(slider);
        c.setUp(*page.get(), *slider.get());
        expectPixels(rendered(page), c.expected);
    }
}

} // namespace
