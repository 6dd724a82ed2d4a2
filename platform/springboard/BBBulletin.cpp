#include "platform/springboard/BBBulletin.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/BBAction.h"

using objc::sel;
using objc::send;

Class BBBulletin::staticClass() {
    static const Class cls =
        objc::registerClass<BBBulletin>("BBBulletin", NSObject::staticClass(), [](auto& c) {
            c.template method<&BBBulletin::titleImpl>("title")
                .template method<&BBBulletin::setTitleImpl>("setTitle:")
                .template method<&BBBulletin::messageImpl>("message")
                .template method<&BBBulletin::setMessageImpl>("setMessage:")
                .template method<&BBBulletin::sectionIDImpl>("sectionID")
                .template method<&BBBulletin::setSectionIDImpl>("setSectionID:")
                .template method<&BBBulletin::bulletinIDImpl>("bulletinID")
                .template method<&BBBulletin::setBulletinIDImpl>("setBulletinID:")
                .template method<&BBBulletin::recordIDImpl>("recordID")
                .template method<&BBBulletin::setRecordIDImpl>("setRecordID:")
                .template method<&BBBulletin::publisherBulletinIDImpl>("publisherBulletinID")
                .template method<&BBBulletin::setPublisherBulletinIDImpl>("setPublisherBulletinID:")
                .template method<&BBBulletin::dateImpl>("date")
                .template method<&BBBulletin::setDateImpl>("setDate:")
                .template method<&BBBulletin::defaultActionImpl>("defaultAction")
                .template method<&BBBulletin::setDefaultActionImpl>("setDefaultAction:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(BBBulletin)

Ref<NSString> BBBulletin::title() const {
    return send<Ref<NSString>()>(this, sel<"title">());
}
void BBBulletin::setTitle(Borrowed<NSString> title) {
    send<void(NSString*)>(this, sel<"setTitle:">(), title.get());
}
Ref<NSString> BBBulletin::message() const {
    return send<Ref<NSString>()>(this, sel<"message">());
}
void BBBulletin::setMessage(Borrowed<NSString> message) {
    send<void(NSString*)>(this, sel<"setMessage:">(), message.get());
}
Ref<NSString> BBBulletin::sectionID() const {
    return send<Ref<NSString>()>(this, sel<"sectionID">());
}
void BBBulletin::setSectionID(Borrowed<NSString> sectionID) {
    send<void(NSString*)>(this, sel<"setSectionID:">(), sectionID.get());
}
Ref<NSString> BBBulletin::bulletinID() const {
    return send<Ref<NSString>()>(this, sel<"bulletinID">());
}
void BBBulletin::setBulletinID(Borrowed<NSString> bulletinID) {
    send<void(NSString*)>(this, sel<"setBulletinID:">(), bulletinID.get());
}
Ref<NSString> BBBulletin::recordID() const {
    return send<Ref<NSString>()>(this, sel<"recordID">());
}
void BBBulletin::setRecordID(Borrowed<NSString> recordID) {
    send<void(NSString*)>(this, sel<"setRecordID:">(), recordID.get());
}
Ref<NSString> BBBulletin::publisherBulletinID() const {
    return send<Ref<NSString>()>(this, sel<"publisherBulletinID">());
}
void BBBulletin::setPublisherBulletinID(Borrowed<NSString> publisherBulletinID) {
    send<void(NSString*)>(this, sel<"setPublisherBulletinID:">(), publisherBulletinID.get());
}
Ref<NSDate> BBBulletin::date() const {
    return send<Ref<NSDate>()>(this, sel<"date">());
}
void BBBulletin::setDate(Borrowed<NSDate> date) {
    send<void(NSDate*)>(this, sel<"setDate:">(), date.get());
}
Ref<BBAction> BBBulletin::defaultAction() const {
    return objc::cast<BBAction>(send<Ref<NSObject>()>(this, sel<"defaultAction">()));
}
void BBBulletin::setDefaultAction(Borrowed<BBAction> action) {
    send<void(NSObject*)>(this, sel<"setDefaultAction:">(), action.get());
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
