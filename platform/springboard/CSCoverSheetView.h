#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NCNotificationListView;
class UIStackView;

// The lock screen's page: the clock's area at the top, the notification
// list below it, and the widget platters in a column under the list.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the list
// and the widget column (a vertical UIStackView); `create` does both. Its
// own layout pass gives the list and the column the heights they ask for.
// The list asks for this layout whenever its rows change; whoever adds a
// widget platter to the column asks for it too.
class CSCoverSheetView : public UIView {
public:
    static constexpr CGFloat clockAreaHeight = 170;
    static constexpr CGFloat widgetInset = 8;
    static constexpr CGFloat widgetSpacing = 8;

    static Class staticClass();

    CSCoverSheetView();

    static Ref<CSCoverSheetView> create(CGRect frame = CGRectZero);

    Ref<NCNotificationListView> notificationListView() const;
    // The column of widget platters, top to bottom.
    Ref<UIStackView> widgetStackView() const;

protected:
    ~CSCoverSheetView() override;

private:
    Ref<NCNotificationListView> notificationListView_;
    Ref<UIStackView> widgetStackView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NCNotificationListView> notificationListViewImpl() const;
    Ref<UIStackView> widgetStackViewImpl() const;
    void layoutSubviewsImpl();
};
