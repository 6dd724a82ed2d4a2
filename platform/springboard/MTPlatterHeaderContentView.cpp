#include "platform/springboard/MTPlatterHeaderContentView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/NotificationDates.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/render/TextCase.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(MTPlatterHeaderContentView, InitWithFrame, Icons, SetIcons, Title, SetTitle,
                      Date, SetDate, LayoutSubviews, TraitCollectionDidChange, IconViewField,
                      TitleLabelField, DateLabelField)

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
Ref<NSDate> MTPlatterHeaderContentView::date() const {
    return Date::send(this);
}
void MTPlatterHeaderContentView::setDate(Borrowed<NSDate> date) {
    SetDate::send(this, date.get());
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
    dateLabel_ = UILabel::create();
    dateLabel_->setFont(UIFont::systemFontOfSize(titleFontSize));
    dateLabel_->setTextAlignment(NSTextAlignmentRight);
    dateLabel_->setHidden(true);
    applyTextColor();
    addSubview(iconView_);
    addSubview(titleLabel_);
    addSubview(dateLabel_);
    return self;
}

void MTPlatterHeaderContentView::applyTextColor() {
    const Ref<UIColor> color =
        lumin::springboard::platterSecondaryTextColor(traitCollection()->userInterfaceStyle());
    titleLabel_->setTextColor(color);
    dateLabel_->setTextColor(color);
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
    // The name keeps its own case; the header shows it in capitals.
    titleLabel_->setText(title_ ? NSString::from(lumin::uikit::upperCased(title_->utf8()))
                                : nullptr);
    setNeedsLayout();
}

Ref<NSDate> MTPlatterHeaderContentView::dateImpl() const {
    return date_;
}

void MTPlatterHeaderContentView::setDateImpl(NSDate* date) {
    date_ = Ref<NSDate>::retaining(date);
    dateLabel_->setText(
        date_ ? NSString::from(lumin::springboard::relativeDateText(
                    date_->timeIntervalSinceReferenceDate(), lumin::springboard::lockScreenNow()))
              : nullptr);
    dateLabel_->setHidden(!date_);
    setNeedsLayout();
}

void MTPlatterHeaderContentView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGSize size = bounds().size;
    const CGFloat rowTop = (size.height - titleHeight) / 2;
    iconFrame_ = hasIcon()
                     ? CGRectMake(leadingInset, (size.height - iconSide) / 2, iconSide, iconSide)
                     : CGRectZero;
    const CGFloat titleX = hasIcon() ? leadingInset + iconSide + iconTitleGap : leadingInset;
    // The date keeps its whole text; the name takes what is left and is cut.
    CGFloat titleRight = size.width - trailingInset;
    dateFrame_ = CGRectZero;
    if (date_) {
        const CGFloat dateWidth = std::min(dateLabel_->sizeThatFits(CGSizeZero).width,
                                           std::max<CGFloat>(0, titleRight - titleX));
        dateFrame_ = CGRectMake(titleRight - dateWidth, rowTop, dateWidth, titleHeight);
        titleRight = dateFrame_.origin.x - titleDateGap;
    }
    titleFrame_ =
        CGRectMake(titleX, rowTop, std::max<CGFloat>(0, titleRight - titleX), titleHeight);
    iconView_->setFrame(iconFrame_);
    titleLabel_->setFrame(titleFrame_);
    dateLabel_->setFrame(dateFrame_);
}

void MTPlatterHeaderContentView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyTextColor();
}
