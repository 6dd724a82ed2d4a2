#include "SpringBoardTesting.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/NCNotificationContentView.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/NotificationDates.h"
#include "platform/uikit/render/UILabel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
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

TEST(ShortLookLayout, GivesTheMessageUpToFourLinesAndGrowsWithThem) {
    const std::string longLine = "The quick brown fox jumps over the lazy dog and keeps on running "
                                 "far beyond the edge of the platter, past the fields and hills, "
                                 "until the words run out at last, many lines later";
    const struct {
        std::string name;
        std::string message;
        int lines;
    } cases[] = {
        {"one line", "Lunch?", 1},
        {"a line break", "Lunch?\nAt one", 2},
        {"an empty line kept", "Lunch?\n\nAt one", 3},
        {"four breaks", "1\n2\n3\n4", 4},
        {"six breaks, cut to four", "1\n2\n3\n4\n5\n6", 4},
        {"a long paragraph, cut to four", longLine, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto platter = platterWithTexts("Title", c.message.c_str());
        const CGFloat body = 20 * (1 + c.lines);
        EXPECT_EQ(platter->sizeThatFits(CGSizeMake(300, 0)), CGSizeMake(300, 38 + body + 12));
        platter->setFrame(CGRectMake(0, 0, 300, 38 + body + 12));
        settle();
        EXPECT_EQ(platter->notificationContentView()->secondaryTextFrame(),
                  CGRectMake(12, 20, 276, 20 * c.lines));
    }
}

TEST(ShortLookHeader, ShowsTheAppsNameInCapitals) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Messages", "MESSAGES"}, {"App Store", "APP STORE"}, {"Café", "CAFÉ"},
        {"Straße", "STRASSE"},    {"Ελλάδα", "ΕΛΛΆΔΑ"},       {"日历", "日历"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto platter = platterWithTexts(nullptr, nullptr);
        platter->setTitle(NSString::from(c.name));
        EXPECT_EQ(platter->headerContentView()->titleLabel()->text()->utf8(), c.shown);
        // The name itself keeps its case.
        EXPECT_EQ(platter->title()->utf8(), c.name);
    }
}

TEST(ShortLookHeader, SaysHowLongAgoTheNotificationCameAsThePhoneWordsIt) {
    using lumin::springboard::lastTimeOfDayBeforeLockScreenNow;
    using lumin::springboard::lockScreenNow;
    using lumin::springboard::minutesBeforeLockScreenNow;
    constexpr int day = 24 * 60;
    constexpr int sinceMidnight = 9 * 60 + 41; // the clock shows 9:41 on Tuesday, January 9
    const struct {
        std::string name;
        double moment;
        const char* shown;
    } cases[] = {
        {"at the clock", lockScreenNow(), "now"},
        {"within the minute", lockScreenNow() - 59, "now"},
        {"after the clock", lockScreenNow() + 3600, "now"},
        {"a minute", minutesBeforeLockScreenNow(1), "1m ago"},
        {"5 minutes", minutesBeforeLockScreenNow(5), "5m ago"},
        {"59 minutes", minutesBeforeLockScreenNow(59), "59m ago"},
        {"an hour", minutesBeforeLockScreenNow(60), "1h ago"},
        {"2 hours", minutesBeforeLockScreenNow(120), "2h ago"},
        {"2 hours 59", minutesBeforeLockScreenNow(179), "2h ago"},
        {"midnight", minutesBeforeLockScreenNow(sinceMidnight), "9h ago"},
        {"before midnight", minutesBeforeLockScreenNow(sinceMidnight + 1), "Yesterday"},
        {"yesterday's first minute", minutesBeforeLockScreenNow(sinceMidnight + day), "Yesterday"},
        {"two days", minutesBeforeLockScreenNow(2 * day), "Sunday"},
        {"six days", minutesBeforeLockScreenNow(6 * day), "Wednesday"},
        {"a week", minutesBeforeLockScreenNow(7 * day), "1/2/07"},
        {"a year", minutesBeforeLockScreenNow(365 * day), "1/9/06"},
        {"08:15 today", lastTimeOfDayBeforeLockScreenNow(8 * 60 + 15), "1h ago"},
        {"09:41 today", lastTimeOfDayBeforeLockScreenNow(sinceMidnight), "now"},
        {"09:42 is yesterday's", lastTimeOfDayBeforeLockScreenNow(sinceMidnight + 1), "Yesterday"},
        {"21:30 is yesterday's", lastTimeOfDayBeforeLockScreenNow(21 * 60 + 30), "Yesterday"},
        // Dates any caller may make: no text for what is no moment, a date
        // for one unimaginably long ago.
        {"not a number", std::nan(""), ""},
        {"infinitely long ago", -std::numeric_limits<double>::infinity(), ""},
        {"infinitely far ahead", std::numeric_limits<double>::infinity(), ""},
        {"far ahead", 1e300, "now"},
        {"long ago", -1e300, "2/23/38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto platter = platterWithTexts(nullptr, nullptr);
        platter->setDate(NSDate::from(c.moment));
        const auto label = platter->headerContentView()->dateLabel();
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->text()->utf8(), c.shown);
    }
}

TEST(ShortLookHeader, CentresIconNameAndDateInTheRowWithTheDateOnTheRight) {
    const auto platter = platterWithTexts("Title", nullptr);
    platter->setIcons(NSArray::from({solidIcon(1, 2, 3)}));
    platter->setTitle(NSString::from("A name long enough to run into the date on the right"));
    platter->setDate(NSDate::from(lumin::springboard::minutesBeforeLockScreenNow(120)));
    settle();
    const auto header = platter->headerContentView();
    const CGRect date = header->dateFrame();
    const CGRect title = header->titleFrame();
    // The date is as wide as its text, flush with the trailing inset.
    EXPECT_EQ(date.size.width, header->dateLabel()->sizeThatFits(CGSizeZero).width);
    EXPECT_EQ(CGRectGetMaxX(date), 300 - 12);
    // The name keeps clear of it.
    EXPECT_EQ(title.origin.x, 40);
    EXPECT_EQ(CGRectGetMaxX(title), date.origin.x - 8);
    for (const CGRect& frame : {header->iconFrame(), title, date}) {
        EXPECT_EQ(CGRectGetMidY(frame), 38 / 2.0);
    }
    EXPECT_EQ(header->dateLabel()->frame(), date);

    // No date: no label, and the name has the row.
    platter->setDate(nullptr);
    settle();
    EXPECT_TRUE(header->dateLabel()->isHidden());
    EXPECT_EQ(header->dateFrame(), CGRectZero);
    EXPECT_EQ(header->titleFrame(), CGRectMake(40, 9, 248, 20));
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
    // Once for the program: hooking again would make the recording hook its
    // own original, which then calls itself for ever.
    static void SetUpTestSuite() {
        MSHookMessageEx(objc_getClass("NCNotificationShortLookView"), sel<"layoutSubviews">(),
                        &recordingLayoutSubviews, &originalLayoutSubviews);
        MSHookMessageEx(objc_getClass("NCNotificationShortLookView"), sel<"setIcons:">(),
                        &recordingSetIcons, &originalSetIcons);
    }
    void SetUp() override {
        laidOut.clear();
        iconCountsSet.clear();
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
