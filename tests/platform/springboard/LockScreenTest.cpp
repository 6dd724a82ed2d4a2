#include "platform/springboard/LockScreen.h"

#include "SpringBoardTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/CSCoverSheetView.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/springboard/WGWidgetPlatterView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::springboard::LockScreen;
using lumin::springboard_test::settle;
using lumin::springboard_test::solidIcon;

namespace {

class LockScreenTree : public testing::Test {
protected:
    LockScreen screen{CGRectMake(0, 0, 375, 812)};

    // Where the list starts when no media item is shown: under the date.
    CGFloat listTop() const {
        return CGRectGetMaxY(screen.coverSheet()->dateLabel()->frame()) +
               CSCoverSheetView::contentGap;
    }
    // Where the Today view's widget column starts: under its date.
    CGFloat columnTop() const {
        return CGRectGetMaxY(screen.todayView()->dateLabel()->frame()) + SBTodayView::columnGap;
    }

    void addNotifications(int count) {
        for (int i = 0; i < count; ++i) {
            screen.addNotification({.appIdentifier = "com.example.app",
                                    .title = "title " + std::to_string(i),
                                    .message = "message"});
        }
    }
};

TEST_F(LockScreenTree, IsLaidOutByTheLayoutPassNotBefore) {
    addNotifications(2);
    screen.addWidget({.name = "Weather"});
    screen.addWidget({.name = "Calendar"});
    const auto list = screen.notificationList();
    EXPECT_EQ(list->frame(), CGRectZero);
    settle();

    // Below the clock: two 90-point rows with 8 between them; on the Today
    // view, the widget column, two 150-point platters with 8 between them.
    EXPECT_EQ(list->frame(), CGRectMake(0, listTop(), 375, 188));
    const auto cells = screen.notificationCells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->frame(), CGRectMake(8, 0, 359, 90));
    EXPECT_EQ(cells[1]->frame(), CGRectMake(8, 98, 359, 90));
    EXPECT_EQ(screen.todayView()->widgetStackView()->frame(), CGRectMake(8, columnTop(), 359, 308));
    const auto widgets = screen.widgetPlatters();
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_EQ(widgets[0]->frame(), CGRectMake(0, 0, 359, 150));
    EXPECT_EQ(widgets[1]->frame(), CGRectMake(0, 158, 359, 150));
    EXPECT_EQ(widgets[0]->title()->utf8(), "Weather");
}

TEST_F(LockScreenTree, MakesRoomForNotificationsAddedOrRecycledLater) {
    addNotifications(1);
    screen.addWidget({.name = "Weather"});
    settle();
    const auto list = screen.notificationList();
    EXPECT_EQ(list->frame(), CGRectMake(0, listTop(), 375, 90));

    addNotifications(1);
    settle();
    EXPECT_EQ(list->frame(), CGRectMake(0, listTop(), 375, 188));
    // The Today view's column is on a page of its own: the list moves nothing there.
    EXPECT_EQ(screen.todayView()->widgetStackView()->frame().origin.y, columnTop());

    screen.notificationList()->recycleVisibleViews();
    settle();
    EXPECT_EQ(list->frame().size.height, 0);
}

TEST_F(LockScreenTree, ShowsTheMediaItemBetweenTheClockAndTheList) {
    addNotifications(1);
    screen.addWidget({.name = "Weather"});
    const auto item = screen.showMediaItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(screen.mediaItem(), item);
    EXPECT_EQ(screen.showMediaItem(), item) << "one media item at a time";
    EXPECT_EQ(item->superview(), screen.coverSheet());
    settle();

    // Under the date at the top of the list, inset like the platters; the
    // list below it.
    EXPECT_EQ(item->frame(), CGRectMake(8, listTop(), 359, 224));
    EXPECT_EQ(screen.notificationList()->frame(), CGRectMake(0, listTop() + 232, 375, 90));
    EXPECT_EQ(item->platterView()->frame(), CGRectMake(0, 0, 359, 224));
}

TEST_F(LockScreenTree, HidingTheMediaItemGivesItsRoomBackAndLetsItGo) {
    addNotifications(1);
    WeakRef<CSAdjunctItemView> item = screen.showMediaItem();
    settle();
    EXPECT_EQ(screen.notificationList()->frame().origin.y, listTop() + 232);

    screen.hideMediaItem();
    settle();
    EXPECT_FALSE(screen.mediaItem());
    EXPECT_FALSE(item.lock());
    EXPECT_EQ(screen.notificationList()->frame().origin.y, listTop());

    // Shown again: a new item.
    EXPECT_TRUE(screen.showMediaItem());
    settle();
    EXPECT_EQ(screen.notificationList()->frame().origin.y, listTop() + 232);
}

TEST_F(LockScreenTree, AnItemTakenElsewhereIsNoLongerPlaced) {
    const auto item = screen.showMediaItem();
    settle();
    const auto elsewhere = objc::cast<UIView>(objc::alloc<UIView>()->init());
    elsewhere->addSubview(item);
    item->setFrame(CGRectMake(1, 2, 300, 96));
    screen.coverSheet()->setNeedsLayout();
    settle();
    EXPECT_EQ(item->frame(), CGRectMake(1, 2, 300, 96));
}

TEST_F(LockScreenTree, FillsTheSizeOfTheMainScreenByDefault) {
    UIScreen::mainScreen()->setDisplaySize(CGSizeMake(390, 844));
    LockScreen fullScreen;
    // Two pages side by side, the window showing the cover sheet.
    EXPECT_EQ(fullScreen.window()->frame(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(fullScreen.pagesView()->superview(), fullScreen.window());
    EXPECT_EQ(fullScreen.pagesView()->frame(), CGRectMake(-390, 0, 780, 844));
    EXPECT_EQ(fullScreen.todayView()->frame(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(fullScreen.coverSheet()->frame(), CGRectMake(390, 0, 390, 844));
    EXPECT_EQ(fullScreen.coverSheet()->superview(), fullScreen.pagesView());
    UIScreen::mainScreen()->setDevice(lumin::uikit::defaultDeviceModel);
}

TEST_F(LockScreenTree, EveryPlatterFollowsTheDisplaysInterfaceStyle) {
    addNotifications(2);
    screen.addWidget({.name = "Weather"});
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleDark);
    for (const auto& platter : screen.notificationPlatters()) {
        EXPECT_EQ(platter->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyleDark);
    }
    EXPECT_EQ(screen.widgetPlatters()[0]->traitCollection()->userInterfaceStyle(),
              UIUserInterfaceStyleDark);
    const auto item = screen.showMediaItem();
    EXPECT_EQ(
        item->platterView()->backgroundMaterialView()->traitCollection()->userInterfaceStyle(),
        UIUserInterfaceStyleDark);
}

struct AppNameCase {
    std::string name;
    std::string identifier;
    std::string appName;
    std::string shown;
};

TEST_F(LockScreenTree, NamesTheAppAfterItsIdentifierUnlessGivenAName) {
    const AppNameCase cases[] = {
        {"the identifier's last part", "com.apple.MobileSMS", "", "MobileSMS"},
        {"a given name", "com.apple.MobileSMS", "Messages", "Messages"},
        {"an identifier without dots", "Mail", "", "Mail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell =
            screen.addNotification({.appIdentifier = c.identifier, .appName = c.appName});
        EXPECT_EQ(screen.notificationPlatters().front()->title()->utf8(), c.shown);
    }
}

TEST_F(LockScreenTree, GivesEachWidgetItsIconOrNone) {
    const Ref<UIImage> icon = solidIcon(1, 2, 3);
    const auto withIcon = screen.addWidget({.name = "Weather", .icon = icon});
    const auto withoutIcon = screen.addWidget({.name = "Notes"});
    ASSERT_EQ(withIcon->icons()->count(), 1u);
    EXPECT_EQ(withIcon->icons()->firstObject(), icon);
    EXPECT_EQ(withoutIcon->icons()->count(), 0u);
}

} // namespace
