#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class CSStatusBarView;
class UIImage;
class UIImageView;
class UILabel;
class UIStackView;

// The Today view, the page left of the lock screen that a swipe to the right
// brings in: the wallpaper, blurred and dimmed, the status bar, the date at the top, and
// the widget platters in a column under it.
//
// Made with alloc and `initWithFrame:` (or `init`); `create` does both. Its
// layout pass gives the column the height it asks for; whoever adds a
// widget platter to the column asks for that pass.
class SBTodayView : public UIView {
    LUMIN_OBJECT(SBTodayView, UIView)
public:
    static constexpr CGFloat dateInset = 16;
    static constexpr CGFloat dateGap = 14;
    static constexpr CGFloat dateFontSize = 22;
    static constexpr CGFloat widgetInset = 8;
    static constexpr CGFloat widgetSpacing = 8;
    static constexpr CGFloat columnGap = 16;
    // The black laid over the wallpaper, so that the platters stand out as
    // on the phone.
    static constexpr CGFloat dimming = 0.3;
    // The page blurs the wallpaper under that black as the phone's Today
    // view does (the blur's standard deviation, in points).
    static constexpr CGFloat wallpaperBlurRadius = 30;

    SBTodayView();

    static Ref<SBTodayView> create(CGRect frame = CGRectZero);

    // The column of widget platters, top to bottom.
    Ref<UIStackView> widgetStackView() const;

    // C++ only, for hosts. The picture behind the page, as on the lock
    // screen; none for none. The page shows it blurred.
    void setWallpaper(Ref<UIImage> wallpaper);
    // The views of the wallpaper (the blurred copy), the status bar and the
    // date.
    const Ref<UIImageView>& wallpaperView() const { return wallpaperView_; }
    const Ref<CSStatusBarView>& statusBar() const { return statusBar_; }
    const Ref<UILabel>& dateLabel() const { return dateLabel_; }
    // The bottom of the last view it shows, once laid out.
    CGFloat contentBottom() const;

protected:
    ~SBTodayView() override;

private:
    Ref<UIImageView> wallpaperView_;
    Ref<UIView> dimmingView_;
    // The wallpaper as set, and the size its blurred copy was made for.
    Ref<UIImage> wallpaper_;
    CGSize blurredForSize_{};

    // Blurs the wallpaper again when it or the page's size changed.
    void updateBlurredWallpaper();
    Ref<CSStatusBarView> statusBar_;
    Ref<UILabel> dateLabel_;
    Ref<UIStackView> widgetStackView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<UIStackView> widgetStackViewImpl() const;
    void layoutSubviewsImpl();

public:
    // Its messages.
    using InitWithFrame = objc::Override<UIView::InitWithFrame, &SBTodayView::initWithFrameImpl>;
    using WidgetStackView = objc::Message<"widgetStackView", &SBTodayView::widgetStackViewImpl>;
    using LayoutSubviews = objc::Override<UIView::LayoutSubviews, &SBTodayView::layoutSubviewsImpl>;
};
