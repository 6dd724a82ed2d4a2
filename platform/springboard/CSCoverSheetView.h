#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NCNotificationListView;
class UIImageView;
class UILabel;
class UIStackView;

// The lock screen's page: the wallpaper behind everything, the date and the
// clock at the top, the adjunct item (the media item, when one is shown)
// under the clock, the notification list below it, and the widget platters
// in a column under the list.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the
// wallpaper's image view (filling the page, the image aspect-filled and
// clipped), the date and time labels (white, centred; "9:41" on the
// platform's date, so that pictures of the page come out alike until a host
// sets them), the list and the widget column (a vertical UIStackView);
// `create` does both. Its own layout pass gives the item, the list and the
// column the heights they ask for and the labels the heights their text
// needs. The list asks for this layout whenever its rows change; setting the
// adjunct item asks for it; whoever adds a widget platter to the column asks
// for it too.
class CSCoverSheetView : public UIView {
    LUMIN_OBJECT(CSCoverSheetView, UIView)
public:
    static constexpr CGFloat clockAreaHeight = 170;
    static constexpr CGFloat widgetInset = 8;
    static constexpr CGFloat widgetSpacing = 8;
    static constexpr CGFloat adjunctItemInset = 8;
    static constexpr CGFloat adjunctItemSpacing = 8;
    static constexpr CGFloat dateTop = 40;
    static constexpr CGFloat dateFontSize = 20;
    static constexpr CGFloat timeFontSize = 76;
    static constexpr const char* defaultTime = "9:41";
    static constexpr const char* defaultDate = "Tuesday, January 9";

    CSCoverSheetView();

    static Ref<CSCoverSheetView> create(CGRect frame = CGRectZero);

    Ref<NCNotificationListView> notificationListView() const;
    // The column of widget platters, top to bottom.
    Ref<UIStackView> widgetStackView() const;
    // The item between the clock and the list (the media item), or none.
    // Setting one takes the previous one out of the page; none removes it.
    Ref<UIView> adjunctItemView() const;
    void setAdjunctItemView(Borrowed<UIView> view);

    // C++ only, for hosts: the views of the wallpaper, the date and the time.
    const Ref<UIImageView>& wallpaperView() const { return wallpaperView_; }
    const Ref<UILabel>& dateLabel() const { return dateLabel_; }
    const Ref<UILabel>& timeLabel() const { return timeLabel_; }

protected:
    ~CSCoverSheetView() override;

private:
    Ref<UIImageView> wallpaperView_;
    Ref<UILabel> dateLabel_;
    Ref<UILabel> timeLabel_;
    Ref<NCNotificationListView> notificationListView_;
    Ref<UIStackView> widgetStackView_;
    Ref<UIView> adjunctItemView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NCNotificationListView> notificationListViewImpl() const;
    Ref<UIStackView> widgetStackViewImpl() const;
    Ref<UIView> adjunctItemViewImpl() const { return adjunctItemView_; }
    void setAdjunctItemViewImpl(UIView* view);
    void layoutSubviewsImpl();

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &CSCoverSheetView::initWithFrameImpl>;
    using NotificationListView =
        objc::Message<"notificationListView", &CSCoverSheetView::notificationListViewImpl>;
    using WidgetStackView =
        objc::Message<"widgetStackView", &CSCoverSheetView::widgetStackViewImpl>;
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
