#include "tweak/NotificationModule.h"

#include "tweak/SettingsLoader.h"

namespace lumin::tweak {
namespace {

// Written by the loader and read by the colouring pass, both on SpringBoard's
// main thread.
ModuleSettings notificationRecord{};

void loadNotificationSettings(CFNotificationCenterRef, void*, CFStringRef, const void*,
                              CFDictionaryRef) {
    loadModuleSettings(notificationRecord, notificationSwitch);
}

} // namespace

void startNotificationSettings() {
    registerAndRunLoader(&loadNotificationSettings);
}

const ModuleSettings& notificationSettings() {
    return notificationRecord;
}

} // namespace lumin::tweak
