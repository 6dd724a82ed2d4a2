#include "platform/springboard/SBTodayView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/CSCoverSheetView.h"
#include "platform/springboard/CSStatusBarView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(SBTodayView, InitWithFrame, WidgetStackView, LayoutSubviews)

SBTodayView::SBTodayView() = default;
SBTodayView::~SBTodayView() = default;

Ref<SBTodayView> SBTodayView::create(CGRect frame) {
    return objc::cast<SBTodayView>(objc::alloc<SBTodayView>()->initWithFrame(frame));
}

Ref<UIStackView> SBTodayView::widgetStackView() const {
    return WidgetStackView::send(this);
}

Ref<NSObject> SBTodayView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    wallpaperView_ = UIImageView::imageViewWithImage(nullptr);
    wallpaperView_->setContentMode(UIViewContentModeScaleAspectFill);
    wallpaperView_->setClipsToBounds(true);
    dimmingView_ = objc::cast<UIView>(objc::alloc<UIView>()->init());
    dimmingView_->setBackgroundColor(UIColor::colorWithWhite(0, dimming));
    dimmingView_->layer()->setBackdropBlurRadius(wallpaperBlurRadius);
    statusBar_ = CSStatusBarView::create();
    dateLabel_ = UILabel::create();
    dateLabel_->setText(NSString::from(CSCoverSheetView::defaultDate));
    dateLabel_->setFont(UIFont::systemFontOfSize(dateFontSize, UIFontWeightSemibold));
    dateLabel_->setTextColor(UIColor::whiteColor());
    widgetStackView_ = UIStackView::stackWithArrangedSubviews(nullptr);
    widgetStackView_->setAxis(UILayoutConstraintAxisVertical);
    widgetStackView_->setSpacing(widgetSpacing);
    for (const Ref<UIView>& view :
         {Ref<UIView>(wallpaperView_), dimmingView_, Ref<UIView>(statusBar_),
          Ref<UIView>(dateLabel_), Ref<UIView>(widgetStackView_)}) {
        addSubview(view);
    }
    return self;
}

Ref<UIStackView> SBTodayView::widgetStackViewImpl() const {
    return widgetStackView_;
}

CGFloat SBTodayView::contentBottom() const {
    const CGRect column = widgetStackView_->frame();
    return column.size.height > 0 ? CGRectGetMaxY(column) : CGRectGetMaxY(dateLabel_->frame());
}

void SBTodayView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGFloat width = bounds().size.width;
    wallpaperView_->setFrame(bounds());
    dimmingView_->setFrame(bounds());
    const CGFloat barHeight = UIScreen::mainScreen()->device().statusBarHeight();
    statusBar_->setFrame(CGRectMake(0, 0, width, barHeight));
    const CGFloat dateWidth = std::max<CGFloat>(0, width - 2 * dateInset);
    const CGFloat dateHeight = dateLabel_->sizeThatFits(CGSize{dateWidth, 0}).height;
    dateLabel_->setFrame(CGRectMake(dateInset, barHeight + dateGap, dateWidth, dateHeight));

    const CGFloat columnWidth = std::max<CGFloat>(0, width - 2 * widgetInset);
    const CGFloat columnHeight = widgetStackView_->sizeThatFits(CGSize{columnWidth, 0}).height;
    widgetStackView_->setFrame(CGRectMake(
        widgetInset, CGRectGetMaxY(dateLabel_->frame()) + columnGap, columnWidth, columnHeight));
}
