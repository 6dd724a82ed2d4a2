#pragma once

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/NSObject.h"

// What a notification centre hands its observers.
class NSNotification : public NSObject {
public:
    static Class staticClass();

    static Ref<NSNotification> notificationWithName(Borrowed<NSString> name,
                                                    Borrowed<NSObject> object,
                                                    Borrowed<NSDictionary> userInfo = nullptr);

    Ref<NSString> name() const;
    Ref<NSObject> object() const;
    Ref<NSDictionary> userInfo() const;

private:
    Ref<NSString> name_;
    Ref<NSObject> object_;
    Ref<NSDictionary> userInfo_;

    static Ref<NSNotification> make(NSString* name, NSObject* object, NSDictionary* userInfo);
    Ref<NSString> nameImpl() const { return name_; }
    Ref<NSObject> objectImpl() const { return object_; }
    Ref<NSDictionary> userInfoImpl() const { return userInfo_; }
};
