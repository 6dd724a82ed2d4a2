#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"

#include <mutex>
#include <string>
#include <vector>

class NSNotification;
class NSString;

// The process's notification centre. Observers are held weakly: one that
// has gone away is never called and is dropped at the next post. A post
// delivers synchronously on the posting thread, to the observers registered
// when it began (registrations made during delivery count from the next
// post on), each as many times as it is registered.
//
// An observer's selector takes either the notification or nothing.
class NSNotificationCenter : public NSObject {
    LUMIN_OBJECT(NSNotificationCenter, NSObject)
public:
    static Ref<NSNotificationCenter> defaultCenter();

    // A nil name observes every name; a nil object every sender.
    void addObserver(Borrowed<NSObject> observer, SEL selector, Borrowed<NSString> name,
                     Borrowed<NSObject> object);
    void removeObserver(Borrowed<NSObject> observer);
    // Removes the observer's registrations for that name (every name for
    // nil) and that sender (every sender for nil).
    void removeObserver(Borrowed<NSObject> observer, Borrowed<NSString> name,
                        Borrowed<NSObject> object);
    void postNotificationName(Borrowed<NSString> name, Borrowed<NSObject> object);
    void postNotification(Borrowed<NSNotification> notification);

    // How many live registrations the observer has for a name (tests and
    // diagnostics; not a platform message).
    std::size_t registrationCount(const NSObject* observer, const std::string& name) const;

private:
    struct Registration {
        WeakRef<NSObject> observer;
        const NSObject* observerIdentity; // compared only, never dereferenced
        SEL selector;
        std::string name; // empty: every name
        bool anyName;
        const NSObject* sender; // null: any sender; compared only
    };

    mutable std::mutex mutex_;
    std::vector<Registration> registrations_;

    static Ref<NSNotificationCenter> defaultCenterImpl();
    void addObserverImpl(NSObject* observer, SEL selector, NSString* name, NSObject* object);
    void removeObserverImpl(NSObject* observer);
    void removeObserverForNameImpl(NSObject* observer, NSString* name, NSObject* object);
    void postNameImpl(NSString* name, NSObject* object);
    void postImpl(NSNotification* notification);

public:
    // Its messages and named fields.
    using DefaultCenter =
        objc::ClassMessage<"defaultCenter", &NSNotificationCenter::defaultCenterImpl>;
    using AddObserverSelectorNameObject =
        objc::Message<"addObserver:selector:name:object:", &NSNotificationCenter::addObserverImpl>;
    using RemoveObserver =
        objc::Message<"removeObserver:", &NSNotificationCenter::removeObserverImpl>;
    using RemoveObserverNameObject =
        objc::Message<"removeObserver:name:object:",
                      &NSNotificationCenter::removeObserverForNameImpl>;
    using PostNotificationNameObject =
        objc::Message<"postNotificationName:object:", &NSNotificationCenter::postNameImpl>;
    using PostNotification = objc::Message<"postNotification:", &NSNotificationCenter::postImpl>;
};
