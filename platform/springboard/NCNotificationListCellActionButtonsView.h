#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

#include <cstddef>

class NSArray;
class UIStackView;

// The actions of a notification cell, revealed beside the platter: one
// NCNotificationListCellActionButton per action title, for the first three
// titles (what a swiped row has room for), side by side in equal widths, in
// a stack view. The titles come in the app's order of importance, so the
// leading ones are the ones to keep.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the stack;
// `create` does both. Its own layout pass spreads the stack over the view.
class NCNotificationListCellActionButtonsView : public UIView {
    LUMIN_OBJECT(NCNotificationListCellActionButtonsView, UIView)
public:
    static constexpr CGFloat buttonWidth = 75;
    static constexpr CGFloat buttonSpacing = 8;
    static constexpr std::size_t maximumVisibleButtons = 3;

    NCNotificationListCellActionButtonsView();

    static Ref<NCNotificationListCellActionButtonsView> create();

    // The stack (a UIStackView) whose arranged subviews are the buttons, in
    // display order.
    Ref<UIView> buttonsStackView() const;
    // NSStrings, all of them; setting them replaces the buttons, one per
    // title up to the most shown.
    Ref<NSArray> actionTitles() const;
    void setActionTitles(Borrowed<NSArray> titles);

protected:
    ~NCNotificationListCellActionButtonsView() override;

private:
    Ref<UIStackView> buttonsStackView_;
    Ref<NSArray> actionTitles_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<UIView> buttonsStackViewImpl() const;
    Ref<NSArray> actionTitlesImpl() const;
    void setActionTitlesImpl(NSArray* titles);
    void layoutSubviewsImpl();
    // As wide as the buttons at their own width, but never wider than the
    // given width (the buttons narrow to share it); the given height.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame,
                       &NCNotificationListCellActionButtonsView::initWithFrameImpl>;
    using ButtonsStackView =
        objc::Message<"buttonsStackView",
                      &NCNotificationListCellActionButtonsView::buttonsStackViewImpl>;
    using ActionTitles =
        objc::Message<"actionTitles", &NCNotificationListCellActionButtonsView::actionTitlesImpl>;
    using SetActionTitles =
        objc::Message<"setActionTitles:",
                      &NCNotificationListCellActionButtonsView::setActionTitlesImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews,
                       &NCNotificationListCellActionButtonsView::layoutSubviewsImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits,
                                        &NCNotificationListCellActionButtonsView::sizeThatFitsImpl>;
    using ButtonsStackViewField =
        objc::Field<"_buttonsStackView",
                    &NCNotificationListCellActionButtonsView::buttonsStackView_>;
};
