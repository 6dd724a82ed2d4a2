#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NCNotificationListView;
class UIImageView;
class UILabel;
class UIStackView;

// The lock screen's page: the wallpaper behind everything, the date and the
// clock at the top, the notification list below them, and the widget
// platters in a column under the list.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the
// wallpaper's image view (filling the page, the image aspect-filled and
// clipped), the date and time labels (white, centred; "9:41" on the
// platform's date, so that pictures of the page come out alike until a host
// sets them), the list and the widget column (a vertical UIStackView);
// `create` does both. Its own layout pass gives the list and the column the
// heights they ask for and the labels the heights their text needs.
// The list asks for this layout whenever its rows change; whoever adds a
// widget platter to the column asks for it too.
class CSCoverSheetView : public UIView {
public:
    static constexpr CGFloat clockAreaHeight = 170;
    static constexpr CGFloat widgetInset = 8;
    static constexpr CGFloat widgetSpacing = 8;
    static constexpr CGFloat dateTop = 40;
    static constexpr CGFloat dateFontSize = 20;
    static constexpr CGFloat timeFontSize = 76;
    static constexpr const char* defaultTime = "9:41";
    static constexpr const char* defaultDate = "Tuesday, January 9";

    static Class staticClass();

    CSCoverSheetView();

    static Ref<CSCoverSheetView> create(CGRect frame = CGRectZero);

    Ref<NCNotificationListView> notificationListView() const;
    // The column of widget platters, top to bottom.
    Ref<UIStackView> widgetStackView() const;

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

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NCNotificationListView> notificationListViewImpl() const;
    Ref<UIStackView> widgetStackViewImpl() const;
    void layoutSubviewsImpl();
};
