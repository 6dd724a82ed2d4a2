#include "platform/springboard/NCNotificationViewController.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/NCNotificationRequest.h"
#include "platform/springboard/NCNotificationShortLookView.h"

using objc::sel;
using objc::send;

Class NCNotificationViewController::staticClass() {
    using C = NCNotificationViewController;
    static const Class cls = objc::registerClass<C>(
        "NCNotificationViewController", NSObject::staticClass(), [](auto& c) {
            c.template method<&C::initWithNotificationRequestImpl>("initWithNotificationRequest:")
                .template method<&C::notificationRequestImpl>("notificationRequest")
                .template method<&C::viewForPreviewImpl>("viewForPreview")
                .template field<&C::shortLookView_>("_shortLookView");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NCNotificationViewController)

NCNotificationViewController::NCNotificationViewController() = default;
NCNotificationViewController::~NCNotificationViewController() = default;

Ref<NCNotificationViewController>
NCNotificationViewController::create(Borrowed<NCNotificationRequest> request) {
    return objc::cast<NCNotificationViewController>(
        objc::alloc<NCNotificationViewController>()->initWithNotificationRequest(request));
}

Ref<NSObject>
NCNotificationViewController::initWithNotificationRequest(Borrowed<NCNotificationRequest> request) {
    return send<Ref<NSObject>(NCNotificationRequest*)>(this, sel<"initWithNotificationRequest:">(),
                                                       request.get());
}
Ref<NCNotificationRequest> NCNotificationViewController::notificationRequest() const {
    return send<Ref<NCNotificationRequest>()>(this, sel<"notificationRequest">());
}
Ref<UIView> NCNotificationViewController::viewForPreview() const {
    return send<Ref<UIView>()>(this, sel<"viewForPreview">());
}

Ref<NSObject>
NCNotificationViewController::initWithNotificationRequestImpl(NCNotificationRequest* request) {
    Ref<NSObject> self = objc::sendSuper<Ref<NSObject>()>(this, sel<"init">());
    if (!self) {
        return nullptr;
    }
    request_ = Ref<NCNotificationRequest>::retaining(request);
    shortLookView_ = NCNotificationShortLookView::create();
    shortLookView_->setTitle(request_->header());
    shortLookView_->setPrimaryText(request_->title());
    shortLookView_->setSecondaryText(request_->message());
    shortLookView_->setIcons(request_->icons());
    return self;
}

Ref<NCNotificationRequest> NCNotificationViewController::notificationRequestImpl() const {
    return request_;
}

Ref<UIView> NCNotificationViewController::viewForPreviewImpl() const {
    return shortLookView_;
}
