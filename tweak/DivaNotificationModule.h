#pragma once

#include "tweak/PreviewBulletinModule.h"

namespace lumin::tweak {

// Start-up step 8: the hooks on SpringBoard's bulletin server through which
// the module of `divaNotification` holds the server. Installed after step 7,
// so they wrap that module's hooks.
void startDivaNotificationHooks();

// The module's own state (for diagnostics).
PreviewBulletinModule& divaNotificationModule();

} // namespace lumin::tweak

// Publishes a preview bulletin with this title and message (UTF-8) for the
// Settings app, with no default action. Any thread but the bulletin server's;
// returns once the bulletin has been published or dropped.
extern "C" [[gnu::visibility("default")]] void divaNotification(const char* title,
                                                                const char* message) noexcept;
