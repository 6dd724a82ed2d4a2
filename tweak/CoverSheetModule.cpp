#include "tweak/CoverSheetModule.h"

#include "tweak/SettingsLoader.h"

namespace lumin::tweak {
namespace {

// Written by the loader and read by the colouring pass, both on SpringBoard's
// main thread.
ModuleSettings coverSheetRecord{};

void loadCoverSheetSettings(CFNotificationCenterRef, void*, CFStringRef, const void*,
                            CFDictionaryRef) {
    loadModuleSettings(coverSheetRecord, coverSheetSwitch);
}

} // namespace

void startCoverSheetSettings() {
    registerAndRunLoader(&loadCoverSheetSettings);
}

const ModuleSettings& coverSheetSettings() {
    return coverSheetRecord;
}

} // namespace lumin::tweak
