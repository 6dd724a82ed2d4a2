#include "platform/springboard/MTPlatterHeaderContentView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

using objc::sel;
using objc::send;

Class MTPlatterHeaderContentView::staticClass() {
    using V = MTPlatterHeaderContentView;
    static const Class cls =
        objc::registerClass<V>("MTPlatterHeaderContentView", UIView::staticClass(), [](auto& c) {
            c.template method<&V::initWithFrameImpl>("initWithFrame:")
                .template method<&V::iconsImpl>("icons")
                .template method<&V::setIconsImpl>("setIcons:")
                .template method<&V::titleImpl>("title")
                .template method<&V::setTitleImpl>("setTitle:")
                .template method<&V::layoutSubviewsImpl>("layoutSubviews")
                .template method<&V::traitCollectionDidChangeImpl>("traitCollectionDidChange:")
                .template field<&V::iconView_>("_iconView")
                .template field<&V::titleLabel_>("_titleLabel");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(MTPlatterHeaderContentView)

MTPlatterHeaderContentView::MTPlatterHeaderContentView() = default;
MTPlatterHeaderContentView::~MTPlatterHeaderContentView() = default;

Ref<MTPlatterHeaderContentView> MTPlatterHeaderContentView::create() {
    return objc::cast<MTPlatterHeaderContentView>(
        objc::alloc<MTPlatterHeaderContentView>()->init());
}

Ref<NSArray> MTPlatterHeaderContentView::icons() const {
    return send<Ref<NSArray>()>(this, sel<"icons">());
}
void MTPlatterHeaderContentView::setIcons(Borrowed<NSArray> icons) {
    send<void(NSArray*)>(this, sel<"setIcons:">(), icons.get());
}
Ref<NSString> MTPlatterHeaderContentView::title() const {
    return send<Ref<NSString>()>(this, sel<"title">());
}
void MTPlatterHeaderContentView::setTitle(Borrowed<NSString> title) {
    send<void(NSString*)>(this, sel<"setTitle:">(), title.get());
}

Ref<NSObject> MTPlatterHeaderContentView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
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
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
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
    objc::sendSuper<void(UITraitCollection*)>(this, sel<"traitCollectionDidChange:">(), previous);
    titleLabel_->setTextColor(
        lumin::springboard::platterSecondaryTextColor(traitCollection()->userInterfaceStyle()));
}
