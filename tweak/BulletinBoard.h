#pragma once

// The few messages of SpringBoard's bulletin board that the preview modules
// send. Lumin is not linked against SpringBoard: it finds the board's classes
// by name and sends these with the exact types of SpringBoard's own methods,
// in which the board's objects (bulletins, actions, the server) travel as
// NSObject.

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"

#include <functional>

namespace lumin::tweak::bulletinboard {

// Hook signatures of BBServer's initialisers.
using InitWithQueue = Ref<NSObject> (*)(id, SEL, DispatchQueue*);
using InitWithCollaborators = Ref<NSObject> (*)(id, SEL, DispatchQueue*, NSObject*, NSObject*,
                                                NSObject*, NSObject*, NSObject*, NSObject*,
                                                NSObject*, NSObject*);
using Dealloc = void (*)(id, SEL);

inline constexpr const char* initWithCollaboratorsSelector =
    "initWithQueue:dataProviderManager:syncService:dismissalSyncCache:observerListener:"
    "utilitiesListener:conduitListener:systemStateListener:settingsListener:";

// `[[cls alloc] init]`: none when the class is absent.
inline Ref<NSObject> newInstance(Class cls) {
    Ref<NSObject> blank = objc::send<Ref<NSObject>()>(cls, objc::sel<"alloc">());
    return objc::send<Ref<NSObject>()>(blank.get(), objc::sel<"init">());
}

// A BBBulletin's string properties, and its date and default action.
inline void setTitle(const NSObject* bulletin, Borrowed<NSString> title) {
    objc::send<void(NSString*)>(bulletin, objc::sel<"setTitle:">(), title.get());
}
inline void setMessage(const NSObject* bulletin, Borrowed<NSString> message) {
    objc::send<void(NSString*)>(bulletin, objc::sel<"setMessage:">(), message.get());
}
inline void setSectionID(const NSObject* bulletin, Borrowed<NSString> sectionID) {
    objc::send<void(NSString*)>(bulletin, objc::sel<"setSectionID:">(), sectionID.get());
}
inline void setBulletinID(const NSObject* bulletin, Borrowed<NSString> bulletinID) {
    objc::send<void(NSString*)>(bulletin, objc::sel<"setBulletinID:">(), bulletinID.get());
}
inline void setRecordID(const NSObject* bulletin, Borrowed<NSString> recordID) {
    objc::send<void(NSString*)>(bulletin, objc::sel<"setRecordID:">(), recordID.get());
}
inline void setPublisherBulletinID(const NSObject* bulletin, Borrowed<NSString> publisherID) {
    objc::send<void(NSString*)>(bulletin, objc::sel<"setPublisherBulletinID:">(),
                                publisherID.get());
}
inline void setDate(const NSObject* bulletin, Borrowed<NSDate> date) {
    objc::send<void(NSDate*)>(bulletin, objc::sel<"setDate:">(), date.get());
}
inline void setDefaultAction(const NSObject* bulletin, Borrowed<NSObject> action) {
    objc::send<void(NSObject*)>(bulletin, objc::sel<"setDefaultAction:">(), action.get());
}

// `[BBAction actionWithLaunchBundleID:callblock:]` with no block to call.
inline Ref<NSObject> launchAction(Class actionClass, Borrowed<NSString> bundleID) {
    return objc::send<Ref<NSObject>(NSString*, std::function<void()>)>(
        actionClass, objc::sel<"actionWithLaunchBundleID:callblock:">(), bundleID.get(), nullptr);
}

inline void publishBulletin(const NSObject* server, Borrowed<NSObject> bulletin,
                            unsigned long long destinations) {
    objc::send<void(NSObject*, unsigned long long)>(
        server, objc::sel<"publishBulletin:destinations:">(), bulletin.get(), destinations);
}

} // namespace lumin::tweak::bulletinboard
