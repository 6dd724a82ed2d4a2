#include "platform/springboard/CSCoverSheetView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/CSGlyphView.h"
#include "platform/springboard/CSQuickActionsButton.h"
#include "platform/springboard/CSStatusBarView.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(CSCoverSheetView, InitWithFrame, NotificationListView, AdjunctItemView,
                      SetAdjunctItemView, LayoutSubviews, WallpaperViewField, DateLabelField,
                      TimeLabelField)

CSCoverSheetView::CSCoverSheetView() = default;
CSCoverSheetView::~CSCoverSheetView() = default;

Ref<CSCoverSheetView> CSCoverSheetView::create(CGRect frame) {
    return objc::cast<CSCoverSheetView>(objc::alloc<CSCoverSheetView>()->initWithFrame(frame));
}

Ref<NCNotificationListView> CSCoverSheetView::notificationListView() const {
    return NotificationListView::send(this);
}

Ref<UIView> CSCoverSheetView::adjunctItemView() const {
    return AdjunctItemView::send(this);
}
void CSCoverSheetView::setAdjunctItemView(Borrowed<UIView> view) {
    SetAdjunctItemView::send(this, view.get());
}

namespace {

Ref<UILabel> whiteLabel(const char* text, CGFloat fontSize, UIFontWeight weight) {
    auto label = UILabel::create();
    label->setText(NSString::from(text));
    label->setFont(UIFont::systemFontOfSize(fontSize, weight));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}

// A label's height for its text, at the page's width.
CGFloat heightOf(const Ref<UILabel>& label, CGFloat width) {
    return label->sizeThatFits(CGSize{width, 0}).height;
}

} // namespace

Ref<NSObject> CSCoverSheetView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    wallpaperView_ = UIImageView::imageViewWithImage(nullptr);
    wallpaperView_->setContentMode(UIViewContentModeScaleAspectFill);
    wallpaperView_->setClipsToBounds(true);
    statusBar_ = CSStatusBarView::create();
    padlockView_ = CSGlyphView::make(CSGlyphView::Glyph::padlock);
    timeLabel_ = whiteLabel(defaultTime, timeFontSize, UIFontWeightThin);
    dateLabel_ = whiteLabel(defaultDate, dateFontSize, UIFontWeightRegular);
    notificationListView_ = NCNotificationListView::create();
    torchButton_ = CSQuickActionsButton::make(CSGlyphView::Glyph::torch);
    cameraButton_ = CSQuickActionsButton::make(CSGlyphView::Glyph::camera);
    homeIndicator_ = objc::cast<UIView>(objc::alloc<UIView>()->init());
    homeIndicator_->setBackgroundColor(UIColor::whiteColor());
    homeIndicator_->layer()->setCornerRadius(homeIndicatorSize.height / 2);
    unlockHintLabel_ = whiteLabel(unlockHint, unlockHintFontSize, UIFontWeightRegular);
    for (const Ref<UIView>& view :
         {Ref<UIView>(wallpaperView_), Ref<UIView>(statusBar_), Ref<UIView>(padlockView_),
          Ref<UIView>(timeLabel_), Ref<UIView>(dateLabel_), Ref<UIView>(notificationListView_),
          Ref<UIView>(torchButton_), Ref<UIView>(cameraButton_), homeIndicator_,
          Ref<UIView>(unlockHintLabel_)}) {
        addSubview(view);
    }
    return self;
}

Ref<NCNotificationListView> CSCoverSheetView::notificationListViewImpl() const {
    return notificationListView_;
}

void CSCoverSheetView::setAdjunctItemViewImpl(UIView* view) {
    if (view == adjunctItemView_.get()) {
        return;
    }
    if (adjunctItemView_ && adjunctItemView_->superview() == this) {
        adjunctItemView_->removeFromSuperview();
    }
    adjunctItemView_ = Ref<UIView>::retaining(view);
    if (adjunctItemView_) {
        addSubview(adjunctItemView_);
    }
    // The list moves with the item, whether one came or went.
    setNeedsLayout();
}

CGFloat CSCoverSheetView::footHeight() const {
    if (UIScreen::mainScreen()->device().faceID) {
        return quickActionBottomInset + CSQuickActionsButton::side;
    }
    return unlockHintBottomInset + heightOf(unlockHintLabel_, bounds().size.width);
}

CGFloat CSCoverSheetView::contentBottom() const {
    CGFloat bottom = CGRectGetMaxY(dateLabel_->frame());
    for (const Ref<UIView>& view : {Ref<UIView>(notificationListView_), adjunctItemView_}) {
        if (view && view->superview() == this && view->frame().size.height > 0) {
            bottom = std::max(bottom, CGRectGetMaxY(view->frame()));
        }
    }
    return bottom;
}

CGFloat CSCoverSheetView::heightForContent() const {
    return contentBottom() + footGap + footHeight();
}

void CSCoverSheetView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const lumin::uikit::DeviceModel& device = UIScreen::mainScreen()->device();
    const CGFloat width = bounds().size.width;
    const CGFloat height = bounds().size.height;
    wallpaperView_->setFrame(bounds());

    // The top: status bar, padlock, time, then the date under it.
    const CGFloat barHeight = device.statusBarHeight();
    statusBar_->setFrame(CGRectMake(0, 0, width, barHeight));
    const CGSize padlock = CSGlyphView::naturalSize(CSGlyphView::Glyph::padlock);
    padlockView_->setFrame(CGRectMake((width - padlock.width) / 2, barHeight + padlockGap,
                                      padlock.width, padlock.height));
    const CGFloat timeTop = CGRectGetMaxY(padlockView_->frame()) + timeGap;
    timeLabel_->setFrame(CGRectMake(0, timeTop, width, heightOf(timeLabel_, width)));
    const CGFloat dateTop = CGRectGetMaxY(timeLabel_->frame()) - dateOverlap;
    dateLabel_->setFrame(CGRectMake(0, dateTop, width, heightOf(dateLabel_, width)));

    // The media item at the top of the list, then the list.
    CGFloat listTop = CGRectGetMaxY(dateLabel_->frame()) + contentGap;
    // An item moved into another view by somebody else is no longer placed here.
    if (adjunctItemView_ && adjunctItemView_->superview() == this) {
        const CGFloat itemWidth = std::max<CGFloat>(0, width - 2 * adjunctItemInset);
        const CGFloat itemHeight = adjunctItemView_->sizeThatFits(CGSize{itemWidth, 0}).height;
        adjunctItemView_->setFrame(CGRectMake(adjunctItemInset, listTop, itemWidth, itemHeight));
        listTop += itemHeight + adjunctItemSpacing;
    }
    const CGFloat listHeight = notificationListView_->sizeThatFits(CGSize{width, 0}).height;
    notificationListView_->setFrame(CGRectMake(0, listTop, width, listHeight));

    // The foot, at the page's bottom however tall the page.
    const bool faceID = device.faceID;
    torchButton_->setHidden(!faceID);
    cameraButton_->setHidden(!faceID);
    homeIndicator_->setHidden(!faceID);
    unlockHintLabel_->setHidden(faceID);
    const CGFloat side = CSQuickActionsButton::side;
    const CGFloat buttonTop = height - quickActionBottomInset - side;
    torchButton_->setFrame(CGRectMake(quickActionInset, buttonTop, side, side));
    cameraButton_->setFrame(CGRectMake(width - quickActionInset - side, buttonTop, side, side));
    homeIndicator_->setFrame(
        CGRectMake((width - homeIndicatorSize.width) / 2,
                   height - homeIndicatorBottomInset - homeIndicatorSize.height,
                   homeIndicatorSize.width, homeIndicatorSize.height));
    const CGFloat hintHeight = heightOf(unlockHintLabel_, width);
    unlockHintLabel_->setFrame(
        CGRectMake(0, height - unlockHintBottomInset - hintHeight, width, hintHeight));
}
