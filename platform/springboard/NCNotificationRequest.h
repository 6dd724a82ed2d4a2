#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <string>
#include <vector>

class NSArray;
class NSDate;
class NSString;

// One notification as SpringBoard receives it: the app it comes from (its
// section, a bundle identifier), the header (the app's name), its title and
// message, when it came, the app's icons and the titles of its actions.
// Immutable.
class NCNotificationRequest : public NSObject {
    LUMIN_OBJECT(NCNotificationRequest, NSObject)
public:
    // The fields, as a host or the bulletin side fills them in; every one
    // may be left out.
    struct Content {
        std::string sectionIdentifier{};
        std::string header{};
        std::string title{};
        std::string message{};
        Ref<NSDate> timestamp{}; // none: undated
        Ref<NSArray> icons{};    // UIImages; none or empty for none
        std::vector<std::string> actionTitles{};
    };

    NCNotificationRequest();

    static Ref<NCNotificationRequest> withContent(const Content& content);

    Ref<NSString> sectionIdentifier() const;
    Ref<NSString> header() const;
    Ref<NSString> title() const;
    Ref<NSString> message() const;
    // When it came, or none.
    Ref<NSDate> timestamp() const;
    // Empty, never none, when there are none.
    Ref<NSArray> icons() const;
    // NSStrings, in display order.
    Ref<NSArray> actionTitles() const;

protected:
    ~NCNotificationRequest() override;

private:
    Ref<NSString> sectionIdentifier_;
    Ref<NSString> header_;
    Ref<NSString> title_;
    Ref<NSString> message_;
    Ref<NSDate> timestamp_;
    Ref<NSArray> icons_;
    Ref<NSArray> actionTitles_;

    Ref<NSString> sectionIdentifierImpl() const;
    Ref<NSString> headerImpl() const;
    Ref<NSString> titleImpl() const;
    Ref<NSString> messageImpl() const;
    Ref<NSDate> timestampImpl() const;
    Ref<NSArray> iconsImpl() const;
    Ref<NSArray> actionTitlesImpl() const;

public:
    // Its messages and named fields.
    using SectionIdentifier =
        objc::Message<"sectionIdentifier", &NCNotificationRequest::sectionIdentifierImpl>;
    using Header = objc::Message<"header", &NCNotificationRequest::headerImpl>;
    using Title = objc::Message<"title", &NCNotificationRequest::titleImpl>;
    using Message = objc::Message<"message", &NCNotificationRequest::messageImpl>;
    using Timestamp = objc::Message<"timestamp", &NCNotificationRequest::timestampImpl>;
    using Icons = objc::Message<"icons", &NCNotificationRequest::iconsImpl>;
    using ActionTitles = objc::Message<"actionTitles", &NCNotificationRequest::actionTitlesImpl>;
};
