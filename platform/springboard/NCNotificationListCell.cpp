#include "platform/springboard/NCNotificationListCell.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/NCNotificationRequest.h"
#include "platform/springboard/NCNotificationViewController.h"

using objc::sel;
using objc::send;

Class NCNotificationListCell::staticClass() {
    using C = NCNotificationListCell;
    static const Class cls =
        objc::registerClass<C>("NCNotificationListCell", UIView::staticClass(), [](auto& c) {
            c.template method<&C::initWithFrameImpl>("initWithFrame:")
                .template method<&C::contentViewControllerImpl>("contentViewController")
                .template method<&C::setContentViewControllerImpl>("setContentViewController:")
                .template method<&C::actionButtonsViewImpl>("actionButtonsView")
                .template method<&C::actionsRevealedImpl>("actionsRevealed")
                .template method<&C::setActionsRevealedImpl>("setActionsRevealed:")
                .template method<&C::layoutSubviewsImpl>("layoutSubviews")
                .template method<&C::sizeThatFitsImpl>("sizeThatFits:")
                .template field<&C::contentViewController_>("_contentViewController")
                .template field<&C::actionButtonsContainerView_>("_actionButtonsContainerView")
                .template field<&C::contentContainerView_>("_contentContainerView")
                .template field<&C::actionButtonsView_>("_actionButtonsView");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NCNotificationListCell)

NCNotificationListCell::NCNotificationListCell() = default;
NCNotificationListCell::~NCNotificationListCell() = default;

Ref<NCNotificationListCell> NCNotificationListCell::create(CGRect frame) {
    return objc::cast<NCNotificationListCell>(
        objc::alloc<NCNotificationListCell>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSObject> NCNotificationListCell::contentViewController() const {
    return send<Ref<NSObject>()>(this, sel<"contentViewController">());
}
void NCNotificationListCell::setContentViewController(
    Borrowed<NCNotificationViewController> controller) {
    send<void(NCNotificationViewController*)>(this, sel<"setContentViewController:">(),
                                              controller.get());
}
Ref<NCNotificationListCellActionButtonsView> NCNotificationListCell::actionButtonsView() const {
    return send<Ref<NCNotificationListCellActionButtonsView>()>(this, sel<"actionButtonsView">());
}
bool NCNotificationListCell::actionsRevealed() const {
    return send<bool()>(this, sel<"actionsRevealed">());
}
void NCNotificationListCell::setActionsRevealed(bool revealed) {
    send<void(bool)>(this, sel<"setActionsRevealed:">(), revealed);
}

// ---- building --------------------------------------------------------------------

Ref<NSObject> NCNotificationListCell::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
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
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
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
