#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class NCNotificationRequest;
class NCNotificationShortLookView;
class UIView;

// Presents one notification request: it makes the short-look platter for the
// request and fills it in (the app's name and icons in the header, the title
// and message in the body). The cell that shows the notification owns the
// controller, and the controller owns its platter.
class NCNotificationViewController : public NSObject {
    LUMIN_OBJECT(NCNotificationViewController, NSObject)
public:
    NCNotificationViewController();

    // Made with alloc and `initWithNotificationRequest:`.
    static Ref<NCNotificationViewController> create(Borrowed<NCNotificationRequest> request);

    Ref<NSObject> initWithNotificationRequest(Borrowed<NCNotificationRequest> request);

    Ref<NCNotificationRequest> notificationRequest() const;
    // The platter that shows the notification (an NCNotificationShortLookView).
    Ref<UIView> viewForPreview() const;

protected:
    ~NCNotificationViewController() override;

private:
    Ref<NCNotificationRequest> request_;
    Ref<NCNotificationShortLookView> shortLookView_;

    Ref<NSObject> initWithNotificationRequestImpl(NCNotificationRequest* request);
    Ref<NCNotificationRequest> notificationRequestImpl() const;
    Ref<UIView> viewForPreviewImpl() const;

public:
    // Its messages and named fields.
    using InitWithNotificationRequest =
        objc::Message<"initWithNotificationRequest:",
                      &NCNotificationViewController::initWithNotificationRequestImpl>;
    using NotificationRequest =
        objc::Message<"notificationRequest",
                      &NCNotificationViewController::notificationRequestImpl>;
    using ViewForPreview =
        objc::Message<"viewForPreview", &NCNotificationViewController::viewForPreviewImpl>;
    using ShortLookViewField =
        objc::Field<"_shortLookView", &NCNotificationViewController::shortLookView_>;
};
