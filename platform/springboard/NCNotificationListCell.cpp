#include "platform/springboard/NCNotificationListCell.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/NCNotificationRequest.h"
#include "platform/springboard/NCNotificationViewController.h"

LUMIN_IMPLEMENT_CLASS(NCNotificationListCell, InitWithFrame, ContentViewController,
                      SetContentViewController, ActionButtonsView, ActionsRevealed,
                      SetActionsRevealed, LayoutSubviews, SizeThatFits, ContentViewControllerField,
                      ActionButtonsContainerViewField, ContentContainerViewField,
                      ActionButtonsViewField)

NCNotificationListCell::NCNotificationListCell() = default;
NCNotificationListCell::~NCNotificationListCell() = default;

Ref<NCNotificationListCell> NCNotificationListCell::create(CGRect frame) {
    return objc::cast<NCNotificationListCell>(
        objc::alloc<NCNotificationListCell>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSObject> NCNotificationListCell::contentViewController() const {
    return ContentViewController::send(this);
}
void NCNotificationListCell::setContentViewController(
    Borrowed<NCNotificationViewController> controller) {
    SetContentViewController::send(this, controller.get());
}
Ref<NCNotificationListCellActionButtonsView> NCNotificationListCell::actionButtonsView() const {
    return ActionButtonsView::send(this);
}
bool NCNotificationListCell::actionsRevealed() const {
    return ActionsRevealed::send(this);
}
void NCNotificationListCell::setActionsRevealed(bool revealed) {
    SetActionsRevealed::send(this, revealed);
}

// ---- building --------------------------------------------------------------------

Ref<NSObject> NCNotificationListCell::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    actionButtonsContainerView_ = objc::cast<UIView>(objc::alloc<UIView>()->init());
    actionButtonsClippingView_ = objc::cast<UIView>(objc::alloc<UIView>()->init());
    actionButtonsClippingView_->setClipsToBounds(true);
    actionButtonsView_ = NCNotificationListCellActionButtonsView::create();
    contentContainerView_ = objc::cast<UIView>(objc::alloc<UIView>()->init());

    addSubview(actionButtonsContainerView_);
    actionButtonsContainerView_->addSubview(actionButtonsClippingView_);
    actionButtonsClippingView_->addSubview(actionButtonsView_);
    addSubview(contentContainerView_);
    return self;
}

// ---- content ------------------------------------------------------------------------

Ref<NSObject> NCNotificationListCell::contentViewControllerImpl() const {
    return contentViewController_;
}

void NCNotificationListCell::setContentViewControllerImpl(
    NCNotificationViewController* controller) {
    if (contentViewController_ == controller) {
        return;
    }
    if (Ref<UIView> previous = contentViewController_->viewForPreview();
        previous && previous->superview() == contentContainerView_) {
        previous->removeFromSuperview();
    }
    contentViewController_ = Ref<NCNotificationViewController>::retaining(controller);
    contentContainerView_->addSubview(contentViewController_->viewForPreview());
    actionButtonsView_->setActionTitles(
        contentViewController_->notificationRequest()->actionTitles());
    setNeedsLayout();
}

Ref<NCNotificationListCellActionButtonsView> NCNotificationListCell::actionButtonsViewImpl() const {
    return actionButtonsView_;
}

void NCNotificationListCell::setActionsRevealedImpl(bool revealed) {
    if (revealed != actionsRevealed_) {
        actionsRevealed_ = revealed;
        setNeedsLayout();
    }
}

// ---- layout ----------------------------------------------------------------------------

void NCNotificationListCell::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGRect whole = bounds();
    const CGFloat width = whole.size.width;
    const CGFloat height = whole.size.height;
    actionButtonsContainerView_->setFrame(whole);

    const CGFloat buttonsWidth = actionButtonsView_->sizeThatFits(whole.size).width;
    const CGFloat revealed = actionsRevealed_ && buttonsWidth > 0 ? buttonsWidth : 0;
    const CGFloat shift = revealed > 0 ? revealed + revealGap : 0;
    contentContainerView_->setFrame(CGRectMake(-shift, 0, width, height));
    contentViewController_->viewForPreview()->setFrame(CGRectMake(0, 0, width, height));
    actionButtonsClippingView_->setFrame(CGRectMake(width - revealed, 0, revealed, height));
    actionButtonsView_->setFrame(CGRectMake(0, 0, buttonsWidth, height));
}

CGSize NCNotificationListCell::sizeThatFitsImpl(CGSize size) const {
    const CGSize platter = contentViewController_->viewForPreview()->sizeThatFits(size);
    return CGSize{size.width, platter.height};
}
