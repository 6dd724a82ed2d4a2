#include "platform/springboard/NCNotificationContentView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>
#include <cmath>

LUMIN_IMPLEMENT_CLASS(NCNotificationContentView, InitWithFrame, PrimaryText, SetPrimaryText,
                      SecondaryText, SetSecondaryText, LayoutSubviews, SizeThatFits,
                      TraitCollectionDidChange, PrimaryLabelField, SecondaryLabelField)

NCNotificationContentView::NCNotificationContentView() = default;
NCNotificationContentView::~NCNotificationContentView() = default;

Ref<NCNotificationContentView> NCNotificationContentView::create() {
    return objc::cast<NCNotificationContentView>(objc::alloc<NCNotificationContentView>()->init());
}

Ref<NSString> NCNotificationContentView::primaryText() const {
    return PrimaryText::send(this);
}
void NCNotificationContentView::setPrimaryText(Borrowed<NSString> text) {
    SetPrimaryText::send(this, text.get());
}
Ref<NSString> NCNotificationContentView::secondaryText() const {
    return SecondaryText::send(this);
}
void NCNotificationContentView::setSecondaryText(Borrowed<NSString> text) {
    SetSecondaryText::send(this, text.get());
}

Ref<NSObject> NCNotificationContentView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    primaryLabel_ = UILabel::create();
    primaryLabel_->setFont(UIFont::systemFontOfSize(fontSize, UIFontWeightSemibold));
    secondaryLabel_ = UILabel::create();
    secondaryLabel_->setFont(UIFont::systemFontOfSize(fontSize));
    secondaryLabel_->setNumberOfLines(maximumMessageLines);
    lineLabel_ = UILabel::create();
    lineLabel_->setFont(secondaryLabel_->font());
    lineLabel_->setText(NSString::from("X"));
    applyTextColor();
    addSubview(primaryLabel_);
    addSubview(secondaryLabel_);
    return self;
}

void NCNotificationContentView::applyTextColor() {
    const Ref<UIColor> color =
        lumin::springboard::platterPrimaryTextColor(traitCollection()->userInterfaceStyle());
    primaryLabel_->setTextColor(color);
    secondaryLabel_->setTextColor(color);
}

bool NCNotificationContentView::hasPrimaryText() const {
    return primaryText_ && primaryText_->length() > 0;
}

bool NCNotificationContentView::hasSecondaryText() const {
    return secondaryText_ && secondaryText_->length() > 0;
}

Ref<NSString> NCNotificationContentView::primaryTextImpl() const {
    return primaryText_;
}

Ref<NSString> NCNotificationContentView::secondaryTextImpl() const {
    return secondaryText_;
}

void NCNotificationContentView::setPrimaryTextImpl(NSString* text) {
    primaryText_ = Ref<NSString>::retaining(text);
    primaryLabel_->setText(primaryText_);
    setNeedsLayout();
}

void NCNotificationContentView::setSecondaryTextImpl(NSString* text) {
    secondaryText_ = Ref<NSString>::retaining(text);
    secondaryLabel_->setText(secondaryText_);
    setNeedsLayout();
}

long NCNotificationContentView::messageLines(CGFloat width) const {
    if (!hasSecondaryText()) {
        return 0;
    }
    const CGFloat line = lineLabel_->sizeThatFits(CGSizeZero).height;
    const CGFloat text = secondaryLabel_->sizeThatFits(CGSize{width, 0}).height;
    const long lines = line > 0 ? std::lround(text / line) : 1;
    return std::clamp(lines, 1L, maximumMessageLines);
}

void NCNotificationContentView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGFloat width = std::max<CGFloat>(0, bounds().size.width - 2 * horizontalInset);
    CGFloat y = 0;
    primaryFrame_ = CGRectZero;
    secondaryFrame_ = CGRectZero;
    if (hasPrimaryText()) {
        primaryFrame_ = CGRectMake(horizontalInset, y, width, lineHeight);
        y += lineHeight;
    }
    if (hasSecondaryText()) {
        secondaryFrame_ = CGRectMake(horizontalInset, y, width,
                                     lineHeight * static_cast<CGFloat>(messageLines(width)));
    }
    primaryLabel_->setFrame(primaryFrame_);
    primaryLabel_->setHidden(!hasPrimaryText());
    secondaryLabel_->setFrame(secondaryFrame_);
    secondaryLabel_->setHidden(!hasSecondaryText());
}

void NCNotificationContentView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyTextColor();
}

CGSize NCNotificationContentView::sizeThatFitsImpl(CGSize size) const {
    const CGFloat width = std::max<CGFloat>(0, size.width - 2 * horizontalInset);
    const long lines = (hasPrimaryText() ? 1 : 0) + messageLines(width);
    return CGSize{size.width, lineHeight * static_cast<CGFloat>(lines)};
}
