/*
 * A notification holds three references, its name, sender and optional user info, all set once by
 * make through the notificationWithName:object:userInfo: class message; the public accessors send
 * the name, object and userInfo messages, whose Impls answer the stored fields.
 */
#pragma once

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

// What a notification centre hands its observers.
class NSNotification : public NSObject {
    LUMIN_OBJECT(NSNotification, NSObject)
public:
    // userInfo defaults to none, so a two-argument call makes a notification without user info.
    static Ref<NSNotification> notificationWithName(Borrowed<NSString> name,
                                                    Borrowed<NSObject> object,
                                                    Borrowed<NSDictionary> userInfo = nullptr);

    Ref<NSString> name() const;
    Ref<NSObject> object() const;
    Ref<NSDictionary> userInfo() const;

private:
    // Each field holds a reference to its value, so a notification keeps its name, sender and user
    // info alive as long as it lives; any of them may be null.
    Ref<NSString> name_;
    Ref<NSObject> object_;
    Ref<NSDictionary> userInfo_;

    static Ref<NSNotification> make(NSString* name, NSObject* object, NSDictionary* userInfo);
    Ref<NSString> nameImpl() const { return name_; }
    Ref<NSObject> objectImpl() const { return object_; }
    Ref<NSDictionary> userInfoImpl() const { return userInfo_; }

public:
    // Its messages and named fields.
    using NotificationWithNameObjectUserInfo =
        objc::ClassMessage<"notificationWithName:object:userInfo:", &NSNotification::make>;
    using Name = objc::Message<"name", &NSNotification::nameImpl>;
    using Object = objc::Message<"object", &NSNotification::objectImpl>;
    using UserInfo = objc::Message<"userInfo", &NSNotification::userInfoImpl>;
};
