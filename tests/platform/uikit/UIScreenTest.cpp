/*
 * Tests UIScreen, the single main screen whose scale, size and interface style the host sets. A
 * style change is carried through every live window's view tree. Each RecordingView adds its
 * changes to the shared traitChanges() list in tree order. A view with its own style override, or
 * a view outside every window, is left alone until it joins a window. A view made during a switch
 * already sees the new style. Setting the style off the main thread ends the process.
 */
#include "platform/uikit/UIScreen.h"

#include "GeometryPrinting.h"
#include "RecordingView.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using lumin::uikit_test::RecordingView;
using lumin::uikit_test::TraitChange;
using lumin::uikit_test::traitChanges;
using Changes = std::vector<TraitChange>;

namespace {

constexpr UIUserInterfaceStyle light = UIUserInterfaceStyleLight;
constexpr UIUserInterfaceStyle dark = UIUserInterfaceStyleDark;

TEST(Screen, DescribesAPhoneUntilTheHostSaysOtherwise) {
    Ref<UIScreen> screen = UIScreen::mainScreen();
    // mainScreen gives the same object on every call.
    EXPECT_EQ(screen, UIScreen::mainScreen());
    EXPECT_EQ(screen->scale(), 3.0);
    EXPECT_EQ(screen->bounds(), CGRectMake(0, 0, 375, 812));
    EXPECT_EQ(screen->traitCollection()->userInterfaceStyle(), light);

    screen->setDisplayScale(2.0);
    screen->setDisplaySize(CGSizeMake(414, 896));
    screen->setDisplayUserInterfaceStyle(dark);
    EXPECT_EQ(screen->scale(), 2.0);
    EXPECT_EQ(screen->bounds(), CGRectMake(0, 0, 414, 896));
    EXPECT_EQ(screen->traitCollection()->userInterfaceStyle(), dark);
    // A new view in no window takes its style from the screen.
    EXPECT_EQ(objc::make<UIView>()->traitCollection()->userInterfaceStyle(), dark);
}

// A window with a tree of recording views in it.
Ref<UIWindow> windowHolding(Borrowed<UIView> root) {
    Ref<UIWindow> window = objc::make<UIWindow>();
    window->addSubview(root);
    return window;
}

TEST(Screen, SwitchingStyleReachesTheWindowsTreesAndNoOtherView) {
    // window > follower > (child, keeper (dark) > kept); a view outside every window.
    auto follower = RecordingView::make("follower");
    auto child = RecordingView::make("child", follower);
    auto keeper = RecordingView::make("keeper", follower);
    keeper->setOverrideUserInterfaceStyle(dark);
    auto kept = RecordingView::make("kept", keeper);
    auto window = windowHolding(follower);
    auto outside = RecordingView::make("outside");
    auto screen = UIScreen::mainScreen();
    // Cleared after the tree is built, so only the switch's own changes are compared.
    traitChanges().clear();

    screen->setDisplayUserInterfaceStyle(dark);
    // Only follower and then child report, parent before child. keeper and kept keep their dark
    // override, and outside is in no window.
    EXPECT_EQ(traitChanges(), (Changes{{"follower", light, dark}, {"child", light, dark}}));
    EXPECT_EQ(window->traitCollection()->userInterfaceStyle(), dark);

    traitChanges().clear();
    // Setting the style it already has reports no change.
    screen->setDisplayUserInterfaceStyle(dark);
    EXPECT_EQ(traitChanges(), Changes{});

    traitChanges().clear();
    screen->setDisplayUserInterfaceStyle(light);
    EXPECT_EQ(traitChanges(), (Changes{{"follower", dark, light}, {"child", dark, light}}));

    // The view outside catches up when it is put into the window.
    screen->setDisplayUserInterfaceStyle(dark);
    traitChanges().clear();
    // The view added later reports its change as it joins the window, not before.
    window->addSubview(outside);
    EXPECT_EQ(traitChanges(), (Changes{{"outside", light, dark}}));
}

TEST(Screen, SwitchingStyleReachesEveryLiveWindowAmongManyThatCameAndWent) {
    std::vector<Ref<UIWindow>> kept;
    // 200 windows are made. Only every 20th is kept alive, and the rest are released as each loop
    // turn ends.
    for (int i = 0; i < 200; ++i) {
        auto window = windowHolding(RecordingView::make("view " + std::to_string(i)));
        if (i % 20 == 0) {
            kept.push_back(window);
        }
    }
    traitChanges().clear();
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(dark);
    Changes expected;
    // Only the 10 kept windows report, in the order they were made.
    for (int i = 0; i < 200; i += 20) {
        expected.push_back({"view " + std::to_string(i), light, dark});
    }
    EXPECT_EQ(traitChanges(), expected);
}

TEST(Screen, AViewMadeDuringASwitchStartsWithTheNewStyle) {
    Ref<UIView> madeDuringSwitch;
    auto follower = RecordingView::make("follower");
    auto window = windowHolding(follower);
    // The callback runs in the middle of follower's trait change and captures madeDuringSwitch by
    // reference.
    follower->duringTraitChange = [&](RecordingView&) {
        madeDuringSwitch = objc::make<UIView>();
    };
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(dark);
    // Cleared so the callback does not run again on later style changes.
    follower->duringTraitChange = nullptr;
    ASSERT_TRUE(madeDuringSwitch);
    EXPECT_EQ(madeDuringSwitch->traitCollection()->userInterfaceStyle(), dark);
}

TEST(ScreenDeathTest, RefusesHostSettingsOffTheMainThread) {
    auto screen = UIScreen::mainScreen();
    // EXPECT_DEATH runs the statement in a child process and matches this message in what it
    // prints as it dies.
    EXPECT_DEATH(std::thread([&] { screen->setDisplayUserInterfaceStyle(dark); }).join(),
                 "setDisplayUserInterfaceStyle called off the main thread");
}

} // namespace
