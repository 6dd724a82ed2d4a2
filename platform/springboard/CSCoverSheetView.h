#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NCNotificationListView;
class UIStackView;

// The lock screen's page: the clock's area at the top, the adjunct item (the
// media item, when one is shown) under the clock, the notification list
// below it, and the widget platters in a column under the list.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the list
// and the widget column (a vertical UIStackView); `create` does both. Its
// own layout pass gives the item, the list and the column the heights they
// ask for. The list asks for this layout whenever its rows change; setting
// the adjunct item asks for it; whoever adds a widget platter to the column
// asks for it too.
class CSCoverSheetView : public UIView {
public:
    static constexpr CGFloat clockAreaHeight = 170;
    static constexpr CGFloat widgetInset = 8;
    static constexpr CGFloat widgetSpacing = 8;
    static constexpr CGFloat adjunctItemInset = 8;
    static constexpr CGFloat adjunctItemSpacing = 8;

    static Class staticClass();

    CSCoverSheetView();

    static Ref<CSCoverSheetView> create(CGRect frame = CGRectZero);

    Ref<NCNotificationListView> notificationListView() const;
    // The column of widget platters, top to bottom.
    Ref<UIStackView> widgetStackView() const;
    // The item between the clock and the list (the media item), or none.
    // Setting one takes the previous one out of the page; none removes it.
    Ref<UIView> adjunctItemView() const;
    void setAdjunctItemView(Borrowed<UIView> view);

protected:
    ~CSCoverSheetView() override;

private:
    Ref<NCNotificationListView> notificationListView_;
    Ref<UIStackView> widgetStackView_;
    Ref<UIView> adjunctItemView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NCNotificationListView> notificationListViewImpl() const;
    Ref<UIStackView> widgetStackViewImpl() const;
    Ref<UIView> adjunctItemViewImpl() const { return adjunctItemView_; }
    void setAdjunctItemViewImpl(UIView* view);
    void layoutSubviewsImpl();
};
