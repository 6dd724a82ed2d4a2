#include "platform/springboard/NCNotificationListCellActionButton.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/MTMaterialView.h"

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
                .template field<&B::backgroundView_>("_backgroundView");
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
    addSubview(backgroundView_);
    return self;
}

Ref<NSString> NCNotificationListCellActionButton::titleImpl() const {
    return title_;
}

void NCNotificationListCellActionButton::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
    setNeedsLayout();
}

Ref<UIView> NCNotificationListCellActionButton::backgroundViewImpl() const {
    return backgroundView_;
}

void NCNotificationListCellActionButton::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    const CGSize size = bounds().size;
    backgroundView_->setFrame(bounds());
    titleFrame_ = CGRectMake(titleInset, (size.height - titleHeight) / 2,
                             std::max<CGFloat>(0, size.width - 2 * titleInset), titleHeight);
}
