#include "platform/springboard/CSCoverSheetView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(CSCoverSheetView, InitWithFrame, NotificationListView, WidgetStackView,
                      AdjunctItemView, SetAdjunctItemView, LayoutSubviews, WallpaperViewField,
                      DateLabelField, TimeLabelField)

CSCoverSheetView::CSCoverSheetView() = default;
CSCoverSheetView::~CSCoverSheetView() = default;

Ref<CSCoverSheetView> CSCoverSheetView::create(CGRect frame) {
    return objc::cast<CSCoverSheetView>(objc::alloc<CSCoverSheetView>()->initWithFrame(frame));
}

Ref<NCNotificationListView> CSCoverSheetView::notificationListView() const {
    return NotificationListView::send(this);
}
Ref<UIStackView> CSCoverSheetView::widgetStackView() const {
    return WidgetStackView::send(this);
}

Ref<UIView> CSCoverSheetView::adjunctItemView() const {
    return AdjunctItemView::send(this);
}
void CSCoverSheetView::setAdjunctItemView(Borrowed<UIView> view) {
    SetAdjunctItemView::send(this, view.get());
}

namespace {

Ref<UILabel> clockLabel(const char* text, CGFloat fontSize, UIFontWeight weight) {
    auto label = UILabel::create();
    label->setText(NSString::from(text));
    label->setFont(UIFont::systemFontOfSize(fontSize, weight));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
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
    dateLabel_ = clockLabel(defaultDate, dateFontSize, UIFontWeightMedium);
    timeLabel_ = clockLabel(defaultTime, timeFontSize, UIFontWeightLight);
    addSubview(wallpaperView_);
    addSubview(dateLabel_);
    addSubview(timeLabel_);
    notificationListView_ = NCNotificationListView::create();
    widgetStackView_ = UIStackView::stackWithArrangedSubviews(nullptr);
    widgetStackView_->setAxis(UILayoutConstraintAxisVertical);
    widgetStackView_->setSpacing(widgetSpacing);
    addSubview(notificationListView_);
    addSubview(widgetStackView_);
    return self;
}

Ref<NCNotificationListView> CSCoverSheetView::notificationListViewImpl() const {
    return notificationListView_;
}

Ref<UIStackView> CSCoverSheetView::widgetStackViewImpl() const {
    return widgetStackView_;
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

void CSCoverSheetView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGFloat width = bounds().size.width;
    wallpaperView_->setFrame(bounds());
    const CGFloat dateHeight = dateLabel_->sizeThatFits(CGSize{width, 0}).height;
    dateLabel_->setFrame(CGRectMake(0, dateTop, width, dateHeight));
    const CGFloat timeHeight = timeLabel_->sizeThatFits(CGSize{width, 0}).height;
    timeLabel_->setFrame(CGRectMake(0, dateTop + dateHeight, width, timeHeight));

    CGFloat listTop = clockAreaHeight;
    // An item moved into another view by somebody else is no longer placed here.
    if (adjunctItemView_ && adjunctItemView_->superview() == this) {
        const CGFloat itemWidth = std::max<CGFloat>(0, width - 2 * adjunctItemInset);
        const CGFloat itemHeight = adjunctItemView_->sizeThatFits(CGSize{itemWidth, 0}).height;
        adjunctItemView_->setFrame(
            CGRectMake(adjunctItemInset, clockAreaHeight, itemWidth, itemHeight));
        listTop += itemHeight + adjunctItemSpacing;
    }
    const CGFloat listHeight = notificationListView_->sizeThatFits(CGSize{width, 0}).height;
    notificationListView_->setFrame(CGRectMake(0, listTop, width, listHeight));

    const CGFloat columnWidth = std::max<CGFloat>(0, width - 2 * widgetInset);
    const CGFloat columnHeight = widgetStackView_->sizeThatFits(CGSize{columnWidth, 0}).height;
    const CGFloat columnTop = listTop + listHeight + (listHeight > 0 ? widgetSpacing : 0);
    widgetStackView_->setFrame(CGRectMake(widgetInset, columnTop, columnWidth, columnHeight));
}
