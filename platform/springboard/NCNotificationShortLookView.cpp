#include "platform/springboard/NCNotificationShortLookView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/NCNotificationContentView.h"
#include "platform/uikit/UITraitCollection.h"

using objc::sel;
using objc::send;

Class NCNotificationShortLookView::staticClass() {
    using V = NCNotificationShortLookView;
    static const Class cls =
        objc::registerClass<V>("NCNotificationShortLookView", UIView::staticClass(), [](auto& c) {
            c.template method<&V::initWithFrameImpl>("initWithFrame:")
                .template method<&V::iconsImpl>("icons")
                .template method<&V::setIconsImpl>("setIcons:")
                .template method<&V::titleImpl>("title")
                .template method<&V::setTitleImpl>("setTitle:")
                .template method<&V::primaryTextImpl>("primaryText")
                .template method<&V::setPrimaryTextImpl>("setPrimaryText:")
                .template method<&V::secondaryTextImpl>("secondaryText")
                .template method<&V::setSecondaryTextImpl>("setSecondaryText:")
                .template method<&V::backgroundMaterialViewImpl>("backgroundMaterialView")
                .template method<&V::backgroundViewImpl>("backgroundView")
                .template method<&V::setBackgroundViewImpl>("setBackgroundView:")
                .template method<&V::headerContentViewImpl>("headerContentView")
                .template method<&V::notificationContentViewImpl>("notificationContentView")
                .template method<&V::layoutSubviewsImpl>("layoutSubviews")
                .template method<&V::traitCollectionDidChangeImpl>("traitCollectionDidChange:")
                .template method<&V::sizeThatFitsImpl>("sizeThatFits:")
                .template field<&V::backgroundMaterialView_>("_backgroundMaterialView")
                .template field<&V::backgroundView_>("_backgroundView")
                .template field<&V::headerContentView_>("_headerContentView")
                .template field<&V::notificationContentView_>("_notificationContentView");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NCNotificationShortLookView)

NCNotificationShortLookView::NCNotificationShortLookView() = default;
NCNotificationShortLookView::~NCNotificationShortLookView() = default;

Ref<NCNotificationShortLookView> NCNotificationShortLookView::create(CGRect frame) {
    return objc::cast<NCNotificationShortLookView>(
        objc::alloc<NCNotificationShortLookView>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSArray> NCNotificationShortLookView::icons() const {
    return send<Ref<NSArray>()>(this, sel<"icons">());
}
void NCNotificationShortLookView::setIcons(Borrowed<NSArray> icons) {
    send<void(NSArray*)>(this, sel<"setIcons:">(), icons.get());
}
Ref<NSString> NCNotificationShortLookView::title() const {
    return send<Ref<NSString>()>(this, sel<"title">());
}
void NCNotificationShortLookView::setTitle(Borrowed<NSString> title) {
    send<void(NSString*)>(this, sel<"setTitle:">(), title.get());
}
Ref<NSString> NCNotificationShortLookView::primaryText() const {
    return send<Ref<NSString>()>(this, sel<"primaryText">());
}
void NCNotificationShortLookView::setPrimaryText(Borrowed<NSString> text) {
    send<void(NSString*)>(this, sel<"setPrimaryText:">(), text.get());
}
Ref<NSString> NCNotificationShortLookView::secondaryText() const {
    return send<Ref<NSString>()>(this, sel<"secondaryText">());
}
void NCNotificationShortLookView::setSecondaryText(Borrowed<NSString> text) {
    send<void(NSString*)>(this, sel<"setSecondaryText:">(), text.get());
}
Ref<UIView> NCNotificationShortLookView::backgroundMaterialView() const {
    return send<Ref<UIView>()>(this, sel<"backgroundMaterialView">());
}
Ref<UIView> NCNotificationShortLookView::backgroundView() const {
    return send<Ref<UIView>()>(this, sel<"backgroundView">());
}
void NCNotificationShortLookView::setBackgroundView(Borrowed<UIView> view) {
    send<void(UIView*)>(this, sel<"setBackgroundView:">(), view.get());
}
Ref<MTPlatterHeaderContentView> NCNotificationShortLookView::headerContentView() const {
    return send<Ref<MTPlatterHeaderContentView>()>(this, sel<"headerContentView">());
}
Ref<NCNotificationContentView> NCNotificationShortLookView::notificationContentView() const {
    return send<Ref<NCNotificationContentView>()>(this, sel<"notificationContentView">());
}

// ---- building --------------------------------------------------------------------

Ref<NSObject> NCNotificationShortLookView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
    if (!self) {
        return nullptr;
    }
    backgroundMaterialView_ = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeNotifications);
    headerContentView_ = MTPlatterHeaderContentView::create();
    notificationContentView_ = NCNotificationContentView::create();
    addSubview(backgroundMaterialView_);
    addSubview(headerContentView_);
    addSubview(notificationContentView_);
    return self;
}

// ---- content ------------------------------------------------------------------------

Ref<NSArray> NCNotificationShortLookView::iconsImpl() const {
    return headerContentView_ ? headerContentView_->icons() : NSArray::from({});
}
void NCNotificationShortLookView::setIconsImpl(NSArray* icons) {
    headerContentView_->setIcons(icons);
}
Ref<NSString> NCNotificationShortLookView::titleImpl() const {
    return headerContentView_->title();
}
void NCNotificationShortLookView::setTitleImpl(NSString* title) {
    headerContentView_->setTitle(title);
}
Ref<NSString> NCNotificationShortLookView::primaryTextImpl() const {
    return notificationContentView_->primaryText();
}
void NCNotificationShortLookView::setPrimaryTextImpl(NSString* text) {
    notificationContentView_->setPrimaryText(text);
    // The body may gain or lose a line.
    setNeedsLayout();
}
Ref<NSString> NCNotificationShortLookView::secondaryTextImpl() const {
    return notificationContentView_->secondaryText();
}
void NCNotificationShortLookView::setSecondaryTextImpl(NSString* text) {
    notificationContentView_->setSecondaryText(text);
    setNeedsLayout();
}

Ref<UIView> NCNotificationShortLookView::backgroundMaterialViewImpl() const {
    return backgroundMaterialView_;
}

Ref<MTPlatterHeaderContentView> NCNotificationShortLookView::headerContentViewImpl() const {
    return headerContentView_;
}

Ref<NCNotificationContentView> NCNotificationShortLookView::notificationContentViewImpl() const {
    return notificationContentView_;
}

void NCNotificationShortLookView::setBackgroundViewImpl(UIView* view) {
    if (backgroundView_ == view) {
        return;
    }
    if (backgroundView_ && backgroundView_->superview() == this) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = Ref<UIView>::retaining(view);
    if (backgroundView_) {
        // Behind the material and everything else.
        insertSubviewAtIndex(backgroundView_, 0);
    }
    setNeedsLayout();
}

// ---- layout ----------------------------------------------------------------------------

void NCNotificationShortLookView::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    const CGRect whole = bounds();
    backgroundView_->setFrame(whole);
    backgroundMaterialView_->setFrame(whole);
    headerContentView_->setFrame(CGRectMake(0, 0, whole.size.width, headerHeight));
    const CGSize body = notificationContentView_->sizeThatFits(whole.size);
    notificationContentView_->setFrame(CGRectMake(0, headerHeight, whole.size.width, body.height));
}

void NCNotificationShortLookView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    objc::sendSuper<void(UITraitCollection*)>(this, sel<"traitCollectionDidChange:">(), previous);
    setNeedsLayout();
}

CGSize NCNotificationShortLookView::sizeThatFitsImpl(CGSize size) const {
    const CGSize body = notificationContentView_->sizeThatFits(size);
    return CGSize{size.width, headerHeight + body.height + bottomInset};
}
