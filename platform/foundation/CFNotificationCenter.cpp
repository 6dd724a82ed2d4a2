/*
 * Provides CoreFoundation-style Darwin notification calls on top of DarwinNotifyCenter. One center
 * is made lazily, bound to the device root and the main run loop. AddObserver registers a closure
 * with it and keeps the registration in a list under the center's mutex; RemoveObserver erases
 * matching entries, and Post forwards only the name and prints any problems. CFSTR interns strings
 * as immortal NSString objects, so the same text always yields the same pointer.
 */
#include "platform/foundation/CFNotificationCenter.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DarwinNotifyCenter.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct __CFNotificationCenter {
    struct Registration {
        const void* observer;
        const void* object;
        std::string name;
        lumin::foundation::DarwinNotifyCenter::ObserverRegistration registration;
    };

    explicit __CFNotificationCenter(std::filesystem::path deviceRoot)
        : darwin(std::move(deviceRoot), lumin::dispatch::RunLoop::main()) {
        // When the transport cannot be set up, this is reported once and notifications still reach
        // observers in this process.
        if (darwin.transportProblem()) {
            std::fprintf(stderr, "Darwin notifications stay in this process: %s\n",
                         darwin.transportProblem()->c_str());
        }
    }

    lumin::foundation::DarwinNotifyCenter darwin;
    std::mutex mutex;
    // Guarded by mutex, which covers only this list; AddObserver registers with darwin before
    // taking the lock.
    std::vector<std::unique_ptr<Registration>> registrations;
};

namespace {

std::filesystem::path deviceRootForNotifications() {
    if (auto root = lumin::foundation::DeviceRoot::current()) {
        return *root;
    }
    // Without a device root there is no one to share notifications with:
    // a folder that cannot exist keeps them inside this process.
    return "/nonexistent/lumin-without-device-root";
}

} // namespace

// Keyed by text, with a null pointer mapping to the empty string. The map is made with new and
// never freed, so it outlives static destruction. Each NSString is made immortal, so the pointer
// returned stays valid without any release.
CFStringRef CFSTR(const char* text) {
    static std::mutex mutex;
    static auto* constants = new std::unordered_map<std::string, NSString*>;
    std::lock_guard lock(mutex);
    auto [entry, inserted] = constants->try_emplace(text ? text : "", nullptr);
    if (inserted) {
        Ref<NSString> string = NSString::from(entry->first);
        objc::makeImmortal(string.get());
        entry->second = string.get();
    }
    return entry->second;
}

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter() {
    // Made once and never destroyed: registrations are never removed either.
    static auto* center = new __CFNotificationCenter(deviceRootForNotifications());
    return center;
}

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callback, CFStringRef name,
                                     const void* object, CFNotificationSuspensionBehavior) {
    // Calls with a missing center, callback or name are ignored without a message.
    if (!center || !callback || !name) {
        return;
    }
    auto entry = std::make_unique<__CFNotificationCenter::Registration>();
    entry->observer = observer;
    entry->object = object;
    entry->name = name->utf8();
    // The name is retained into the closure so that it stays alive while callbacks hand it back as
    // the notification's name. The object is passed through, and the user info is always null.
    Ref<NSString> heldName = Ref<NSString>::retaining(name);
    entry->registration =
        center->darwin.addObserver(entry->name, [center, callback, observer, object, heldName] {
            callback(center, const_cast<void*>(observer), heldName.get(), object, nullptr);
        });
    std::lock_guard lock(center->mutex);
    center->registrations.push_back(std::move(entry));
}

void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        CFStringRef name, const void* object) {
    if (!center) {
        return;
    }
    std::lock_guard lock(center->mutex);
    // A null name or object acts as a wildcard; the observer must always match exactly.
    std::erase_if(center->registrations, [&](const auto& entry) {
        return entry->observer == observer && (!name || entry->name == name->utf8()) &&
               (!object || entry->object == object);
    });
}

void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer) {
    CFNotificationCenterRemoveObserver(center, observer, nullptr, nullptr);
}

// Only the name is sent; the object, the dictionary and the last flag are ignored.
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name,
                                          const void*, CFDictionaryRef, bool) {
    if (!center || !name) {
        return;
    }
    auto report = center->darwin.post(name->utf8());
    for (const std::string& problem : report.problems) {
        std::fprintf(stderr, "Darwin notification %s: %s\n", name->utf8().c_str(), problem.c_str());
    }
}

namespace lumin::foundation {

// Counts the entries for name across all observers.
std::size_t darwinObserverCount(const std::string& name) {
    auto center = CFNotificationCenterGetDarwinNotifyCenter();
    std::lock_guard lock(center->mutex);
    return static_cast<std::size_t>(
        std::count_if(center->registrations.begin(), center->registrations.end(),
                      [&](const auto& entry) { return entry->name == name; }));
}

} // namespace lumin::foundation
