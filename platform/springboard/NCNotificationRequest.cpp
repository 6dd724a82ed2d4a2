#include "platform/springboard/NCNotificationRequest.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

LUMIN_IMPLEMENT_CLASS(NCNotificationRequest, SectionIdentifier, Header, Title, Message, Timestamp,
                      Icons, ActionTitles)

NCNotificationRequest::NCNotificationRequest() = default;
NCNotificationRequest::~NCNotificationRequest() = default;

Ref<NSString> NCNotificationRequest::sectionIdentifierImpl() const {
    return sectionIdentifier_;
}
Ref<NSString> NCNotificationRequest::headerImpl() const {
    return header_;
}
Ref<NSString> NCNotificationRequest::titleImpl() const {
    return title_;
}
Ref<NSString> NCNotificationRequest::messageImpl() const {
    return message_;
}
Ref<NSDate> NCNotificationRequest::timestampImpl() const {
    return timestamp_;
}
Ref<NSArray> NCNotificationRequest::iconsImpl() const {
    return icons_;
}
Ref<NSArray> NCNotificationRequest::actionTitlesImpl() const {
    return actionTitles_;
}

Ref<NCNotificationRequest> NCNotificationRequest::withContent(const Content& content) {
    auto request = objc::make<NCNotificationRequest>();
    request->sectionIdentifier_ = NSString::from(content.sectionIdentifier);
    request->header_ = NSString::from(content.header);
    request->title_ = NSString::from(content.title);
    request->message_ = NSString::from(content.message);
    request->timestamp_ = content.timestamp;
    request->icons_ = content.icons ? content.icons : NSArray::from({});
    std::vector<Ref<NSObject>> titles;
    for (const std::string& title : content.actionTitles) {
        titles.push_back(NSString::from(title));
    }
    request->actionTitles_ = NSArray::from(std::move(titles));
    return request;
}

Ref<NSString> NCNotificationRequest::sectionIdentifier() const {
    return SectionIdentifier::send(this);
}
Ref<NSString> NCNotificationRequest::header() const {
    return Header::send(this);
}
Ref<NSString> NCNotificationRequest::title() const {
    return Title::send(this);
}
Ref<NSString> NCNotificationRequest::message() const {
    return Message::send(this);
}
Ref<NSDate> NCNotificationRequest::timestamp() const {
    return Timestamp::send(this);
}
Ref<NSArray> NCNotificationRequest::icons() const {
    return Icons::send(this);
}
Ref<NSArray> NCNotificationRequest::actionTitles() const {
    return ActionTitles::send(this);
}
