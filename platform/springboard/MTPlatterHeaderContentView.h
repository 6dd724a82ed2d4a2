#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NSArray;
class NSString;
class UIImageView;
class UILabel;
class UITraitCollection;

// The header line of a platter: the app's or widget's icon, then its name.
// The icon shows in an image view (the first icon, with rounded corners) and
// the name in a label in the secondary text colour of the interface style;
// its own layout pass places them, leaving the icon out when there is none.
class MTPlatterHeaderContentView : public UIView {
    LUMIN_OBJECT(MTPlatterHeaderContentView, UIView)
public:
    static constexpr CGFloat iconSide = 20;
    static constexpr CGFloat leadingInset = 12;
    static constexpr CGFloat iconTitleGap = 8;
    static constexpr CGFloat titleHeight = 20;
    static constexpr CGFloat titleFontSize = 13;
    static constexpr CGFloat iconCornerRadius = 4.5;

    MTPlatterHeaderContentView();

    // An empty header, made with alloc and an initialiser.
    static Ref<MTPlatterHeaderContentView> create();

    // The icons, first the one shown (UIImages); empty, never none, when
    // there are none.
    Ref<NSArray> icons() const;
    void setIcons(Borrowed<NSArray> icons);
    // The app's or widget's name.
    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);

    // The views that show the icon and the name (C++ only).
    const Ref<UIImageView>& iconView() const { return iconView_; }
    const Ref<UILabel>& titleLabel() const { return titleLabel_; }
    // Where the last layout placed the icon and the title, in the header's
    // coordinates (C++ only). The icon's is empty when there is no icon.
    CGRect iconFrame() const { return iconFrame_; }
    CGRect titleFrame() const { return titleFrame_; }

protected:
    ~MTPlatterHeaderContentView() override;

private:
    Ref<NSArray> icons_;
    Ref<NSString> title_;
    Ref<UIImageView> iconView_;
    Ref<UILabel> titleLabel_;
    CGRect iconFrame_ = CGRectZero;
    CGRect titleFrame_ = CGRectZero;

    bool hasIcon() const;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSArray> iconsImpl() const;
    void setIconsImpl(NSArray* icons);
    Ref<NSString> titleImpl() const;
    void setTitleImpl(NSString* title);
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &MTPlatterHeaderContentView::initWithFrameImpl>;
    using Icons = objc::Message<"icons", &MTPlatterHeaderContentView::iconsImpl>;
    using SetIcons = objc::Message<"setIcons:", &MTPlatterHeaderContentView::setIconsImpl>;
    using Title = objc::Message<"title", &MTPlatterHeaderContentView::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &MTPlatterHeaderContentView::setTitleImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &MTPlatterHeaderContentView::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &MTPlatterHeaderContentView::traitCollectionDidChangeImpl>;
    using IconViewField = objc::Field<"_iconView", &MTPlatterHeaderContentView::iconView_>;
    using TitleLabelField = objc::Field<"_titleLabel", &MTPlatterHeaderContentView::titleLabel_>;
};
