#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NSArray;
class NSString;

// The header line of a platter: the app's or widget's icon, then its name.
// It keeps what a renderer draws (the icons and the title) and places them in
// its own layout pass; the icon slot is left out when there is no icon.
class MTPlatterHeaderContentView : public UIView {
public:
    static constexpr CGFloat iconSide = 20;
    static constexpr CGFloat leadingInset = 12;
    static constexpr CGFloat iconTitleGap = 8;
    static constexpr CGFloat titleHeight = 20;

    static Class staticClass();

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

    // Where the last layout placed the icon and the title, in the header's
    // coordinates, for the renderer (C++ only). The icon's is empty when
    // there is no icon.
    CGRect iconFrame() const { return iconFrame_; }
    CGRect titleFrame() const { return titleFrame_; }

protected:
    ~MTPlatterHeaderContentView() override;

private:
    Ref<NSArray> icons_;
    Ref<NSString> title_;
    CGRect iconFrame_ = CGRectZero;
    CGRect titleFrame_ = CGRectZero;

    Ref<NSArray> iconsImpl() const;
    void setIconsImpl(NSArray* icons);
    Ref<NSString> titleImpl() const;
    void setTitleImpl(NSString* title);
    void layoutSubviewsImpl();
};
