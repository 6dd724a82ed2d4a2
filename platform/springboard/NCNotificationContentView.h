#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NSString;

// The body of a notification platter: its title (primary text) above its
// message (secondary text), one line each. It keeps the texts a renderer
// draws and places them in its own layout pass; a missing text takes no line.
class NCNotificationContentView : public UIView {
public:
    static constexpr CGFloat horizontalInset = 12;
    static constexpr CGFloat lineHeight = 20;

    static Class staticClass();

    NCNotificationContentView();

    // An empty body, made with alloc and an initialiser.
    static Ref<NCNotificationContentView> create();

    Ref<NSString> primaryText() const;
    void setPrimaryText(Borrowed<NSString> text);
    Ref<NSString> secondaryText() const;
    void setSecondaryText(Borrowed<NSString> text);

    // Where the last layout placed each text, in the view's coordinates, for
    // the renderer (C++ only); empty for a missing text.
    CGRect primaryTextFrame() const { return primaryFrame_; }
    CGRect secondaryTextFrame() const { return secondaryFrame_; }

protected:
    ~NCNotificationContentView() override;

private:
    Ref<NSString> primaryText_;
    Ref<NSString> secondaryText_;
    CGRect primaryFrame_ = CGRectZero;
    CGRect secondaryFrame_ = CGRectZero;

    bool hasPrimaryText() const;
    bool hasSecondaryText() const;

    Ref<NSString> primaryTextImpl() const;
    void setPrimaryTextImpl(NSString* text);
    Ref<NSString> secondaryTextImpl() const;
    void setSecondaryTextImpl(NSString* text);
    void layoutSubviewsImpl();
    // The given width; a line's height per text present.
    CGSize sizeThatFitsImpl(CGSize size) const;
};
