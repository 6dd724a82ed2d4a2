// Widget platters as Lumin tints them, in the SpringBoard stand-in with the
// built Lumin.dylib injected.

#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/objc/MessageSend.h"
#include "tests/tweak/ColouringScenario.h"

#include <gtest/gtest.h>

using namespace lumin::testing;

namespace {

// Interface styles passed to the scenario; the expected tint alpha differs between them, 0.4 in
// light and 0.3 in dark.
constexpr long light = 1;
constexpr long dark = 2;
const std::string widgetsOn = "<key>colorizeWidgets</key><true/>";

// Colours of the two views that Lumin tints; either may be absent.
struct Shown {
    std::optional<Rgba> background;
    std::optional<Rgba> headerBackground;
};

// Reads the platter's private background views by key-value coding.
Shown shownBy(const Ref<WGWidgetPlatterView>& platter) {
    return {
        rgbaOf(
            objc::cast<UIView>(valueForKey(platter.get(), "_backgroundView"))->backgroundColor()),
        rgbaOf(objc::cast<UIView>(valueForKey(platter.get(), "_headerBackgroundView"))
                   ->backgroundColor())};
}

struct WidgetCase {
    const char* name;
    std::optional<std::string> settings;
    long style;
    bool hasIcon;
    Rgba expected;
    friend void PrintTo(const WidgetCase& c, std::ostream* out) { *out << c.name; }
};

// An icon gives the mean colour of its pixels. With no icon the tint is translucent black in dark
// style and clear in light style. Style 0 leaves platters clear.
const std::vector<WidgetCase> widgetCases = {
    {"OffByDefault", std::nullopt, dark, true, clear},
    {"OnLight", widgetsOn, light, true, fullMeanOf(30, 160, 220, 0.4f)},
    {"OnDark", widgetsOn, dark, true, fullMeanOf(30, 160, 220, 0.3f)},
    {"OnNoIconDark", widgetsOn, dark, false, translucentBlack},
    {"OnNoIconLight", widgetsOn, light, false, clear},
    {"OnPlainStyle", widgetsOn + "<key>appearanceStyle</key><integer>0</integer>", light, true,
     clear},
};

class Widget : public ::testing::TestWithParam<WidgetCase> {};

} // namespace

TEST_P(Widget, BackgroundAndHeaderBackgroundCarryTheSameTintAfterEveryPass) {
    const WidgetCase& c = GetParam();
    ColouringScenario scenario(c.settings, c.style);
    auto platter = scenario.screen->addWidget(
        {.name = "Weather", .icon = c.hasIcon ? uniformIcon(30, 160, 220) : nullptr});
    // A second layout pass must give the same colours, so applying the tint does not compound.
    for (int pass = 0; pass < 2; ++pass) {
        scenario.layOut();
        Shown shown = shownBy(platter);
        EXPECT_EQ(shown.background, c.expected) << "pass " << pass;
        EXPECT_EQ(shown.headerBackground, c.expected) << "pass " << pass;
        platter->setNeedsLayout();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Widget, ::testing::ValuesIn(widgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Platters that already exist are recoloured by changeSettings. Raising colorAlpha from the
// default 5 to 10 doubles the light alpha from 0.4 to 0.8.
TEST(Widget, ASettingsChangeReachesEveryPlatterWithoutARestart) {
    ColouringScenario scenario(std::nullopt, light);
    auto first = scenario.screen->addWidget({.name = "Weather", .icon = uniformIcon(30, 160, 220)});
    auto second =
        scenario.screen->addWidget({.name = "Calendar", .icon = uniformIcon(220, 40, 40)});
    scenario.layOut();
    EXPECT_EQ(shownBy(first).background, clear);

    scenario.changeSettings(widgetsOn);
    EXPECT_EQ(shownBy(first).background, fullMeanOf(30, 160, 220, 0.4f));
    EXPECT_EQ(shownBy(second).headerBackground, fullMeanOf(220, 40, 40, 0.4f));

    scenario.changeSettings(widgetsOn + "<key>colorAlpha</key><real>10</real>");
    EXPECT_EQ(shownBy(second).background, fullMeanOf(220, 40, 40, 0.8f));
}
