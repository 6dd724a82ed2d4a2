#include "platform/springboard/NCNotificationViewController.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/NCNotificationRequest.h"
#include "platform/springboard/NCNotificationShortLookView.h"

LUMIN_IMPLEMENT_CLASS(NCNotificationViewController, InitWithNotificationRequest,
                      NotificationRequest, ViewForPreview, ShortLookViewField)

NCNotificationViewController::NCNotificationViewController() = default;
NCNotificationViewController::~NCNotificationViewController() = default;

Ref<NCNotificationViewController>
NCNotificationViewController::create(Borrowed<NCNotificationRequest> request) {
    return objc::cast<NCNotificationViewController>(
        objc::alloc<NCNotificationViewController>()->initWithNotificationRequest(request));
}

Ref<NSObject>
NCNotificationViewController::initWithNotificationRequest(Borrowed<NCNotificationRequest> request) {
    return InitWithNotificationRequest::send(this, request.get());
}
Ref<NCNotificationRequest> NCNotificationViewController::notificationRequest() const {
    return NotificationRequest::send(this);
}
Ref<UIView> NCNotificationViewController::viewForPreview() const {
    return ViewForPreview::send(this);
}

Ref<NSObject>
NCNotificationViewController::initWithNotificationRequestImpl(NCNotificationRequest* request) {
    Ref<NSObject> self = NSObject::Init::sendSuper(this);
    if (!self) {
        return nullptr;
    }
    request_ = Ref<NCNotificationRequest>::retaining(request);
    shortLookView_ = NCNotificationShortLookView::create();
    shortLookView_->setTitle(request_->header());
    shortLookView_->setDate(request_->timestamp());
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
