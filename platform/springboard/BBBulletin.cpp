#include "platform/springboard/BBBulletin.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/BBAction.h"

LUMIN_IMPLEMENT_CLASS(BBBulletin, Title, SetTitle, Message, SetMessage, SectionID, SetSectionID,
                      BulletinID, SetBulletinID, RecordID, SetRecordID, PublisherBulletinID,
                      SetPublisherBulletinID, Date, SetDate, DefaultAction, SetDefaultAction)

Ref<NSString> BBBulletin::title() const {
    return Title::send(this);
}
void BBBulletin::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}
Ref<NSString> BBBulletin::message() const {
    return Message::send(this);
}
void BBBulletin::setMessage(Borrowed<NSString> message) {
    SetMessage::send(this, message.get());
}
Ref<NSString> BBBulletin::sectionID() const {
    return SectionID::send(this);
}
void BBBulletin::setSectionID(Borrowed<NSString> sectionID) {
    SetSectionID::send(this, sectionID.get());
}
Ref<NSString> BBBulletin::bulletinID() const {
    return BulletinID::send(this);
}
void BBBulletin::setBulletinID(Borrowed<NSString> bulletinID) {
    SetBulletinID::send(this, bulletinID.get());
}
Ref<NSString> BBBulletin::recordID() const {
    return RecordID::send(this);
}
void BBBulletin::setRecordID(Borrowed<NSString> recordID) {
    SetRecordID::send(this, recordID.get());
}
Ref<NSString> BBBulletin::publisherBulletinID() const {
    return PublisherBulletinID::send(this);
}
void BBBulletin::setPublisherBulletinID(Borrowed<NSString> publisherBulletinID) {
    SetPublisherBulletinID::send(this, publisherBulletinID.get());
}
Ref<NSDate> BBBulletin::date() const {
    return Date::send(this);
}
void BBBulletin::setDate(Borrowed<NSDate> date) {
    SetDate::send(this, date.get());
}
Ref<BBAction> BBBulletin::defaultAction() const {
    return objc::cast<BBAction>(DefaultAction::send(this));
}
void BBBulletin::setDefaultAction(Borrowed<BBAction> action) {
    SetDefaultAction::send(this, action.get());
}

// Strings are kept as given: the platform copies them, but ours never change.
void BBBulletin::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
}
void BBBulletin::setMessageImpl(NSString* message) {
    message_ = Ref<NSString>::retaining(message);
}
void BBBulletin::setSectionIDImpl(NSString* sectionID) {
    sectionID_ = Ref<NSString>::retaining(sectionID);
}
void BBBulletin::setBulletinIDImpl(NSString* bulletinID) {
    bulletinID_ = Ref<NSString>::retaining(bulletinID);
}
void BBBulletin::setRecordIDImpl(NSString* recordID) {
    recordID_ = Ref<NSString>::retaining(recordID);
}
void BBBulletin::setPublisherBulletinIDImpl(NSString* publisherBulletinID) {
    publisherBulletinID_ = Ref<NSString>::retaining(publisherBulletinID);
}
void BBBulletin::setDateImpl(NSDate* date) {
    date_ = Ref<NSDate>::retaining(date);
}
Ref<NSObject> BBBulletin::defaultActionImpl() const {
    return defaultAction_;
}
void BBBulletin::setDefaultActionImpl(NSObject* action) {
    if (action && !objc::cast<BBAction>(action)) {
        objc::fatal(std::string("setDefaultAction: was given an instance of ") +
                    class_getName(object_getClass(action)) + ", not a BBAction");
    }
    defaultAction_ = Ref<BBAction>::retaining(objc::cast<BBAction>(action));
}
