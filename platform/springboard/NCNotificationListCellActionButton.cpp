#include "platform/springboard/NCNotificationListCellActionButton.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

using objc::sel;
using objc::send;

Class NCNotificationListCellActionButton::staticClass() {
    using B = NCNotificationListCellActionButton;
    static const Class cls = objc::registerClass<B>(
        "NCNotificationListCellActionButton", UIView::staticClass(), [](auto& c) {
            c.template method<&B::initWithFrameImpl>("initWithFrame:")
                .template method<&B::titleImpl>("title")
                .template method<&B::setTitleImpl>("setTitle:")
                .template method<&B::backgroundViewImpl>("backgroundView")
                .template method<&B::layoutSubviewsImpl>("layoutSubviews")
                .template method<&B::traitCollectionDidChangeImpl>("traitCollectionDidChange:")
                .template field<&B::backgroundView_>("_backgroundView")
                .template field<&B::titleLabel_>("_titleLabel");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NCNotificationListCellActionButton)

NCNotificationListCellActionButton::NCNotificationListCellActionButton() = default;
NCNotificationListCellActionButton::~NCNotificationListCellActionButton() = default;

Ref<NCNotificationListCellActionButton>
NCNotificationListCellActionButton::create(Borrowed<NSString> title) {
    auto button = objc::cast<NCNotificationListCellActionButton>(
        objc::alloc<NCNotificationListCellActionButton>()->init());
    button->setTitle(title);
    return button;
}

Ref<NSString> NCNotificationListCellActionButton::title() const {
    return send<Ref<NSString>()>(this, sel<"title">());
}
void NCNotificationListCellActionButton::setTitle(Borrowed<NSString> title) {
    send<void(NSString*)>(this, sel<"setTitle:">(), title.get());
}
Ref<UIView> NCNotificationListCellActionButton::backgroundView() const {
    return send<Ref<UIView>()>(this, sel<"backgroundView">());
}

Ref<NSObject> NCNotificationListCellActionButton::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
    if (!self) {
        return nullptr;
    }
    backgroundView_ = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeControls);
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(titleFontSize, UIFontWeightMedium));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextColor(
        lumin::springboard::platterPrimaryTextColor(traitCollection()->userInterfaceStyle()));
    addSubview(backgroundView_);
    addSubview(titleLabel_);
    return self;
}

Ref<NSString> NCNotificationListCellActionButton::titleImpl() const {
    return title_;
}

void NCNotificationListCellActionButton::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

Ref<UIView> NCNotificationListCellActionButton::backgroundViewImpl() const {
    return backgroundView_;
}

void NCNotificationListCellActionButton::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    const CGSize size = bounds().size;
    backgroundView_->setFrame(bounds());
    titleFrame_ =
        CGRectMake(titleInset, titleInset, std::max<CGFloat>(0, size.width - 2 * titleInset),
                   std::max<CGFloat>(0, size.height - 2 * titleInset));
    titleLabel_->setFrame(titleFrame_);
}

void NCNotificationListCellActionButton::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    objc::sendSuper<void(UITraitCollection*)>(this, sel<"traitCollectionDidChange:">(), previous);
    titleLabel_->setTextColor(
        lumin::springboard::platterPrimaryTextColor(traitCollection()->userInterfaceStyle()));
}
