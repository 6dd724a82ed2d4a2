#include "platform/springboard/NCNotificationRequest.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"

using objc::sel;
using objc::send;

Class NCNotificationRequest::staticClass() {
    using R = NCNotificationRequest;
    static const Class cls =
        objc::registerClass<R>("NCNotificationRequest", NSObject::staticClass(), [](auto& c) {
            c.template method<&R::sectionIdentifierImpl>("sectionIdentifier")
                .template method<&R::headerImpl>("header")
                .template method<&R::titleImpl>("title")
                .template method<&R::messageImpl>("message")
                .template method<&R::iconsImpl>("icons")
                .template method<&R::actionTitlesImpl>("actionTitles");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NCNotificationRequest)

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
    request->icons_ = content.icons ? content.icons : NSArray::from({});
    std::vector<Ref<NSObject>> titles;
    for (const std::string& title : content.actionTitles) {
        titles.push_back(NSString::from(title));
    }
    request->actionTitles_ = NSArray::from(std::move(titles));
    return request;
}

Ref<NSString> NCNotificationRequest::sectionIdentifier() const {
    return send<Ref<NSString>()>(this, sel<"sectionIdentifier">());
}
Ref<NSString> NCNotificationRequest::header() const {
    return send<Ref<NSString>()>(this, sel<"header">());
}
Ref<NSString> NCNotificationRequest::title() const {
    return send<Ref<NSString>()>(this, sel<"title">());
}
Ref<NSString> NCNotificationRequest::message() const {
    return send<Ref<NSString>()>(this, sel<"message">());
}
Ref<NSArray> NCNotificationRequest::icons() const {
    return send<Ref<NSArray>()>(this, sel<"icons">());
}
Ref<NSArray> NCNotificationRequest::actionTitles() const {
    return send<Ref<NSArray>()>(this, sel<"actionTitles">());
}
