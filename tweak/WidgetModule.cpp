#include "tweak/WidgetModule.h"

#include "tweak/SettingsLoader.h"

namespace lumin::tweak {
namespace {

// Written by the loader and read by the colouring pass, both on SpringBoard's
// main thread.
ModuleSettings widgetRecord{};

void loadWidgetSettings(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) {
    loadModuleSettings(widgetRecord, widgetSwitch);
}

} // namespace

void startWidgetSettings() {
    registerAndRunLoader(&loadWidgetSettings);
}

const ModuleSettings& widgetSettings() {
    return widgetRecord;
}

} // namespace lumin::tweak
