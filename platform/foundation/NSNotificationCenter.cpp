#include "platform/foundation/NSNotificationCenter.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"

#include <algorithm>

using objc::sel;
using objc::send;

// ---- NSNotification ----------------------------------------------------------

Class NSNotification::staticClass() {
    static const Class cls =
        objc::registerClass<NSNotification>("NSNotification", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&NSNotification::make>("notificationWithName:object:userInfo:")
                .template method<&NSNotification::nameImpl>("name")
                .template method<&NSNotification::objectImpl>("object")
                .template method<&NSNotification::userInfoImpl>("userInfo");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSNotification)

Ref<NSNotification> NSNotification::notificationWithName(Borrowed<NSString> name,
                                                         Borrowed<NSObject> object,
                                                         Borrowed<NSDictionary> userInfo) {
    return send<Ref<NSNotification>(NSString*, NSObject*, NSDictionary*)>(
        staticClass(), sel<"notificationWithName:object:userInfo:">(), name.get(), object.get(),
        userInfo.get());
}
Ref<NSString> NSNotification::name() const {
    return send<Ref<NSString>()>(this, sel<"name">());
}
Ref<NSObject> NSNotification::object() const {
    return send<Ref<NSObject>()>(this, sel<"object">());
}
Ref<NSDictionary> NSNotification::userInfo() const {
    return send<Ref<NSDictionary>()>(this, sel<"userInfo">());
}

Ref<NSNotification> NSNotification::make(NSString* name, NSObject* object, NSDictionary* userInfo) {
    auto notification = objc::make<NSNotification>();
    notification->name_ = Ref<NSString>::retaining(name);
    notification->object_ = Ref<NSObject>::retaining(object);
    notification->userInfo_ = Ref<NSDictionary>::retaining(userInfo);
    return notification;
}

// ---- NSNotificationCenter ----------------------------------------------------

Class NSNotificationCenter::staticClass() {
    static const Class cls = objc::registerClass<NSNotificationCenter>(
        "NSNotificationCenter", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&NSNotificationCenter::defaultCenterImpl>("defaultCenter")
                .template method<&NSNotificationCenter::addObserverImpl>(
                    "addObserver:selector:name:object:")
                .template method<&NSNotificationCenter::removeObserverImpl>("removeObserver:")
                .template method<&NSNotificationCenter::removeObserverForNameImpl>(
                    "removeObserver:name:object:")
                .template method<&NSNotificationCenter::postNameImpl>(
                    "postNotificationName:object:")
                .template method<&NSNotificationCenter::postImpl>("postNotification:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSNotificationCenter)

Ref<NSNotificationCenter> NSNotificationCenter::defaultCenter() {
    return send<Ref<NSNotificationCenter>()>(staticClass(), sel<"defaultCenter">());
}
void NSNotificationCenter::addObserver(Borrowed<NSObject> observer, SEL selector,
                                       Borrowed<NSString> name, Borrowed<NSObject> object) {
    send<void(NSObject*, SEL, NSString*, NSObject*)>(
        this, sel<"addObserver:selector:name:object:">(), observer.get(), selector, name.get(),
        object.get());
}
void NSNotificationCenter::removeObserver(Borrowed<NSObject> observer) {
    send<void(NSObject*)>(this, sel<"removeObserver:">(), observer.get());
}
void NSNotificationCenter::removeObserver(Borrowed<NSObject> observer, Borrowed<NSString> name,
                                          Borrowed<NSObject> object) {
    send<void(NSObject*, NSString*, NSObject*)>(this, sel<"removeObserver:name:object:">(),
                                                observer.get(), name.get(), object.get());
}
void NSNotificationCenter::postNotificationName(Borrowed<NSString> name,
                                                Borrowed<NSObject> object) {
    send<void(NSString*, NSObject*)>(this, sel<"postNotificationName:object:">(), name.get(),
                                     object.get());
}
void NSNotificationCenter::postNotification(Borrowed<NSNotification> notification) {
    send<void(NSNotification*)>(this, sel<"postNotification:">(), notification.get());
}

std::size_t NSNotificationCenter::registrationCount(const NSObject* observer,
                                                    const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
            return r.observerIdentity == observer && (r.anyName || r.name == name) &&
                   r.observer.lock();
        }));
}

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
    if (!observer || !selector) {
        objc::fatal("addObserver:selector:name:object: needs an observer and a selector");
    }
    std::lock_guard lock(mutex_);
    registrations_.push_back(Registration{WeakRef<NSObject>(observer), observer, selector,
                                          name ? name->utf8() : std::string(), name == nullptr,
                                          object});
}

void NSNotificationCenter::removeObserverImpl(NSObject* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_,
                  [&](const Registration& r) { return r.observerIdentity == observer; });
}

void NSNotificationCenter::removeObserverForNameImpl(NSObject* observer, NSString* name,
                                                     NSObject* object) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) {
        return r.observerIdentity == observer && (!name || r.anyName || r.name == name->utf8()) &&
               (!object || r.sender == object);
    });
}

void NSNotificationCenter::postNameImpl(NSString* name, NSObject* object) {
    postImpl(NSNotification::notificationWithName(name, object).get());
}

void NSNotificationCenter::postImpl(NSNotification* notification) {
    if (!notification) {
        return;
    }
    Ref<NSString> name = notification->name();
    Ref<NSObject> sender = notification->object();
    struct Delivery {
        Ref<NSObject> observer;
        SEL selector;
    };
    std::vector<Delivery> deliveries;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(registrations_, [](const Registration& r) { return !r.observer.lock(); });
        for (const Registration& r : registrations_) {
            bool nameMatches = r.anyName || (name && r.name == name->utf8());
            bool senderMatches = !r.sender || r.sender == sender.get();
            if (nameMatches && senderMatches) {
                if (Ref<NSObject> observer = r.observer.lock()) {
                    deliveries.push_back({std::move(observer), r.selector});
                }
            }
        }
    }
    // Delivered outside the lock: observers may register or post themselves.
    for (const Delivery& delivery : deliveries) {
        if (!objc::sendIfAnswered<void, NSNotification*>(delivery.observer.get(), delivery.selector,
                                                         notification)) {
            send<void()>(delivery.observer.get(), delivery.selector);
        }
    }
}
