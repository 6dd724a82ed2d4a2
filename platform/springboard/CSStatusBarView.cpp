#include "platform/springboard/CSStatusBarView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/CSGlyphView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(CSStatusBarView, InitWithFrame, LayoutSubviews)

CSStatusBarView::CSStatusBarView() = default;
CSStatusBarView::~CSStatusBarView() = default;

Ref<CSStatusBarView> CSStatusBarView::create(CGRect frame) {
    return objc::cast<CSStatusBarView>(objc::alloc<CSStatusBarView>()->initWithFrame(frame));
}

Ref<NSObject> CSStatusBarView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    setUserInteractionEnabled(false);
    timeLabel_ = UILabel::create();
    timeLabel_->setText(NSString::from("9:41"));
    timeLabel_->setTextColor(UIColor::whiteColor());
    timeLabel_->setTextAlignment(NSTextAlignmentCenter);
    signalView_ = CSGlyphView::make(CSGlyphView::Glyph::signal);
    wifiView_ = CSGlyphView::make(CSGlyphView::Glyph::wifi);
    batteryView_ = CSGlyphView::make(CSGlyphView::Glyph::battery);
    for (const Ref<UIView>& view : {Ref<UIView>(timeLabel_), Ref<UIView>(signalView_),
                                    Ref<UIView>(wifiView_), Ref<UIView>(batteryView_)}) {
        addSubview(view);
    }
    return self;
}

void CSStatusBarView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const lumin::uikit::DeviceModel& device = UIScreen::mainScreen()->device();
    const CGFloat width = bounds().size.width;
    const bool notch = device.faceID;
    const CGFloat centreY = notch ? notchItemCentreY : bounds().size.height / 2;

    timeLabel_->setFont(UIFont::systemFontOfSize(notch ? notchTimeFontSize : compactTimeFontSize,
                                                 UIFontWeightSemibold));
    const CGSize time = timeLabel_->sizeThatFits(CGSizeZero);
    if (notch) {
        const CGFloat ear = std::max<CGFloat>(0, (width - device.notchWidth) / 2);
        const CGFloat centreX = ear / 2 + earCentreOffset;
        timeLabel_->setFrame(CGRectMake(centreX - time.width / 2, centreY - time.height / 2,
                                        time.width, time.height));
    } else {
        timeLabel_->setFrame(
            CGRectMake(compactInset, centreY - time.height / 2, time.width, time.height));
    }

    // Right to left from the trailing edge: battery, Wi-Fi, signal.
    CGFloat right = width - (notch ? notchTrailingInset : compactInset);
    for (const Ref<CSGlyphView>& glyph : {batteryView_, wifiView_, signalView_}) {
        const CGSize size = CSGlyphView::naturalSize(glyph->glyph());
        glyph->setFrame(
            CGRectMake(right - size.width, centreY - size.height / 2, size.width, size.height));
        right -= size.width + glyphSpacing;
    }
}
