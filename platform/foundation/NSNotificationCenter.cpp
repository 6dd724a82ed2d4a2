/*
 * Implements the notification object and the centre: each public C++ method sends its message, and
 * the matching Impl does the work. The centre keeps a mutex-guarded list of registrations that
 * adding, removing and posting share. A post gathers the live matching observers under the lock,
 * releases it, and then sends each its selector, with the notification or without it according to
 * the selector's final colon. The default centre is made once and never destroyed.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <algorithm>

using objc::send;

// ---- NSNotification ----------------------------------------------------------

LUMIN_IMPLEMENT_CLASS(NSNotification, NotificationWithNameObjectUserInfo, Name, Object, UserInfo)

Ref<NSNotification> NSNotification::notificationWithName(Borrowed<NSString> name,
                                                         Borrowed<NSObject> object,
                                                         Borrowed<NSDictionary> userInfo) {
    // Raw pointers are passed on; make takes a retained reference to each.
    return NotificationWithNameObjectUserInfo::send(staticClass(), name.get(), object.get(),
                                                    userInfo.get());
}
Ref<NSString> NSNotification::name() const {
    return Name::send(this);
}
Ref<NSObject> NSNotification::object() const {
    return Object::send(this);
}
Ref<NSDictionary> NSNotification::userInfo() const {
    return UserInfo::send(this);
}

Ref<NSNotification> NSNotification::make(NSString* name, NSObject* object, NSDictionary* userInfo) {
    auto notification = objc::make<NSNotification>();
    notification->name_ = Ref<NSString>::retaining(name);
    notification->object_ = Ref<NSObject>::retaining(object);
    notification->userInfo_ = Ref<NSDictionary>::retaining(userInfo);
    return notification;
}

// ---- NSNotificationCenter ----------------------------------------------------

LUMIN_IMPLEMENT_CLASS(NSNotificationCenter, DefaultCenter, AddObserverSelectorNameObject,
                      RemoveObserver, RemoveObserverNameObject, PostNotificationNameObject,
                      PostNotification)

Ref<NSNotificationCenter> NSNotificationCenter::defaultCenter() {
    return DefaultCenter::send(staticClass());
}
void NSNotificationCenter::addObserver(Borrowed<NSObject> observer, SEL selector,
                                       Borrowed<NSString> name, Borrowed<NSObject> object) {
    AddObserverSelectorNameObject::send(this, observer.get(), selector, name.get(), object.get());
}
void NSNotificationCenter::removeObserver(Borrowed<NSObject> observer) {
    RemoveObserver::send(this, observer.get());
}
void NSNotificationCenter::removeObserver(Borrowed<NSObject> observer, Borrowed<NSString> name,
                                          Borrowed<NSObject> object) {
    RemoveObserverNameObject::send(this, observer.get(), name.get(), object.get());
}
void NSNotificationCenter::postNotificationName(Borrowed<NSString> name,
                                                Borrowed<NSObject> object) {
    PostNotificationNameObject::send(this, name.get(), object.get());
}
void NSNotificationCenter::postNotification(Borrowed<NSNotification> notification) {
    PostNotification::send(this, notification.get());
}

// Counts registrations with this observer's identity for exactly this name or for every name,
// whose observer still lives; one whose observer has gone is not counted even before the next post
// drops it.
std::size_t NSNotificationCenter::registrationCount(const NSObject* observer,
                                                    const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
            return r.observerIdentity == observer && (r.anyName || r.name == name) &&
                   r.observer.lock();
        }));
}

// The static lambda runs once; makeImmortal and leak keep the centre from ever being freed, and
// each call answers a new retained reference to the same object.
Ref<NSNotificationCenter> NSNotificationCenter::defaultCenterImpl() {
    // One centre for the process, never destroyed.
    static NSNotificationCenter* const center = [] {
        Ref<NSNotificationCenter> made = objc::make<NSNotificationCenter>();
        objc::makeImmortal(made.get());
        return made.leak();
    }();
    return Ref<NSNotificationCenter>::retaining(center);
}

void NSNotificationCenter::addObserverImpl(NSObject* observer, SEL selector, NSString* name,
                                           NSObject* object) {
    // A null observer or selector is reported through objc::fatal instead of being stored as a
    // registration.
    if (!observer || !selector) {
        objc::fatal("addObserver:selector:name:object: needs an observer and a selector");
    }
    std::lock_guard lock(mutex_);
    // The observer is kept weakly, to learn at post time whether it lives, and as a bare pointer,
    // to match removals after it has gone. A nil name becomes an empty string with anyName set, so
    // a registration for the empty name is not one for every name. The sender is not retained.
    // Duplicates are appended, so an observer registered twice is called twice.
    registrations_.push_back(Registration{WeakRef<NSObject>(observer), observer, selector,
                                          name ? name->utf8() : std::string(), name == nullptr,
                                          object});
}

void NSNotificationCenter::removeObserverImpl(NSObject* observer) {
    std::lock_guard lock(mutex_);
    // Drops every registration of the observer, whatever its name or sender.
    std::erase_if(registrations_,
                  [&](const Registration& r) { return r.observerIdentity == observer; });
}

void NSNotificationCenter::removeObserverForNameImpl(NSObject* observer, NSString* name,
                                                     NSObject* object) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) {
        // A nil name or object widens the match, and an anyName registration matches any name.
        // Example: with (every name, sender S) and ("B", any sender), removing name "B" and object
        // S drops the first, while the second stays because its null sender is not S.
        return r.observerIdentity == observer && (!name || r.anyName || r.name == name->utf8()) &&
               (!object || r.sender == object);
    });
}

void NSNotificationCenter::postNameImpl(NSString* name, NSObject* object) {
    // Wraps the name and sender in a notification without user info, so both post messages take
    // the same path.
    postImpl(NSNotification::notificationWithName(name, object).get());
}

void NSNotificationCenter::postImpl(NSNotification* notification) {
    // A nil notification posts nothing.
    if (!notification) {
        return;
    }
    // Held as references so the name and sender stay valid for the matching loop.
    Ref<NSString> name = notification->name();
    Ref<NSObject> sender = notification->object();
    struct Delivery {
        Ref<NSObject> observer;
        SEL selector;
    };
    std::vector<Delivery> deliveries;
    {
        std::lock_guard lock(mutex_);
        // Registrations whose observer has gone are pruned here, at every post.
        std::erase_if(registrations_, [](const Registration& r) { return !r.observer.lock(); });
        for (const Registration& r : registrations_) {
            // A notification with a nil name reaches only every-name registrations.
            bool nameMatches = r.anyName || (name && r.name == name->utf8());
            // A registration without a sender matches every post; one with a sender matches only
            // posts by that same object, compared by pointer.
            bool senderMatches = !r.sender || r.sender == sender.get();
            if (nameMatches && senderMatches) {
                // The strong reference keeps the observer alive through its delivery after the
                // lock is released.
                if (Ref<NSObject> observer = r.observer.lock()) {
                    deliveries.push_back({std::move(observer), r.selector});
                }
            }
        }
    }
    // Delivered outside the lock: observers may register or post themselves.
    for (const Delivery& delivery : deliveries) {
        // A selector that ends with a colon takes the notification.
        std::string_view selectorName = sel_getName(delivery.selector);
        // Example: "note:" is sent the notification, while "refresh" is sent with no argument.
        if (selectorName.ends_with(':')) {
            send<void(NSNotification*)>(delivery.observer.get(), delivery.selector, notification);
        } else {
            send<void()>(delivery.observer.get(), delivery.selector);
        }
    }
}
