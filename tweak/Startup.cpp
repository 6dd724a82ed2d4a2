// Lumin has no entry point of its own: its module initialisers run, in this
// fixed order, when the substrate loader loads it into SpringBoard. Each
// colouring module's settings are loaded, and its loader registered, before
// its hooks go in, so no colouring pass ever reads a record never loaded.
// The two preview-bulletin modules come last and only hook the bulletin
// server; the second's hooks wrap the first's.

#include "tweak/CoverSheetModule.h"
#include "tweak/DivaNotificationModule.h"
#include "tweak/FakeNotificationModule.h"
#include "tweak/NotificationModule.h"
#include "tweak/WidgetModule.h"

namespace lumin::tweak {
namespace {

void start() {
    startWidgetSettings();       // 1
    installWidgetHooks();        // 2
    startNotificationSettings(); // 3
    installNotificationHooks();  // 4
    startCoverSheetSettings();   // 5
    installCoverSheetHooks();    // 6

    startFakeNotificationHooks(); // 7
    startDivaNotificationHooks(); // 8
}

// The one load-time initialiser of the library.
[[maybe_unused]] const bool started = (start(), true);

} // namespace
} // namespace lumin::tweak
