#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NCNotificationListCellActionButtonsView;
class NCNotificationViewController;

// One row of the notification list: the platter of its content view
// controller, with the notification's action buttons tucked behind the
// trailing edge, shown when the row is swiped open.
//
// The tree, which the action buttons' code relies on (the cell is the third
// ancestor of the action-button view):
//
//   cell
//   ├ action-button container (the whole row, behind)
//   │ └ action-button clipping view (clips; as wide as the revealed buttons)
//   │   └ NCNotificationListCellActionButtonsView
//   └ content container (on top; slides aside to reveal the buttons)
//     └ the controller's platter (viewForPreview)
//
// The platter sits one level higher than the action-button view, so a layout
// pass that has both to do lays the platter out first and the buttons see
// what it has just done.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the tree;
// `create` does both. The cell owns its controller.
class NCNotificationListCell : public UIView {
    LUMIN_OBJECT(NCNotificationListCell, UIView)
public:
    static constexpr CGFloat revealGap = 8;

    NCNotificationListCell();

    static Ref<NCNotificationListCell> create(CGRect frame = CGRectZero);

    // The controller whose platter the cell shows (an
    // NCNotificationViewController), or none.
    Ref<NSObject> contentViewController() const;
    // Shows the controller's platter and its request's actions in place of
    // the previous ones.
    void setContentViewController(Borrowed<NCNotificationViewController> controller);
    Ref<NCNotificationListCellActionButtonsView> actionButtonsView() const;
    // Whether the row is swiped open: the platter slides aside by the
    // buttons' width and the gap before them, and the buttons (never wider
    // than the row, so within the screen's margins) show in the space it
    // leaves.
    bool actionsRevealed() const;
    void setActionsRevealed(bool revealed);

protected:
    ~NCNotificationListCell() override;

private:
    Ref<NCNotificationViewController> contentViewController_;
    Ref<UIView> actionButtonsContainerView_;
    Ref<UIView> actionButtonsClippingView_;
    Ref<NCNotificationListCellActionButtonsView> actionButtonsView_;
    Ref<UIView> contentContainerView_;
    bool actionsRevealed_ = false;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSObject> contentViewControllerImpl() const;
    void setContentViewControllerImpl(NCNotificationViewController* controller);
    Ref<NCNotificationListCellActionButtonsView> actionButtonsViewImpl() const;
    bool actionsRevealedImpl() const { return actionsRevealed_; }
    void setActionsRevealedImpl(bool revealed);
    void layoutSubviewsImpl();
    // The given width; the platter's height.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &NCNotificationListCell::initWithFrameImpl>;
    using ContentViewController =
        objc::Message<"contentViewController", &NCNotificationListCell::contentViewControllerImpl>;
    using SetContentViewController =
        objc::Message<"setContentViewController:",
                      &NCNotificationListCell::setContentViewControllerImpl>;
    using ActionButtonsView =
        objc::Message<"actionButtonsView", &NCNotificationListCell::actionButtonsViewImpl>;
    using ActionsRevealed =
        objc::Message<"actionsRevealed", &NCNotificationListCell::actionsRevealedImpl>;
    using SetActionsRevealed =
        objc::Message<"setActionsRevealed:", &NCNotificationListCell::setActionsRevealedImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &NCNotificationListCell::layoutSubviewsImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &NCNotificationListCell::sizeThatFitsImpl>;
    using ContentViewControllerField =
        objc::Field<"_contentViewController", &NCNotificationListCell::contentViewController_>;
    using ActionButtonsContainerViewField =
        objc::Field<"_actionButtonsContainerView",
                    &NCNotificationListCell::actionButtonsContainerView_>;
    using ContentContainerViewField =
        objc::Field<"_contentContainerView", &NCNotificationListCell::contentContainerView_>;
    using ActionButtonsViewField =
        objc::Field<"_actionButtonsView", &NCNotificationListCell::actionButtonsView_>;
};
