#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class CSGlyphView;
class CSQuickActionsButton;
class CSStatusBarView;
class NCNotificationListView;
class UIImageView;
class UILabel;

// The lock screen's page, laid out as iOS 13 lays it out, top to bottom:
// the wallpaper behind everything; the status bar; the padlock, centred
// under it; the large time and the date under it; the adjunct item (the
// media item, when one is shown) at the top of the notification list, and
// the list; at the page's foot, on a Face ID phone, the torch and camera
// buttons in the corners and the home indicator centred between them, and on
// a phone with a home button "Press home to open" instead. The kind of phone
// is the main screen's device's.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the
// wallpaper's image view (filling the page, the image aspect-filled and
// clipped), the clock's labels (white, centred; "9:41" on the platform's
// date, so that pictures of the page come out alike until a host sets them),
// the chrome and the list; `create` does both. Its own layout pass gives the
// item and the list the heights they ask for and the labels the heights
// their text needs; the foot follows the page's bottom, however tall the
// page. The list asks for this layout whenever its rows change; setting the
// adjunct item asks for it.
class CSCoverSheetView : public UIView {
    LUMIN_OBJECT(CSCoverSheetView, UIView)
public:
    static constexpr CGFloat padlockGap = 6;
    static constexpr CGFloat timeGap = 2;
    // The time's label runs below its digits' baseline: the date tucks in.
    static constexpr CGFloat dateOverlap = 8;
    static constexpr CGFloat contentGap = 20;
    static constexpr CGFloat adjunctItemInset = 8;
    static constexpr CGFloat adjunctItemSpacing = 8;
    static constexpr CGFloat dateFontSize = 22;
    static constexpr CGFloat timeFontSize = 82;
    static constexpr CGFloat quickActionInset = 46;
    static constexpr CGFloat quickActionBottomInset = 42;
    static constexpr CGSize homeIndicatorSize{134, 5};
    static constexpr CGFloat homeIndicatorBottomInset = 8;
    static constexpr CGFloat unlockHintFontSize = 16;
    static constexpr CGFloat unlockHintBottomInset = 12;
    // Between the last platter and the foot's controls.
    static constexpr CGFloat footGap = 8;
    static constexpr const char* defaultTime = "9:41";
    static constexpr const char* defaultDate = "Tuesday, January 9";
    static constexpr const char* unlockHint = "Press home to open";

    CSCoverSheetView();

    static Ref<CSCoverSheetView> create(CGRect frame = CGRectZero);

    Ref<NCNotificationListView> notificationListView() const;
    // The item at the top of the list (the media item), or none. Setting
    // one takes the previous one out of the page; none removes it.
    Ref<UIView> adjunctItemView() const;
    void setAdjunctItemView(Borrowed<UIView> view);

    // C++ only, for hosts: the views of the wallpaper, the date and the time,
    // and the chrome around them.
    const Ref<UIImageView>& wallpaperView() const { return wallpaperView_; }
    const Ref<UILabel>& dateLabel() const { return dateLabel_; }
    const Ref<UILabel>& timeLabel() const { return timeLabel_; }
    const Ref<CSStatusBarView>& statusBar() const { return statusBar_; }
    const Ref<CSGlyphView>& padlockView() const { return padlockView_; }
    // Shown on a Face ID phone only.
    const Ref<CSQuickActionsButton>& torchButton() const { return torchButton_; }
    const Ref<CSQuickActionsButton>& cameraButton() const { return cameraButton_; }
    const Ref<UIView>& homeIndicator() const { return homeIndicator_; }
    // Shown on a phone with a home button only.
    const Ref<UILabel>& unlockHintLabel() const { return unlockHintLabel_; }

    // Once laid out: the bottom of the last platter (or of the date), and
    // the height the page needs to show it above its foot.
    CGFloat contentBottom() const;
    CGFloat heightForContent() const;

protected:
    ~CSCoverSheetView() override;

private:
    Ref<UIImageView> wallpaperView_;
    Ref<CSStatusBarView> statusBar_;
    Ref<CSGlyphView> padlockView_;
    Ref<UILabel> dateLabel_;
    Ref<UILabel> timeLabel_;
    Ref<NCNotificationListView> notificationListView_;
    Ref<UIView> adjunctItemView_;
    Ref<CSQuickActionsButton> torchButton_;
    Ref<CSQuickActionsButton> cameraButton_;
    Ref<UIView> homeIndicator_;
    Ref<UILabel> unlockHintLabel_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NCNotificationListView> notificationListViewImpl() const;
    Ref<UIView> adjunctItemViewImpl() const { return adjunctItemView_; }
    void setAdjunctItemViewImpl(UIView* view);
    void layoutSubviewsImpl();
    // The height the foot's controls take from the page's bottom.
    CGFloat footHeight() const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &CSCoverSheetView::initWithFrameImpl>;
    using NotificationListView =
        objc::Message<"notificationListView", &CSCoverSheetView::notificationListViewImpl>;
    using AdjunctItemView =
        objc::Message<"adjunctItemView", &CSCoverSheetView::adjunctItemViewImpl>;
    using SetAdjunctItemView =
        objc::Message<"setAdjunctItemView:", &CSCoverSheetView::setAdjunctItemViewImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &CSCoverSheetView::layoutSubviewsImpl>;
    using WallpaperViewField = objc::Field<"_wallpaperView", &CSCoverSheetView::wallpaperView_>;
    using DateLabelField = objc::Field<"_dateLabel", &CSCoverSheetView::dateLabel_>;
    using TimeLabelField = objc::Field<"_timeLabel", &CSCoverSheetView::timeLabel_>;
};
