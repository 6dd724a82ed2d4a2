#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class MTMaterialView;
class MTPlatterHeaderContentView;
class NCNotificationContentView;
class NSArray;
class NSDate;
class NSString;
class UITraitCollection;

// The platter that shows one notification: a frosted material behind a
// header (the app's icon, its name and when the notification came) and a
// body (title and message, the message on up to four lines). A custom
// background view, when set, lies behind the material.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the
// subviews; `create` does both. Its own layout pass places the material and
// any background view over the whole platter, the header along the top and
// the body below it. A change of interface style asks for layout, since the
// material looks different in each style.
class NCNotificationShortLookView : public UIView {
    LUMIN_OBJECT(NCNotificationShortLookView, UIView)
public:
    static constexpr CGFloat headerHeight = 38;
    static constexpr CGFloat bottomInset = 12;

    NCNotificationShortLookView();

    static Ref<NCNotificationShortLookView> create(CGRect frame = CGRectZero);

    // The app's icons (UIImages), as the header shows them; empty when none.
    Ref<NSArray> icons() const;
    void setIcons(Borrowed<NSArray> icons);
    // The app's name, in the header.
    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);
    // When the notification came, in the header; none for no date.
    Ref<NSDate> date() const;
    void setDate(Borrowed<NSDate> date);
    // The notification's title and message, in the body.
    Ref<NSString> primaryText() const;
    void setPrimaryText(Borrowed<NSString> text);
    Ref<NSString> secondaryText() const;
    void setSecondaryText(Borrowed<NSString> text);

    // The material behind the content (an MTMaterialView).
    Ref<UIView> backgroundMaterialView() const;
    // A view behind the material; none removes the current one.
    Ref<UIView> backgroundView() const;
    void setBackgroundView(Borrowed<UIView> view);

    Ref<MTPlatterHeaderContentView> headerContentView() const;
    Ref<NCNotificationContentView> notificationContentView() const;

protected:
    ~NCNotificationShortLookView() override;

private:
    Ref<MTMaterialView> backgroundMaterialView_;
    Ref<UIView> backgroundView_;
    Ref<MTPlatterHeaderContentView> headerContentView_;
    Ref<NCNotificationContentView> notificationContentView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSArray> iconsImpl() const;
    void setIconsImpl(NSArray* icons);
    Ref<NSString> titleImpl() const;
    void setTitleImpl(NSString* title);
    Ref<NSDate> dateImpl() const;
    void setDateImpl(NSDate* date);
    Ref<NSString> primaryTextImpl() const;
    void setPrimaryTextImpl(NSString* text);
    Ref<NSString> secondaryTextImpl() const;
    void setSecondaryTextImpl(NSString* text);
    Ref<UIView> backgroundMaterialViewImpl() const;
    Ref<UIView> backgroundViewImpl() const { return backgroundView_; }
    void setBackgroundViewImpl(UIView* view);
    Ref<MTPlatterHeaderContentView> headerContentViewImpl() const;
    Ref<NCNotificationContentView> notificationContentViewImpl() const;
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    // The given width; the header, the body's lines and the bottom inset.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &NCNotificationShortLookView::initWithFrameImpl>;
    using Icons = objc::Message<"icons", &NCNotificationShortLookView::iconsImpl>;
    using SetIcons = objc::Message<"setIcons:", &NCNotificationShortLookView::setIconsImpl>;
    using Title = objc::Message<"title", &NCNotificationShortLookView::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &NCNotificationShortLookView::setTitleImpl>;
    using Date = objc::Message<"date", &NCNotificationShortLookView::dateImpl>;
    using SetDate = objc::Message<"setDate:", &NCNotificationShortLookView::setDateImpl>;
    using PrimaryText = objc::Message<"primaryText", &NCNotificationShortLookView::primaryTextImpl>;
    using SetPrimaryText =
        objc::Message<"setPrimaryText:", &NCNotificationShortLookView::setPrimaryTextImpl>;
    using SecondaryText =
        objc::Message<"secondaryText", &NCNotificationShortLookView::secondaryTextImpl>;
    using SetSecondaryText =
        objc::Message<"setSecondaryText:", &NCNotificationShortLookView::setSecondaryTextImpl>;
    using BackgroundMaterialView =
        objc::Message<"backgroundMaterialView",
                      &NCNotificationShortLookView::backgroundMaterialViewImpl>;
    using BackgroundView =
        objc::Message<"backgroundView", &NCNotificationShortLookView::backgroundViewImpl>;
    using SetBackgroundView =
        objc::Message<"setBackgroundView:", &NCNotificationShortLookView::setBackgroundViewImpl>;
    using HeaderContentView =
        objc::Message<"headerContentView", &NCNotificationShortLookView::headerContentViewImpl>;
    using NotificationContentView =
        objc::Message<"notificationContentView",
                      &NCNotificationShortLookView::notificationContentViewImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &NCNotificationShortLookView::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &NCNotificationShortLookView::traitCollectionDidChangeImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &NCNotificationShortLookView::sizeThatFitsImpl>;
    using BackgroundMaterialViewField =
        objc::Field<"_backgroundMaterialView",
                    &NCNotificationShortLookView::backgroundMaterialView_>;
    using BackgroundViewField =
        objc::Field<"_backgroundView", &NCNotificationShortLookView::backgroundView_>;
    using HeaderContentViewField =
        objc::Field<"_headerContentView", &NCNotificationShortLookView::headerContentView_>;
    using NotificationContentViewField =
        objc::Field<"_notificationContentView",
                    &NCNotificationShortLookView::notificationContentView_>;
};
