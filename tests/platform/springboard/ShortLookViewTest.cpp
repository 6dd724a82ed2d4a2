#include "SpringBoardTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/NCNotificationContentView.h"
#include "platform/springboard/NCNotificationShortLookView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::springboard::LockScreen;
using lumin::springboard_test::settle;
using lumin::springboard_test::solidIcon;
using objc::sel;
using objc::send;

namespace {

Ref<NCNotificationShortLookView> platterWithTexts(const char* title, const char* message) {
    auto platter = NCNotificationShortLookView::create(CGRectMake(0, 0, 300, 90));
    platter->setTitle(NSString::from("App"));
    if (title) {
        platter->setPrimaryText(NSString::from(title));
    }
    if (message) {
        platter->setSecondaryText(NSString::from(message));
    }
    return platter;
}

TEST(ShortLookLayout, PlacesMaterialHeaderAndBodyInItsOwnPass) {
    const auto platter = platterWithTexts("Title", "Message");
    settle();
    const Ref<UIView> material = platter->backgroundMaterialView();
    ASSERT_TRUE(objc::cast<MTMaterialView>(material));
    EXPECT_EQ(material->frame(), CGRectMake(0, 0, 300, 90));
    EXPECT_EQ(platter->headerContentView()->frame(), CGRectMake(0, 0, 300, 38));
    const auto body = platter->notificationContentView();
    EXPECT_EQ(body->frame(), CGRectMake(0, 38, 300, 40));
    EXPECT_EQ(body->primaryTextFrame(), CGRectMake(12, 0, 276, 20));
    EXPECT_EQ(body->secondaryTextFrame(), CGRectMake(12, 20, 276, 20));
}

struct HeightCase {
    std::string name;
    const char* title;
    const char* message;
    CGFloat height;
};

TEST(ShortLookLayout, IsAsTallAsItsHeaderAndTheLinesItShows) {
    const HeightCase cases[] = {
        {"title and message", "Title", "Message", 90},
        {"title only", "Title", nullptr, 70},
        {"message only", nullptr, "Message", 70},
        {"an empty title counts as none", "", nullptr, 50},
        {"neither", nullptr, nullptr, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto platter = platterWithTexts(c.title, c.message);
        EXPECT_EQ(platter->sizeThatFits(CGSizeMake(200, 0)), CGSizeMake(200, c.height));
    }
}

TEST(ShortLookHeader, ShowsTheFirstIconBeforeTheAppsName) {
    const auto platter = platterWithTexts("Title", nullptr);
    const Ref<UIImage> icon = solidIcon(1, 2, 3);
    platter->setIcons(NSArray::from({icon, solidIcon(4, 5, 6)}));
    settle();
    const auto header = platter->headerContentView();
    EXPECT_EQ(header->icons()->firstObject(), icon);
    EXPECT_EQ(header->title()->utf8(), "App");
    EXPECT_EQ(header->iconFrame(), CGRectMake(12, 9, 20, 20));
    EXPECT_EQ(header->titleFrame(), CGRectMake(40, 9, 248, 20));

    // Without icons the name moves to the leading edge.
    platter->setIcons(NSArray::from({}));
    settle();
    EXPECT_EQ(header->iconFrame(), CGRectZero);
    EXPECT_EQ(header->titleFrame(), CGRectMake(12, 9, 276, 20));
    platter->setIcons(nullptr);
    ASSERT_TRUE(platter->icons());
    EXPECT_EQ(platter->icons()->count(), 0u);
}

TEST(ShortLookBackground, LiesBehindTheMaterialAndNoneRemovesIt) {
    const auto platter = platterWithTexts("Title", "Message");
    const Ref<UIView> first = objc::make<UIView>();
    send<void(UIView*)>(platter.get(), sel<"setBackgroundView:">(), first.get());
    EXPECT_EQ(platter->subviews()->objectAtIndex(0), first);
    EXPECT_EQ(platter->subviews()->objectAtIndex(1), platter->backgroundMaterialView());
    settle();
    EXPECT_EQ(first->frame(), CGRectMake(0, 0, 300, 90));

    const Ref<UIView> second = objc::make<UIView>();
    platter->setBackgroundView(second);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(platter->subviews()->objectAtIndex(0), second);

    send<void(UIView*)>(platter.get(), sel<"setBackgroundView:">(), nullptr);
    EXPECT_FALSE(second->superview());
    EXPECT_FALSE(platter->backgroundView());
    EXPECT_EQ(platter->subviews()->objectAtIndex(0), platter->backgroundMaterialView());
}

// ---- hooks, as an extension installs them ----------------------------------------

std::vector<NSObject*> laidOut;
void (*originalLayoutSubviews)(id, SEL) = nullptr;

void recordingLayoutSubviews(id self, SEL selector) {
    originalLayoutSubviews(self, selector);
    laidOut.push_back(self);
}

std::vector<std::size_t> iconCountsSet;
void (*originalSetIcons)(id, SEL, NSArray*) = nullptr;

void recordingSetIcons(id self, SEL selector, NSArray* icons) {
    originalSetIcons(self, selector, icons);
    iconCountsSet.push_back(Borrowed<NSArray>(icons)->count());
}

class HookedPlatters : public testing::Test {
protected:
    HookedPlatters() {
        MSHookMessageEx(objc_getClass("NCNotificationShortLookView"), sel<"layoutSubviews">(),
                        &recordingLayoutSubviews, &originalLayoutSubviews);
        MSHookMessageEx(objc_getClass("NCNotificationShortLookView"), sel<"setIcons:">(),
                        &recordingSetIcons, &originalSetIcons);
    }

    LockScreen screen{CGRectMake(0, 0, 375, 812)};
};

TEST_F(HookedPlatters, AHookOnLayoutSubviewsRunsInTheLayoutPass) {
    screen.addNotification({.appIdentifier = "a", .title = "older"});
    screen.addNotification({.appIdentifier = "b", .title = "newer"});
    const auto platters = screen.notificationPlatters(); // newest on top
    EXPECT_TRUE(laidOut.empty());                        // nothing before the pass
    settle();
    // Once each, in the order they asked for layout.
    EXPECT_EQ(laidOut, (std::vector<NSObject*>{platters[1].get(), platters[0].get()}));
    // The replaced implementation still laid the platter out.
    EXPECT_EQ(platters[0]->backgroundMaterialView()->frame(), CGRectMake(0, 0, 359, 70));

    laidOut.clear();
    platters[1]->setNeedsLayout();
    settle();
    EXPECT_EQ(laidOut, std::vector<NSObject*>{platters[1].get()});
}

TEST_F(HookedPlatters, AChangeOfInterfaceStyleLaysThePlatterOutAgain) {
    screen.addNotification({.appIdentifier = "a", .title = "one"});
    settle();
    laidOut.clear();
    const auto platter = screen.notificationPlatters().front();
    screen.coverSheet()->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_EQ(platter->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyleDark);
    settle();
    EXPECT_EQ(laidOut, std::vector<NSObject*>{platter.get()});
}

TEST_F(HookedPlatters, ANotificationsIconsArriveThroughSetIcons) {
    screen.addNotification({.appIdentifier = "a", .icon = solidIcon(9, 9, 9)});
    screen.addNotification({.appIdentifier = "b"});
    EXPECT_EQ(iconCountsSet, (std::vector<std::size_t>{1, 0}));
}

} // namespace
