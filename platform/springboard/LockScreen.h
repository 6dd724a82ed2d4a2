#pragma once

#include "platform/foundation/NSDate.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/CSCoverSheetView.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/SBTodayView.h"
#include "platform/springboard/WGWidgetPlatterView.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIWindow.h"

#include <string>
#include <vector>

namespace lumin::springboard {

// Builds the lock screen the way SpringBoard fills it, for hosts and tests:
// two pages side by side in a window as large as the screen, the Today view
// on the left (with the column of widget platters) and the cover sheet on
// the right (the media item under the clock and the notification list), the
// window showing the cover sheet; both follow the display's interface
// style. Notifications go in through the list's
// `insertNotificationRequest:`, newest on top; widget platters and the media
// item are made with alloc and `initWithFrame:`, so that whatever watches
// those sees them as SpringBoard's own. Nothing is laid out until the main
// run loop's layout pass runs.
//
// A handle on one tree: moving it moves the handle. Main thread only, as
// all views are.
class LockScreen {
public:
    // Every field may be left out.
    struct Notification {
        std::string appIdentifier{}; // the app's bundle identifier
        Ref<UIImage> icon{};         // none: no icon
        std::string title{};
        std::string message{};
        std::vector<std::string> actionTitles{};
        std::string appName{}; // empty: the identifier's last part ("MobileSMS")
        Ref<NSDate> date{};    // when it came; none: at the lock screen's clock
    };
    struct Widget {
        std::string name{};
        Ref<UIImage> icon{}; // none: no icon
    };

    // Pages as large as the main screen.
    LockScreen();
    explicit LockScreen(CGRect frame);
    LockScreen(LockScreen&&) noexcept = default;
    LockScreen& operator=(LockScreen&&) noexcept = default;
    LockScreen(const LockScreen&) = delete;
    LockScreen& operator=(const LockScreen&) = delete;
    ~LockScreen();

    // Shows the notification on top of the list; answers its cell.
    Ref<NCNotificationListCell> addNotification(const Notification& notification);
    // Adds a platter at the bottom of the Today view's widget column;
    // answers it.
    Ref<WGWidgetPlatterView> addWidget(const Widget& widget);
    // Shows the media item between the clock and the list, as SpringBoard
    // does while something plays or has played; answers it. A second call
    // answers the item already shown.
    Ref<CSAdjunctItemView> showMediaItem();
    // Takes the media item off the cover sheet and lets go of it.
    void hideMediaItem();
    // The picture behind both pages, filling each; none for none.
    void setWallpaper(Ref<UIImage> wallpaper);
    // The time and the date the pages show ("9:41" and the platform's date
    // until set, so that pictures of it come out alike).
    void setClock(const std::string& time, const std::string& date);

    // The lock screen's page.
    const Ref<CSCoverSheetView>& coverSheet() const { return coverSheet_; }
    // The page left of it.
    const Ref<SBTodayView>& todayView() const { return todayView_; }
    // Both pages side by side, the Today view first: what a picture of the
    // lock screen shows. Twice the screen's width.
    const Ref<UIView>& pagesView() const { return pagesView_; }
    // Makes both pages this tall (the picture of a page scrolled through).
    void setPageHeight(CGFloat height);
    // Once laid out: the height each page needs to show all it holds, the
    // taller of the two.
    CGFloat heightForContent() const;
    // The window the cover sheet fills, as on the phone: it follows the
    // display's style and takes touches.
    const Ref<UIWindow>& window() const { return window_; }
    Ref<NCNotificationListView> notificationList() const;
    // The list's cells and their platters, top to bottom.
    std::vector<Ref<NCNotificationListCell>> notificationCells() const;
    std::vector<Ref<NCNotificationShortLookView>> notificationPlatters() const;
    // The widget platters, top to bottom.
    std::vector<Ref<WGWidgetPlatterView>> widgetPlatters() const;
    // The media item shown, or none.
    Ref<CSAdjunctItemView> mediaItem() const;

private:
    Ref<UIWindow> window_;
    Ref<UIView> pagesView_;
    Ref<SBTodayView> todayView_;
    Ref<CSCoverSheetView> coverSheet_;
};

} // namespace lumin::springboard
