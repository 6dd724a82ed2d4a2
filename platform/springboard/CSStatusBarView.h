#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class CSGlyphView;
class UILabel;

// The status bar over the lock screen and the Today view, white on the
// wallpaper: the time on the left and the signal bars, the Wi-Fi fan and the
// battery on the right. On a Face ID phone it is as tall as the notch and
// each side sits in its ear (the time semibold 15 pt); on a phone with a
// home button it is one 20-point line of smaller type. The kind and the
// notch are the main screen's device's; the width is the bar's own.
//
// Made with alloc and `initWithFrame:` (or `init`); `create` does both. Its
// layout pass places the time and the glyphs.
class CSStatusBarView : public UIView {
    LUMIN_OBJECT(CSStatusBarView, UIView)
public:
    // From an ear's centre, the time leans towards the screen's edge less
    // than the rounded corner would cut it.
    static constexpr CGFloat earCentreOffset = 12;
    static constexpr CGFloat notchItemCentreY = 18;
    static constexpr CGFloat notchTimeFontSize = 15;
    static constexpr CGFloat compactTimeFontSize = 12;
    static constexpr CGFloat notchTrailingInset = 14;
    static constexpr CGFloat compactInset = 6;
    static constexpr CGFloat glyphSpacing = 5;

    CSStatusBarView();

    static Ref<CSStatusBarView> create(CGRect frame = CGRectZero);

    // C++ only, for hosts and tests.
    const Ref<UILabel>& timeLabel() const { return timeLabel_; }
    const Ref<CSGlyphView>& signalView() const { return signalView_; }
    const Ref<CSGlyphView>& wifiView() const { return wifiView_; }
    const Ref<CSGlyphView>& batteryView() const { return batteryView_; }

protected:
    ~CSStatusBarView() override;

private:
    Ref<UILabel> timeLabel_;
    Ref<CSGlyphView> signalView_;
    Ref<CSGlyphView> wifiView_;
    Ref<CSGlyphView> batteryView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    void layoutSubviewsImpl();

public:
    // Its messages.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &CSStatusBarView::initWithFrameImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &CSStatusBarView::layoutSubviewsImpl>;
};
