#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NSString;
class UILabel;
class UITraitCollection;

// The body of a notification platter: its title (primary text) on one line
// above its message (secondary text) on up to four, in labels in the primary
// text colour of the interface style (the title semibold, the message
// regular). The message wraps at the body's width and keeps its own line
// breaks; a message cut short ends in an ellipsis. Its own layout pass places
// them, each line `lineHeight` tall; a missing text takes no line.
class NCNotificationContentView : public UIView {
    LUMIN_OBJECT(NCNotificationContentView, UIView)
public:
    static constexpr CGFloat horizontalInset = 12;
    static constexpr CGFloat lineHeight = 20;
    static constexpr CGFloat fontSize = 15;
    static constexpr long maximumMessageLines = 4;

    NCNotificationContentView();

    // An empty body, made with alloc and an initialiser.
    static Ref<NCNotificationContentView> create();

    Ref<NSString> primaryText() const;
    void setPrimaryText(Borrowed<NSString> text);
    Ref<NSString> secondaryText() const;
    void setSecondaryText(Borrowed<NSString> text);

    // The labels that show the texts (C++ only).
    const Ref<UILabel>& primaryLabel() const { return primaryLabel_; }
    const Ref<UILabel>& secondaryLabel() const { return secondaryLabel_; }
    // Where the last layout placed each text, in the view's coordinates
    // (C++ only); empty for a missing text.
    CGRect primaryTextFrame() const { return primaryFrame_; }
    CGRect secondaryTextFrame() const { return secondaryFrame_; }

protected:
    ~NCNotificationContentView() override;

private:
    Ref<NSString> primaryText_;
    Ref<NSString> secondaryText_;
    Ref<UILabel> primaryLabel_;
    Ref<UILabel> secondaryLabel_;
    // One line of the message's font, never shown: the height the message's
    // lines are counted in.
    Ref<UILabel> lineLabel_;
    CGRect primaryFrame_ = CGRectZero;
    CGRect secondaryFrame_ = CGRectZero;

    bool hasPrimaryText() const;
    bool hasSecondaryText() const;
    void applyTextColor();
    // The lines the message takes at the body's width.
    long messageLines(CGFloat width) const;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSString> primaryTextImpl() const;
    void setPrimaryTextImpl(NSString* text);
    Ref<NSString> secondaryTextImpl() const;
    void setSecondaryTextImpl(NSString* text);
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    // The given width; a line's height per text present.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &NCNotificationContentView::initWithFrameImpl>;
    using PrimaryText = objc::Message<"primaryText", &NCNotificationContentView::primaryTextImpl>;
    using SetPrimaryText =
        objc::Message<"setPrimaryText:", &NCNotificationContentView::setPrimaryTextImpl>;
    using SecondaryText =
        objc::Message<"secondaryText", &NCNotificationContentView::secondaryTextImpl>;
    using SetSecondaryText =
        objc::Message<"setSecondaryText:", &NCNotificationContentView::setSecondaryTextImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &NCNotificationContentView::layoutSubviewsImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &NCNotificationContentView::sizeThatFitsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &NCNotificationContentView::traitCollectionDidChangeImpl>;
    using PrimaryLabelField =
        objc::Field<"_primaryLabel", &NCNotificationContentView::primaryLabel_>;
    using SecondaryLabelField =
        objc::Field<"_secondaryLabel", &NCNotificationContentView::secondaryLabel_>;
};
