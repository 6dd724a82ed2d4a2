#include "platform/springboard/NCNotificationListCellActionButtonsView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/NCNotificationListCellActionButton.h"
#include "platform/uikit/UIStackView.h"

#include <algorithm>
#include <cassert>
#include <span>

LUMIN_IMPLEMENT_CLASS(NCNotificationListCellActionButtonsView, InitWithFrame, ButtonsStackView,
                      ActionTitles, SetActionTitles, LayoutSubviews, SizeThatFits,
                      ButtonsStackViewField)

NCNotificationListCellActionButtonsView::NCNotificationListCellActionButtonsView() = default;
NCNotificationListCellActionButtonsView::~NCNotificationListCellActionButtonsView() = default;

Ref<NCNotificationListCellActionButtonsView> NCNotificationListCellActionButtonsView::create() {
    return objc::cast<NCNotificationListCellActionButtonsView>(
        objc::alloc<NCNotificationListCellActionButtonsView>()->init());
}

Ref<UIView> NCNotificationListCellActionButtonsView::buttonsStackView() const {
    return ButtonsStackView::send(this);
}
Ref<NSArray> NCNotificationListCellActionButtonsView::actionTitles() const {
    return ActionTitles::send(this);
}
void NCNotificationListCellActionButtonsView::setActionTitles(Borrowed<NSArray> titles) {
    SetActionTitles::send(this, titles.get());
}

Ref<NSObject> NCNotificationListCellActionButtonsView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    buttonsStackView_ = UIStackView::stackWithArrangedSubviews(nullptr);
    buttonsStackView_->setAxis(UILayoutConstraintAxisHorizontal);
    buttonsStackView_->setDistribution(UIStackViewDistributionFillEqually);
    buttonsStackView_->setSpacing(buttonSpacing);
    addSubview(buttonsStackView_);
    return self;
}

Ref<UIView> NCNotificationListCellActionButtonsView::buttonsStackViewImpl() const {
    return buttonsStackView_;
}

Ref<NSArray> NCNotificationListCellActionButtonsView::actionTitlesImpl() const {
    return actionTitles_ ? actionTitles_ : NSArray::from({});
}

void NCNotificationListCellActionButtonsView::setActionTitlesImpl(NSArray* titles) {
    actionTitles_ = Ref<NSArray>::retaining(titles);
    const Ref<NSArray> previous = buttonsStackView_->arrangedSubviews();
    for (const Ref<NSObject>& button : previous->objects()) {
        objc::cast<UIView>(button)->removeFromSuperview();
    }
    const Ref<NSArray> all = actionTitles();
    const auto& given = all->objects();
    const std::size_t shown = std::min(given.size(), maximumVisibleButtons);
    for (const Ref<NSObject>& title : std::span(given).first(shown)) {
        auto text = objc::cast<NSString>(title);
        assert(text && "action titles are strings");
        buttonsStackView_->addArrangedSubview(NCNotificationListCellActionButton::create(text));
    }
    setNeedsLayout();
}

void NCNotificationListCellActionButtonsView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    buttonsStackView_->setFrame(bounds());
}

CGSize NCNotificationListCellActionButtonsView::sizeThatFitsImpl(CGSize size) const {
    const auto count = static_cast<CGFloat>(buttonsStackView_->arrangedSubviews()->count());
    const CGFloat width = count > 0 ? count * buttonWidth + (count - 1) * buttonSpacing : 0;
    return CGSize{std::min(width, std::max<CGFloat>(0, size.width)), size.height};
}
