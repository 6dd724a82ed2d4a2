#include "platform/springboard/NCNotificationContentView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"

#include <algorithm>

using objc::sel;
using objc::send;

Class NCNotificationContentView::staticClass() {
    static const Class cls = objc::registerClass<NCNotificationContentView>(
        "NCNotificationContentView", UIView::staticClass(), [](auto& c) {
            c.template method<&NCNotificationContentView::primaryTextImpl>("primaryText")
                .template method<&NCNotificationContentView::setPrimaryTextImpl>("setPrimaryText:")
                .template method<&NCNotificationContentView::secondaryTextImpl>("secondaryText")
                .template method<&NCNotificationContentView::setSecondaryTextImpl>(
                    "setSecondaryText:")
                .template method<&NCNotificationContentView::layoutSubviewsImpl>("layoutSubviews")
                .template method<&NCNotificationContentView::sizeThatFitsImpl>("sizeThatFits:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NCNotificationContentView)

NCNotificationContentView::NCNotificationContentView() = default;
NCNotificationContentView::~NCNotificationContentView() = default;

Ref<NCNotificationContentView> NCNotificationContentView::create() {
    return objc::cast<NCNotificationContentView>(objc::alloc<NCNotificationContentView>()->init());
}

Ref<NSString> NCNotificationContentView::primaryText() const {
    return send<Ref<NSString>()>(this, sel<"primaryText">());
}
void NCNotificationContentView::setPrimaryText(Borrowed<NSString> text) {
    send<void(NSString*)>(this, sel<"setPrimaryText:">(), text.get());
}
Ref<NSString> NCNotificationContentView::secondaryText() const {
    return send<Ref<NSString>()>(this, sel<"secondaryText">());
}
void NCNotificationContentView::setSecondaryText(Borrowed<NSString> text) {
    send<void(NSString*)>(this, sel<"setSecondaryText:">(), text.get());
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
    setNeedsLayout();
}

void NCNotificationContentView::setSecondaryTextImpl(NSString* text) {
    secondaryText_ = Ref<NSString>::retaining(text);
    setNeedsLayout();
}

void NCNotificationContentView::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    const CGFloat width = std::max<CGFloat>(0, bounds().size.width - 2 * horizontalInset);
    CGFloat y = 0;
    primaryFrame_ = CGRectZero;
    secondaryFrame_ = CGRectZero;
    if (hasPrimaryText()) {
        primaryFrame_ = CGRectMake(horizontalInset, y, width, lineHeight);
        y += lineHeight;
    }
    if (hasSecondaryText()) {
        secondaryFrame_ = CGRectMake(horizontalInset, y, width, lineHeight);
    }
}

CGSize NCNotificationContentView::sizeThatFitsImpl(CGSize size) const {
    const int lines = (hasPrimaryText() ? 1 : 0) + (hasSecondaryText() ? 1 : 0);
    return CGSize{size.width, lineHeight * lines};
}
