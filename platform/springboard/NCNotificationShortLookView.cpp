#include "platform/springboard/NCNotificationShortLookView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/NCNotificationContentView.h"
#include "platform/uikit/UITraitCollection.h"

LUMIN_IMPLEMENT_CLASS(NCNotificationShortLookView, InitWithFrame, Icons, SetIcons, Title, SetTitle,
                      Date, SetDate, PrimaryText, SetPrimaryText, SecondaryText, SetSecondaryText,
                      BackgroundMaterialView, BackgroundView, SetBackgroundView, HeaderContentView,
                      NotificationContentView, LayoutSubviews, TraitCollectionDidChange,
                      SizeThatFits, BackgroundMaterialViewField, BackgroundViewField,
                      HeaderContentViewField, NotificationContentViewField)

NCNotificationShortLookView::NCNotificationShortLookView() = default;
NCNotificationShortLookView::~NCNotificationShortLookView() = default;

Ref<NCNotificationShortLookView> NCNotificationShortLookView::create(CGRect frame) {
    return objc::cast<NCNotificationShortLookView>(
        objc::alloc<NCNotificationShortLookView>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSArray> NCNotificationShortLookView::icons() const {
    return Icons::send(this);
}
void NCNotificationShortLookView::setIcons(Borrowed<NSArray> icons) {
    SetIcons::send(this, icons.get());
}
Ref<NSString> NCNotificationShortLookView::title() const {
    return Title::send(this);
}
void NCNotificationShortLookView::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}
Ref<NSDate> NCNotificationShortLookView::date() const {
    return Date::send(this);
}
void NCNotificationShortLookView::setDate(Borrowed<NSDate> date) {
    SetDate::send(this, date.get());
}
Ref<NSString> NCNotificationShortLookView::primaryText() const {
    return PrimaryText::send(this);
}
void NCNotificationShortLookView::setPrimaryText(Borrowed<NSString> text) {
    SetPrimaryText::send(this, text.get());
}
Ref<NSString> NCNotificationShortLookView::secondaryText() const {
    return SecondaryText::send(this);
}
void NCNotificationShortLookView::setSecondaryText(Borrowed<NSString> text) {
    SetSecondaryText::send(this, text.get());
}
Ref<UIView> NCNotificationShortLookView::backgroundMaterialView() const {
    return BackgroundMaterialView::send(this);
}
Ref<UIView> NCNotificationShortLookView::backgroundView() const {
    return BackgroundView::send(this);
}
void NCNotificationShortLookView::setBackgroundView(Borrowed<UIView> view) {
    SetBackgroundView::send(this, view.get());
}
Ref<MTPlatterHeaderContentView> NCNotificationShortLookView::headerContentView() const {
    return HeaderContentView::send(this);
}
Ref<NCNotificationContentView> NCNotificationShortLookView::notificationContentView() const {
    return NotificationContentView::send(this);
}

// ---- building --------------------------------------------------------------------

Ref<NSObject> NCNotificationShortLookView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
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
Ref<NSDate> NCNotificationShortLookView::dateImpl() const {
    return headerContentView_->date();
}
void NCNotificationShortLookView::setDateImpl(NSDate* date) {
    headerContentView_->setDate(date);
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
    UIView::LayoutSubviews::sendSuper(this);
    const CGRect whole = bounds();
    backgroundView_->setFrame(whole);
    backgroundMaterialView_->setFrame(whole);
    headerContentView_->setFrame(CGRectMake(0, 0, whole.size.width, headerHeight));
    const CGSize body = notificationContentView_->sizeThatFits(whole.size);
    notificationContentView_->setFrame(CGRectMake(0, headerHeight, whole.size.width, body.height));
}

void NCNotificationShortLookView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    setNeedsLayout();
}

CGSize NCNotificationShortLookView::sizeThatFitsImpl(CGSize size) const {
    const CGSize body = notificationContentView_->sizeThatFits(size);
    return CGSize{size.width, headerHeight + body.height + bottomInset};
}
