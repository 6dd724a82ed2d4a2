#pragma once

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/springboard/BBAction.h"

// One notification as the bulletin board carries it: made with `alloc` and
// `init`, filled through its properties, then handed to the server. Like the
// platform's, it is not safe to change from two threads at once; once handed
// over it is only read.
class BBBulletin : public NSObject {
    LUMIN_OBJECT(BBBulletin, NSObject)
public:
    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);
    // The body text.
    Ref<NSString> message() const;
    void setMessage(Borrowed<NSString> message);
    // The bundle identifier of the app the bulletin is shown for.
    Ref<NSString> sectionID() const;
    void setSectionID(Borrowed<NSString> sectionID);
    Ref<NSString> bulletinID() const;
    void setBulletinID(Borrowed<NSString> bulletinID);
    Ref<NSString> recordID() const;
    void setRecordID(Borrowed<NSString> recordID);
    Ref<NSString> publisherBulletinID() const;
    void setPublisherBulletinID(Borrowed<NSString> publisherBulletinID);
    Ref<NSDate> date() const;
    void setDate(Borrowed<NSDate> date);
    // What opening the bulletin does; none for nothing.
    Ref<BBAction> defaultAction() const;
    void setDefaultAction(Borrowed<BBAction> action);

private:
    Ref<NSString> title_;
    Ref<NSString> message_;
    Ref<NSString> sectionID_;
    Ref<NSString> bulletinID_;
    Ref<NSString> recordID_;
    Ref<NSString> publisherBulletinID_;
    Ref<NSDate> date_;
    Ref<BBAction> defaultAction_;

    Ref<NSString> titleImpl() const { return title_; }
    void setTitleImpl(NSString* title);
    Ref<NSString> messageImpl() const { return message_; }
    void setMessageImpl(NSString* message);
    Ref<NSString> sectionIDImpl() const { return sectionID_; }
    void setSectionIDImpl(NSString* sectionID);
    Ref<NSString> bulletinIDImpl() const { return bulletinID_; }
    void setBulletinIDImpl(NSString* bulletinID);
    Ref<NSString> recordIDImpl() const { return recordID_; }
    void setRecordIDImpl(NSString* recordID);
    Ref<NSString> publisherBulletinIDImpl() const { return publisherBulletinID_; }
    void setPublisherBulletinIDImpl(NSString* publisherBulletinID);
    Ref<NSDate> dateImpl() const { return date_; }
    void setDateImpl(NSDate* date);
    Ref<NSObject> defaultActionImpl() const;
    void setDefaultActionImpl(NSObject* action);

public:
    // Its messages and named fields.
    using Title = objc::Message<"title", &BBBulletin::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &BBBulletin::setTitleImpl>;
    using Message = objc::Message<"message", &BBBulletin::messageImpl>;
    using SetMessage = objc::Message<"setMessage:", &BBBulletin::setMessageImpl>;
    using SectionID = objc::Message<"sectionID", &BBBulletin::sectionIDImpl>;
    using SetSectionID = objc::Message<"setSectionID:", &BBBulletin::setSectionIDImpl>;
    using BulletinID = objc::Message<"bulletinID", &BBBulletin::bulletinIDImpl>;
    using SetBulletinID = objc::Message<"setBulletinID:", &BBBulletin::setBulletinIDImpl>;
    using RecordID = objc::Message<"recordID", &BBBulletin::recordIDImpl>;
    using SetRecordID = objc::Message<"setRecordID:", &BBBulletin::setRecordIDImpl>;
    using PublisherBulletinID =
        objc::Message<"publisherBulletinID", &BBBulletin::publisherBulletinIDImpl>;
    using SetPublisherBulletinID =
        objc::Message<"setPublisherBulletinID:", &BBBulletin::setPublisherBulletinIDImpl>;
    using Date = objc::Message<"date", &BBBulletin::dateImpl>;
    using SetDate = objc::Message<"setDate:", &BBBulletin::setDateImpl>;
    using DefaultAction = objc::Message<"defaultAction", &BBBulletin::defaultActionImpl>;
    using SetDefaultAction = objc::Message<"setDefaultAction:", &BBBulletin::setDefaultActionImpl>;
};
