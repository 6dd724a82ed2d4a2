#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class MTMaterialView;
class NSString;
class UILabel;
class UITraitCollection;

// One action beside a notification platter ("Reply", "Clear", ...): a
// material backdrop under the action's title, a centred label of up to two
// lines in the primary text colour of the interface style.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the
// backdrop and the label; `create` does both and sets the title. Its own
// layout pass spreads the backdrop over the button and the label over all of
// it but the insets.
class NCNotificationListCellActionButton : public UIView {
    LUMIN_OBJECT(NCNotificationListCellActionButton, UIView)
public:
    static constexpr CGFloat titleInset = 8;
    static constexpr CGFloat titleFontSize = 13;

    NCNotificationListCellActionButton();

    static Ref<NCNotificationListCellActionButton> create(Borrowed<NSString> title);

    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);
    // The backdrop (an MTMaterialView).
    Ref<UIView> backgroundView() const;

    // The label that shows the title (C++ only).
    const Ref<UILabel>& titleLabel() const { return titleLabel_; }
    // Where the last layout placed the title (C++ only).
    CGRect titleFrame() const { return titleFrame_; }

protected:
    ~NCNotificationListCellActionButton() override;

private:
    Ref<NSString> title_;
    Ref<MTMaterialView> backgroundView_;
    Ref<UILabel> titleLabel_;
    CGRect titleFrame_ = CGRectZero;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSString> titleImpl() const;
    void setTitleImpl(NSString* title);
    Ref<UIView> backgroundViewImpl() const;
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);

public:
    // Its messages and named fields.
    using InitWithFrame = objc::Override<UIView::InitWithFrame,
                                         &NCNotificationListCellActionButton::initWithFrameImpl>;
    using Title = objc::Message<"title", &NCNotificationListCellActionButton::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &NCNotificationListCellActionButton::setTitleImpl>;
    using BackgroundView =
        objc::Message<"backgroundView", &NCNotificationListCellActionButton::backgroundViewImpl>;
    using LayoutSubviews = objc::Override<UIView::LayoutSubviews,
                                          &NCNotificationListCellActionButton::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &NCNotificationListCellActionButton::traitCollectionDidChangeImpl>;
    using BackgroundViewField =
        objc::Field<"_backgroundView", &NCNotificationListCellActionButton::backgroundView_>;
    using TitleLabelField =
        objc::Field<"_titleLabel", &NCNotificationListCellActionButton::titleLabel_>;
};
