#include "platform/springboard/NCNotificationListCellActionButtonsView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/NCNotificationListCellActionButton.h"
#include "platform/uikit/UIStackView.h"

#include <cassert>

using objc::sel;
using objc::send;

Class NCNotificationListCellActionButtonsView::staticClass() {
    using V = NCNotificationListCellActionButtonsView;
    static const Class cls = objc::registerClass<V>(
        "NCNotificationListCellActionButtonsView", UIView::staticClass(), [](auto& c) {
            c.template method<&V::initWithFrameImpl>("initWithFrame:")
                .template method<&V::buttonsStackViewImpl>("buttonsStackView")
                .template method<&V::actionTitlesImpl>("actionTitles")
                .template method<&V::setActionTitlesImpl>("setActionTitles:")
                .template method<&V::layoutSubviewsImpl>("layoutSubviews")
                .template method<&V::sizeThatFitsImpl>("sizeThatFits:")
                .template field<&V::buttonsStackView_>("_buttonsStackView");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NCNotificationListCellActionButtonsView)

NCNotificationListCellActionButtonsView::NCNotificationListCellActionButtonsView() = default;
NCNotificationListCellActionButtonsView::~NCNotificationListCellActionButtonsView() = default;

Ref<NCNotificationListCellActionButtonsView> NCNotificationListCellActionButtonsView::create() {
    return objc::cast<NCNotificationListCellActionButtonsView>(
        objc::alloc<NCNotificationListCellActionButtonsView>()->init());
}

Ref<UIView> NCNotificationListCellActionButtonsView::buttonsStackView() const {
    return send<Ref<UIView>()>(this, sel<"buttonsStackView">());
}
Ref<NSArray> NCNotificationListCellActionButtonsView::actionTitles() const {
    return send<Ref<NSArray>()>(this, sel<"actionTitles">());
}
void NCNotificationListCellActionButtonsView::setActionTitles(Borrowed<NSArray> titles) {
    send<void(NSArray*)>(this, sel<"setActionTitles:">(), titles.get());
}

Ref<NSObject> NCNotificationListCellActionButtonsView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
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
    const Ref<NSArray> shown = actionTitles();
    for (const Ref<NSObject>& title : shown->objects()) {
        auto text = objc::cast<NSString>(title);
        assert(text && "action titles are strings");
        buttonsStackView_->addArrangedSubview(NCNotificationListCellActionButton::create(text));
    }
    setNeedsLayout();
}

void NCNotificationListCellActionButtonsView::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    buttonsStackView_->setFrame(bounds());
}

CGSize NCNotificationListCellActionButtonsView::sizeThatFitsImpl(CGSize size) const {
    const auto count = static_cast<CGFloat>(buttonsStackView_->arrangedSubviews()->count());
    const CGFloat width = count > 0 ? count * buttonWidth + (count - 1) * buttonSpacing : 0;
    return CGSize{width, size.height};
}
