// A read-only look at the preview-bulletin modules for the SpringBoard
// stand-in's diagnostics and for tests. It changes nothing.

#include "tweak/DivaNotificationModule.h"
#include "tweak/FakeNotificationModule.h"

#include <cstring>

// The address of the bulletin server that a module ("fakeNotification" or
// "divaNotification") holds now, for comparison only; null for none or an
// unknown module.
extern "C" [[gnu::visibility("default")]] const void* LuminHeldBulletinServer(const char* module) {
    using namespace lumin::tweak;
    if (module && std::strcmp(module, "fakeNotification") == 0) {
        return fakeNotificationModule().heldServer().get();
    }
    if (module && std::strcmp(module, "divaNotification") == 0) {
        return divaNotificationModule().heldServer().get();
    }
    return nullptr;
}
