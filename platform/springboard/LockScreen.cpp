#include "platform/springboard/LockScreen.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/CSCoverSheetView.h"
#include "platform/springboard/CSStatusBarView.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/springboard/NCNotificationRequest.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/NCNotificationViewController.h"
#include "platform/springboard/NotificationDates.h"
#include "platform/springboard/WGWidgetPlatterView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

namespace lumin::springboard {

namespace {

Ref<NSArray> iconsOf(const Ref<UIImage>& icon) {
    return icon ? NSArray::from({icon}) : NSArray::from({});
}

// What SpringBoard shows for an app it knows only by identifier.
std::string nameFromIdentifier(const std::string& identifier) {
    const auto lastDot = identifier.rfind('.');
    return lastDot == std::string::npos ? identifier : identifier.substr(lastDot + 1);
}

template <class T>
std::vector<Ref<T>> viewsOf(const Ref<NSArray>& array) {
    std::vector<Ref<T>> views;
    for (const Ref<NSObject>& object : array->objects()) {
        if (auto view = objc::cast<T>(object)) {
            views.push_back(view);
        }
    }
    return views;
}

} // namespace

LockScreen::LockScreen() : LockScreen(UIScreen::mainScreen()->bounds()) {}

LockScreen::LockScreen(CGRect frame)
    : window_(objc::make<UIWindow>()),
      pagesView_(objc::cast<UIView>(objc::alloc<UIView>()->init())),
      todayView_(SBTodayView::create(CGRectMake(0, 0, frame.size.width, frame.size.height))),
      coverSheet_(CSCoverSheetView::create(
          CGRectMake(frame.size.width, 0, frame.size.width, frame.size.height))) {
    window_->setFrame(frame);
    // Scrolled to the cover sheet: the Today view is off the screen's left.
    pagesView_->setFrame(CGRectMake(-frame.size.width, 0, 2 * frame.size.width, frame.size.height));
    // Each page shows only what lies on its screen: a cell swiped open runs
    // off the cover sheet's edge, not into the Today view.
    todayView_->setClipsToBounds(true);
    coverSheet_->setClipsToBounds(true);
    pagesView_->addSubview(todayView_);
    pagesView_->addSubview(coverSheet_);
    window_->addSubview(pagesView_);
}

void LockScreen::setPageHeight(CGFloat height) {
    for (const Ref<UIView>& view :
         {pagesView_, Ref<UIView>(todayView_), Ref<UIView>(coverSheet_)}) {
        CGRect frame = view->frame();
        frame.size.height = height;
        view->setFrame(frame);
    }
}

CGFloat LockScreen::heightForContent() const {
    return std::max(coverSheet_->heightForContent(),
                    todayView_->contentBottom() + SBTodayView::widgetSpacing);
}

LockScreen::~LockScreen() = default;

Ref<NCNotificationListCell> LockScreen::addNotification(const Notification& notification) {
    const Ref<NCNotificationRequest> request = NCNotificationRequest::withContent({
        .sectionIdentifier = notification.appIdentifier,
        .header = notification.appName.empty() ? nameFromIdentifier(notification.appIdentifier)
                                               : notification.appName,
        .title = notification.title,
        .message = notification.message,
        .timestamp = notification.date ? notification.date : NSDate::from(lockScreenNow()),
        .icons = iconsOf(notification.icon),
        .actionTitles = notification.actionTitles,
    });
    return notificationList()->insertNotificationRequest(request);
}

Ref<WGWidgetPlatterView> LockScreen::addWidget(const Widget& widget) {
    const Ref<WGWidgetPlatterView> platter = WGWidgetPlatterView::create();
    platter->setTitle(NSString::from(widget.name));
    platter->setIcons(iconsOf(widget.icon));
    todayView_->widgetStackView()->addArrangedSubview(platter);
    // The column grew: the Today view gives it its new height.
    todayView_->setNeedsLayout();
    return platter;
}

Ref<CSAdjunctItemView> LockScreen::showMediaItem() {
    if (Ref<CSAdjunctItemView> shown = mediaItem()) {
        return shown;
    }
    const Ref<CSAdjunctItemView> item = CSAdjunctItemView::create();
    coverSheet_->setAdjunctItemView(item);
    return item;
}

void LockScreen::hideMediaItem() {
    coverSheet_->setAdjunctItemView(nullptr);
}

Ref<CSAdjunctItemView> LockScreen::mediaItem() const {
    return objc::cast<CSAdjunctItemView>(coverSheet_->adjunctItemView());
}

void LockScreen::setWallpaper(Ref<UIImage> wallpaper) {
    todayView_->setWallpaper(wallpaper);
    coverSheet_->wallpaperView()->setImage(wallpaper);
}

void LockScreen::setClock(const std::string& time, const std::string& date) {
    coverSheet_->timeLabel()->setText(NSString::from(time));
    coverSheet_->dateLabel()->setText(NSString::from(date));
    todayView_->dateLabel()->setText(NSString::from(date));
    for (const Ref<CSStatusBarView>& bar : {coverSheet_->statusBar(), todayView_->statusBar()}) {
        bar->timeLabel()->setText(NSString::from(time));
        bar->setNeedsLayout();
    }
    // Their heights follow their text.
    coverSheet_->setNeedsLayout();
    todayView_->setNeedsLayout();
}

Ref<NCNotificationListView> LockScreen::notificationList() const {
    return coverSheet_->notificationListView();
}

std::vector<Ref<NCNotificationListCell>> LockScreen::notificationCells() const {
    return viewsOf<NCNotificationListCell>(notificationList()->visibleViews());
}

std::vector<Ref<NCNotificationShortLookView>> LockScreen::notificationPlatters() const {
    std::vector<Ref<NCNotificationShortLookView>> platters;
    for (const Ref<NCNotificationListCell>& cell : notificationCells()) {
        auto controller = objc::cast<NCNotificationViewController>(cell->contentViewController());
        if (auto platter = objc::cast<NCNotificationShortLookView>(controller->viewForPreview())) {
            platters.push_back(platter);
        }
    }
    return platters;
}

std::vector<Ref<WGWidgetPlatterView>> LockScreen::widgetPlatters() const {
    return viewsOf<WGWidgetPlatterView>(todayView_->widgetStackView()->arrangedSubviews());
}

} // namespace lumin::springboard
