#include "platform/springboard/CSCoverSheetView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

using objc::sel;
using objc::send;

Class CSCoverSheetView::staticClass() {
    using V = CSCoverSheetView;
    static const Class cls =
        objc::registerClass<V>("CSCoverSheetView", UIView::staticClass(), [](auto& c) {
            c.template method<&V::initWithFrameImpl>("initWithFrame:")
                .template method<&V::notificationListViewImpl>("notificationListView")
                .template method<&V::widgetStackViewImpl>("widgetStackView")
                .template method<&V::layoutSubviewsImpl>("layoutSubviews")
                .template field<&V::wallpaperView_>("_wallpaperView")
                .template field<&V::dateLabel_>("_dateLabel")
                .template field<&V::timeLabel_>("_timeLabel");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(CSCoverSheetView)

CSCoverSheetView::CSCoverSheetView() = default;
CSCoverSheetView::~CSCoverSheetView() = default;

Ref<CSCoverSheetView> CSCoverSheetView::create(CGRect frame) {
    return objc::cast<CSCoverSheetView>(objc::alloc<CSCoverSheetView>()->initWithFrame(frame));
}

Ref<NCNotificationListView> CSCoverSheetView::notificationListView() const {
    return send<Ref<NCNotificationListView>()>(this, sel<"notificationListView">());
}
Ref<UIStackView> CSCoverSheetView::widgetStackView() const {
    return send<Ref<UIStackView>()>(this, sel<"widgetStackView">());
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
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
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

void CSCoverSheetView::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    const CGFloat width = bounds().size.width;
    wallpaperView_->setFrame(bounds());
    const CGFloat dateHeight = dateLabel_->sizeThatFits(CGSize{width, 0}).height;
    dateLabel_->setFrame(CGRectMake(0, dateTop, width, dateHeight));
    const CGFloat timeHeight = timeLabel_->sizeThatFits(CGSize{width, 0}).height;
    timeLabel_->setFrame(CGRectMake(0, dateTop + dateHeight, width, timeHeight));

    const CGFloat listHeight = notificationListView_->sizeThatFits(CGSize{width, 0}).height;
    notificationListView_->setFrame(CGRectMake(0, clockAreaHeight, width, listHeight));

    const CGFloat columnWidth = std::max<CGFloat>(0, width - 2 * widgetInset);
    const CGFloat columnHeight = widgetStackView_->sizeThatFits(CGSize{columnWidth, 0}).height;
    const CGFloat columnTop = clockAreaHeight + listHeight + (listHeight > 0 ? widgetSpacing : 0);
    widgetStackView_->setFrame(CGRectMake(widgetInset, columnTop, columnWidth, columnHeight));
}
