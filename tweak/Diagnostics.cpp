// A read-only look at the modules' records for the SpringBoard stand-in's
// diagnostics and for tests. It changes nothing and is no configuration.

#include "tweak/CoverSheetModule.h"
#include "tweak/NotificationModule.h"
#include "tweak/WidgetModule.h"

#include <cstring>

extern "C" [[gnu::visibility("default")]] bool
LuminModuleSettings(const char* module, int* appearanceStyle, float* colorAlpha, bool* enabled) {
    using namespace lumin::tweak;
    const ModuleSettings* record = nullptr;
    if (module && std::strcmp(module, "widgets") == 0) {
        record = &widgetSettings();
    } else if (module && std::strcmp(module, "notifications") == 0) {
        record = &notificationSettings();
    } else if (module && std::strcmp(module, "coverSheet") == 0) {
        record = &coverSheetSettings();
    }
    if (!record || !appearanceStyle || !colorAlpha || !enabled) {
        return false;
    }
    *appearanceStyle = record->appearanceStyle;
    *colorAlpha = record->colorAlpha;
    *enabled = record->enabled;
    return true;
}
