// Notification platters and their action buttons as Lumin tints them, in the
// SpringBoard stand-in with the built Lumin.dylib injected.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/NCNotificationListCellActionButton.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/NCNotificationViewController.h"
#include "platform/uikit/UIStackView.h"
#include "tests/tweak/ColouringScenario.h"

#include <gtest/gtest.h>

using namespace lumin::testing;
using lumin::springboard::LockScreen;

namespace {

// Style values passed to ColouringScenario, with 1 as light and 2 as dark, as in the tint tests.
constexpr long light = 1;
constexpr long dark = 2;

// What one cell shows: the platter's material colour and, in stack order, each action button's
// background colour, both as rgbaOf reads them.
struct Shown {
    std::optional<Rgba> material;
    std::vector<std::optional<Rgba>> buttons;
};

// Reaches the platter through the cell's content view controller and its preview view, and the
// buttons through the same cell's action buttons view.
Shown shownBy(const Ref<NCNotificationListCell>& cell) {
    auto platter = objc::cast<NCNotificationShortLookView>(objc::send<Ref<UIView>()>(
        objc::send<Ref<NSObject>()>(cell.get(), objc::sel<"contentViewController">()).get(),
        objc::sel<"viewForPreview">()));
    Shown shown{rgbaOf(platter->backgroundMaterialView()->backgroundColor()), {}};
    auto stack = objc::cast<UIStackView>(cell->actionButtonsView()->buttonsStackView());
    Ref<NSArray> buttons = stack->arrangedSubviews();
    for (const Ref<NSObject>& button : buttons->objects()) {
        shown.buttons.push_back(rgbaOf(objc::cast<NCNotificationListCellActionButton>(button)
                                           ->backgroundView()
                                           ->backgroundColor()));
    }
    return shown;
}

// A Messages notification with two action titles, so each cell built from it should lay out two
// buttons; a null icon gives the no-icon cases.
LockScreen::Notification message(Ref<UIImage> icon) {
    return {.appIdentifier = "com.apple.MobileSMS",
            .icon = std::move(icon),
            .title = "Anna",
            .message = "Lunch?",
            .actionTitles = {"Reply", "Mark as Read"}};
}

// settings is a plist fragment, or nullopt for the defaults; expected is the colour that both the
// platter and every button must show.
struct PlatterCase {
    const char* name;
    std::optional<std::string> settings;
    long style;
    bool hasIcon;
    std::optional<Rgba> expected;
    friend void PrintTo(const PlatterCase& c, std::ostream* out) { *out << c.name; }
};

// At the default strength 5 the light factor is 0.4 and the dark factor 0.3, and strength 10
// doubles them to 0.8 and 0.6, so the platter uses strength ÷ 10 × 0.8 or × 0.6. Without an icon
// only dark gets translucent black, and a switched-off module or style 0 leaves the platter clear.
const std::vector<PlatterCase> platterCases = {
    {"DefaultsLightIcon", std::nullopt, light, true, fullMeanOf(200, 100, 50, 0.4f)},
    {"DefaultsDarkIcon", std::nullopt, dark, true, fullMeanOf(200, 100, 50, 0.3f)},
    {"StrengthTenLight", "<key>colorAlpha</key><real>10</real>", light, true,
     fullMeanOf(200, 100, 50, 0.8f)},
    {"StrengthTenDark", "<key>colorAlpha</key><real>10</real>", dark, true,
     fullMeanOf(200, 100, 50, 0.6f)},
    {"StrengthZero", "<key>colorAlpha</key><integer>0</integer>", light, true,
     fullMeanOf(200, 100, 50, 0.0f)},
    {"NoIconDark", std::nullopt, dark, false, translucentBlack},
    {"NoIconLight", std::nullopt, light, false, clear},
    {"ModuleOff", "<key>colorizeNotifications</key><false/>", dark, true, clear},
    {"PlainStyle", "<key>appearanceStyle</key><integer>0</integer>", light, true, clear},
    {"PlainStyleNoIconDark", "<key>appearanceStyle</key><integer>0</integer>", dark, false, clear},
};

class Platter : public ::testing::TestWithParam<PlatterCase> {};

} // namespace

TEST_P(Platter, HoldsItsTintAndTheButtonsCopyIt) {
    const PlatterCase& c = GetParam();
    ColouringScenario scenario(c.settings, c.style);
    auto cell =
        scenario.screen->addNotification(message(c.hasIcon ? uniformIcon(200, 100, 50) : nullptr));
    scenario.layOut();
    Shown shown = shownBy(cell);
    EXPECT_EQ(shown.material, c.expected);
    // The two buttons come from the two action titles; the assert keeps the loop below from
    // passing on zero buttons.
    ASSERT_EQ(shown.buttons.size(), 2u);
    for (const auto& button : shown.buttons) {
        EXPECT_EQ(button, c.expected);
    }
    // A later pass keeps the same colour.
    cell->setNeedsLayout();
    scenario.layOut();
    EXPECT_EQ(shownBy(cell).material, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Platter, ::testing::ValuesIn(platterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings change reaches an existing cell: the platter updates without another layout pass,
// while the buttons catch up only at their own next pass.
TEST(Platter, ASettingsChangeReachesItWithoutARestart) {
    ColouringScenario scenario(std::nullopt, light);
    auto cell = scenario.screen->addNotification(message(uniformIcon(200, 100, 50)));
    scenario.layOut();
    EXPECT_EQ(shownBy(cell).material, fullMeanOf(200, 100, 50, 0.4f));

    scenario.changeSettings("<key>colorizeNotifications</key><false/>");
    EXPECT_EQ(shownBy(cell).material, clear);
    // The buttons are not asked to lay out again: they copy the platter at
    // their own next layout pass.
    EXPECT_EQ(shownBy(cell).buttons.front(), fullMeanOf(200, 100, 50, 0.4f));
    // Only the buttons view is marked, so the clear colour reaches the buttons through their own
    // pass.
    cell->actionButtonsView()->setNeedsLayout();
    scenario.layOut();
    EXPECT_EQ(shownBy(cell).buttons.front(), clear);

    // This fragment has no colorizeNotifications key, yet the platter tints again at 0.8, so a
    // change replaces the previous settings and the switch falls back to its default of on.
    scenario.changeSettings("<key>colorAlpha</key><real>10</real>");
    EXPECT_EQ(shownBy(cell).material, fullMeanOf(200, 100, 50, 0.8f));
}

// A style change removes a background view set on the platter, and the next layout uses the dark
// factor 0.3 instead of the light 0.4.
TEST(Platter, AChangeOfStyleDropsItsBackgroundViewAndTheNextPassUsesTheNewFactor) {
    ColouringScenario scenario(std::nullopt, light);
    auto cell = scenario.screen->addNotification(message(uniformIcon(200, 100, 50)));
    scenario.layOut();
    auto platter = scenario.screen->notificationPlatters().front();
    platter->setBackgroundView(objc::make<UIView>());

    scenario.setStyle(dark);
    EXPECT_FALSE(platter->backgroundView());
    scenario.layOut();
    EXPECT_EQ(shownBy(cell).material, fullMeanOf(200, 100, 50, 0.3f));
}

// A buttons view placed on the cover sheet under a plain view, outside any notification cell, has
// its button backgrounds cleared at layout.
TEST(ActionButtons, OutsideACellGetNoBackgroundColour) {
    ColouringScenario scenario(std::nullopt, dark);
    auto buttons = objc::cast<NCNotificationListCellActionButtonsView>(
        objc::alloc<NCNotificationListCellActionButtonsView>()->initWithFrame(
            CGRectMake(0, 0, 200, 60)));
    buttons->setActionTitles(NSArray::from({NSString::from("Reply")}));
    auto holder = objc::make<UIView>();
    holder->addSubview(buttons);
    scenario.screen->coverSheet()->addSubview(holder);
    auto button = objc::cast<NCNotificationListCellActionButton>(
        objc::cast<UIStackView>(buttons->buttonsStackView())->arrangedSubviews()->firstObject());
    // Preset to white, so a colour left untouched would fail the check; the layout itself must
    // remove it.
    button->backgroundView()->setBackgroundColor(UIColor::whiteColor());
    scenario.layOut();
    EXPECT_FALSE(button->backgroundView()->backgroundColor());
}

// With Lumin loaded, each recycle call, with or without the extra object, leaves both cells in
// place and both still counted as visible.
TEST(NotificationList, KeepsEveryViewWhileLuminIsLoaded) {
    ColouringScenario scenario(std::nullopt, light);
    scenario.screen->addNotification(message(uniformIcon(200, 100, 50)));
    scenario.screen->addNotification(message(nullptr));
    scenario.layOut();
    auto list = scenario.screen->notificationList();
    auto cells = scenario.screen->notificationCells();
    ASSERT_EQ(cells.size(), 2u);
    list->recycleVisibleViews();
    list->recycleViewIfNecessary(cells.front());
    list->recycleViewIfNecessary(cells.back(), objc::make<NSObject>());
    EXPECT_EQ(scenario.screen->notificationCells(), cells);
    EXPECT_EQ(list->visibleViews()->count(), 2u);
}
