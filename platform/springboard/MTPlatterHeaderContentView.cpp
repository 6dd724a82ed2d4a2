#include "platform/springboard/MTPlatterHeaderContentView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"

#include <algorithm>

using objc::sel;
using objc::send;

Class MTPlatterHeaderContentView::staticClass() {
    static const Class cls = objc::registerClass<MTPlatterHeaderContentView>(
        "MTPlatterHeaderContentView", UIView::staticClass(), [](auto& c) {
            c.template method<&MTPlatterHeaderContentView::iconsImpl>("icons")
                .template method<&MTPlatterHeaderContentView::setIconsImpl>("setIcons:")
                .template method<&MTPlatterHeaderContentView::titleImpl>("title")
                .template method<&MTPlatterHeaderContentView::setTitleImpl>("setTitle:")
                .template method<&MTPlatterHeaderContentView::layoutSubviewsImpl>("layoutSubviews");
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

Ref<NSArray> MTPlatterHeaderContentView::iconsImpl() const {
    return icons_ ? icons_ : NSArray::from({});
}

void MTPlatterHeaderContentView::setIconsImpl(NSArray* icons) {
    icons_ = Ref<NSArray>::retaining(icons);
    setNeedsLayout();
}

Ref<NSString> MTPlatterHeaderContentView::titleImpl() const {
    return title_;
}

void MTPlatterHeaderContentView::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
    setNeedsLayout();
}

void MTPlatterHeaderContentView::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    const CGSize size = bounds().size;
    const bool hasIcon = icons_ && icons_->count() > 0;
    iconFrame_ = hasIcon
                     ? CGRectMake(leadingInset, (size.height - iconSide) / 2, iconSide, iconSide)
                     : CGRectZero;
    const CGFloat titleX = hasIcon ? leadingInset + iconSide + iconTitleGap : leadingInset;
    titleFrame_ = CGRectMake(titleX, (size.height - titleHeight) / 2,
                             std::max<CGFloat>(0, size.width - titleX - leadingInset), titleHeight);
}
