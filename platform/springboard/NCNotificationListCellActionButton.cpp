#include "platform/springboard/NCNotificationListCellActionButton.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(NCNotificationListCellActionButton, InitWithFrame, Title, SetTitle,
                      BackgroundView, LayoutSubviews, TraitCollectionDidChange, BackgroundViewField,
                      TitleLabelField)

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
    return Title::send(this);
}
void NCNotificationListCellActionButton::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}
Ref<UIView> NCNotificationListCellActionButton::backgroundView() const {
    return BackgroundView::send(this);
}

Ref<NSObject> NCNotificationListCellActionButton::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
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
    UIView::LayoutSubviews::sendSuper(this);
    const CGSize size = bounds().size;
    backgroundView_->setFrame(bounds());
    titleFrame_ =
        CGRectMake(titleInset, titleInset, std::max<CGFloat>(0, size.width - 2 * titleInset),
                   std::max<CGFloat>(0, size.height - 2 * titleInset));
    titleLabel_->setFrame(titleFrame_);
}

void NCNotificationListCellActionButton::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    titleLabel_->setTextColor(
        lumin::springboard::platterPrimaryTextColor(traitCollection()->userInterfaceStyle()));
}
