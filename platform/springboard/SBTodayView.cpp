#include "platform/springboard/SBTodayView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/CSCoverSheetView.h"
#include "platform/springboard/CSStatusBarView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <algorithm>
#include <cmath>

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

namespace {

// Pixels a point of the blurred copy: a blur this wide leaves no detail a
// finer copy would keep, and the copy is drawn smoothly at any size.
constexpr CGFloat blurredCopyScale = 0.25;

// The wallpaper placed on a page of the size as the page places it, blurred,
// drawn once at a coarse scale: the page then costs one picture to draw,
// not a blur of its whole area at every drawing.
Ref<UIImage> blurredCopy(const Ref<UIImage>& wallpaper, CGSize size) {
    // Whole pixels, every one covered: a part-covered edge pixel would show
    // as a translucent seam at the page's edge.
    const CGSize covered{std::ceil(size.width * blurredCopyScale) / blurredCopyScale,
                         std::ceil(size.height * blurredCopyScale) / blurredCopyScale};
    const Ref<UIView> page = objc::cast<UIView>(objc::alloc<UIView>()->init());
    page->setFrame(CGRect{CGPointZero, covered});
    const Ref<UIImageView> placed = UIImageView::imageViewWithImage(wallpaper);
    placed->setContentMode(UIViewContentModeScaleAspectFill);
    placed->setClipsToBounds(true);
    placed->setFrame(page->bounds());
    const Ref<UIView> blur = objc::cast<UIView>(objc::alloc<UIView>()->init());
    blur->setFrame(page->bounds());
    blur->layer()->setBackdropBlurRadius(SBTodayView::wallpaperBlurRadius);
    page->addSubview(placed);
    page->addSubview(blur);
    auto pixels = lumin::uikit::ViewRenderer(blurredCopyScale).render(page);
    if (!pixels.ok()) {
        return nullptr;
    }
    return UIImage::fromBitmap(std::move(pixels).value(), blurredCopyScale);
}

} // namespace

void SBTodayView::setWallpaper(Ref<UIImage> wallpaper) {
    wallpaper_ = std::move(wallpaper);
    blurredForSize_ = CGSize{};
    setNeedsLayout();
}

void SBTodayView::updateBlurredWallpaper() {
    const CGSize size = bounds().size;
    if (!wallpaper_) {
        wallpaperView_->setImage(nullptr);
        return;
    }
    if (wallpaperView_->image() && blurredForSize_.width == size.width &&
        blurredForSize_.height == size.height) {
        return;
    }
    wallpaperView_->setImage(blurredCopy(wallpaper_, size));
    blurredForSize_ = size;
}

void SBTodayView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGFloat width = bounds().size.width;
    wallpaperView_->setFrame(bounds());
    updateBlurredWallpaper();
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
