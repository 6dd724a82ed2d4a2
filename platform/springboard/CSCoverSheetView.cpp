#include "platform/springboard/CSCoverSheetView.h"

#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/uikit/UIStackView.h"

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
                .template method<&V::layoutSubviewsImpl>("layoutSubviews");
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

Ref<NSObject> CSCoverSheetView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
    if (!self) {
        return nullptr;
    }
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
    const CGFloat listHeight = notificationListView_->sizeThatFits(CGSize{width, 0}).height;
    notificationListView_->setFrame(CGRectMake(0, clockAreaHeight, width, listHeight));

    const CGFloat columnWidth = std::max<CGFloat>(0, width - 2 * widgetInset);
    const CGFloat columnHeight = widgetStackView_->sizeThatFits(CGSize{columnWidth, 0}).height;
    const CGFloat columnTop = clockAreaHeight + listHeight + (listHeight > 0 ? widgetSpacing : 0);
    widgetStackView_->setFrame(CGRectMake(widgetInset, columnTop, columnWidth, columnHeight));
}
