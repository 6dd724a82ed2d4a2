#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NSArray;
class NSDate;
class NSString;
class UIImageView;
class UILabel;
class UITraitCollection;

// The header line of a platter: the app's or widget's icon, its name in
// capitals, and on the trailing side when it has a date, how long ago that
// was ("now", "5m ago", "Yesterday") as seen at the lock screen's clock.
// The icon shows in an image view (the first icon, with rounded corners),
// the name and the date in footnote-sized labels in the secondary text
// colour of the interface style; its own layout pass centres them in the
// row, leaving the icon out when there is none and giving the name the room
// the date leaves.
class MTPlatterHeaderContentView : public UIView {
    LUMIN_OBJECT(MTPlatterHeaderContentView, UIView)
public:
    static constexpr CGFloat iconSide = 20;
    static constexpr CGFloat leadingInset = 12;
    static constexpr CGFloat iconTitleGap = 8;
    static constexpr CGFloat titleHeight = 20;
    static constexpr CGFloat titleFontSize = 13;
    static constexpr CGFloat iconCornerRadius = 4.5;
    static constexpr CGFloat trailingInset = 12;
    static constexpr CGFloat titleDateGap = 8;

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

    // The moment the header dates, or none for no date.
    Ref<NSDate> date() const;
    void setDate(Borrowed<NSDate> date);

    // The views that show the icon, the name and the date (C++ only).
    const Ref<UIImageView>& iconView() const { return iconView_; }
    const Ref<UILabel>& titleLabel() const { return titleLabel_; }
    const Ref<UILabel>& dateLabel() const { return dateLabel_; }
    // Where the last layout placed the icon, the title and the date, in the
    // header's coordinates (C++ only). The icon's is empty when there is no
    // icon, the date's when there is no date.
    CGRect iconFrame() const { return iconFrame_; }
    CGRect titleFrame() const { return titleFrame_; }
    CGRect dateFrame() const { return dateFrame_; }

protected:
    ~MTPlatterHeaderContentView() override;

private:
    Ref<NSArray> icons_;
    Ref<NSString> title_;
    Ref<UIImageView> iconView_;
    Ref<UILabel> titleLabel_;
    Ref<NSDate> date_;
    Ref<UILabel> dateLabel_;
    CGRect iconFrame_ = CGRectZero;
    CGRect titleFrame_ = CGRectZero;
    CGRect dateFrame_ = CGRectZero;

    bool hasIcon() const;
    void applyTextColor();

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSArray> iconsImpl() const;
    void setIconsImpl(NSArray* icons);
    Ref<NSString> titleImpl() const;
    void setTitleImpl(NSString* title);
    Ref<NSDate> dateImpl() const;
    void setDateImpl(NSDate* date);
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
    using Date = objc::Message<"date", &MTPlatterHeaderContentView::dateImpl>;
    using SetDate = objc::Message<"setDate:", &MTPlatterHeaderContentView::setDateImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &MTPlatterHeaderContentView::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &MTPlatterHeaderContentView::traitCollectionDidChangeImpl>;
    using IconViewField = objc::Field<"_iconView", &MTPlatterHeaderContentView::iconView_>;
    using TitleLabelField = objc::Field<"_titleLabel", &MTPlatterHeaderContentView::titleLabel_>;
    using DateLabelField = objc::Field<"_dateLabel", &MTPlatterHeaderContentView::dateLabel_>;
};
