#include "platform/springboard/MTPlatterHeaderContentView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(MTPlatterHeaderContentView, InitWithFrame, Icons, SetIcons, Title, SetTitle,
                      LayoutSubviews, TraitCollectionDidChange, IconViewField, TitleLabelField)

MTPlatterHeaderContentView::MTPlatterHeaderContentView() = default;
MTPlatterHeaderContentView::~MTPlatterHeaderContentView() = default;

Ref<MTPlatterHeaderContentView> MTPlatterHeaderContentView::create() {
    return objc::cast<MTPlatterHeaderContentView>(
        objc::alloc<MTPlatterHeaderContentView>()->init());
}

Ref<NSArray> MTPlatterHeaderContentView::icons() const {
    return Icons::send(this);
}
void MTPlatterHeaderContentView::setIcons(Borrowed<NSArray> icons) {
    SetIcons::send(this, icons.get());
}
Ref<NSString> MTPlatterHeaderContentView::title() const {
    return Title::send(this);
}
void MTPlatterHeaderContentView::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}

Ref<NSObject> MTPlatterHeaderContentView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    iconView_ = UIImageView::imageViewWithImage(nullptr);
    iconView_->setContentMode(UIViewContentModeScaleAspectFit);
    iconView_->layer()->setCornerRadius(iconCornerRadius);
    iconView_->setClipsToBounds(true);
    iconView_->setHidden(true);
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(titleFontSize));
    titleLabel_->setTextColor(
        lumin::springboard::platterSecondaryTextColor(traitCollection()->userInterfaceStyle()));
    addSubview(iconView_);
    addSubview(titleLabel_);
    return self;
}

bool MTPlatterHeaderContentView::hasIcon() const {
    return icons_ && icons_->count() > 0;
}

Ref<NSArray> MTPlatterHeaderContentView::iconsImpl() const {
    return icons_ ? icons_ : NSArray::from({});
}

void MTPlatterHeaderContentView::setIconsImpl(NSArray* icons) {
    icons_ = Ref<NSArray>::retaining(icons);
    iconView_->setImage(hasIcon() ? objc::cast<UIImage>(icons_->firstObject()) : nullptr);
    iconView_->setHidden(!hasIcon());
    setNeedsLayout();
}

Ref<NSString> MTPlatterHeaderContentView::titleImpl() const {
    return title_;
}

void MTPlatterHeaderContentView::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void MTPlatterHeaderContentView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGSize size = bounds().size;
    iconFrame_ = hasIcon()
                     ? CGRectMake(leadingInset, (size.height - iconSide) / 2, iconSide, iconSide)
                     : CGRectZero;
    const CGFloat titleX = hasIcon() ? leadingInset + iconSide + iconTitleGap : leadingInset;
    titleFrame_ = CGRectMake(titleX, (size.height - titleHeight) / 2,
                             std::max<CGFloat>(0, size.width - titleX - leadingInset), titleHeight);
    iconView_->setFrame(iconFrame_);
    titleLabel_->setFrame(titleFrame_);
}

void MTPlatterHeaderContentView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    titleLabel_->setTextColor(
        lumin::springboard::platterSecondaryTextColor(traitCollection()->userInterfaceStyle()));
}
