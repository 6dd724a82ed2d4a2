#pragma once

#include "tweak/PreviewBulletinModule.h"

namespace lumin::tweak {

// Start-up step 7: the hooks on SpringBoard's bulletin server through which
// the module of `fakeNotification` holds the server.
void startFakeNotificationHooks();

// The module's own state (for diagnostics).
PreviewBulletinModule& fakeNotificationModule();

} // namespace lumin::tweak

// Publishes a preview bulletin with this title and message (UTF-8) for one of
// six apps chosen at random, opening that app. Any thread but the bulletin
// server's; returns once the bulletin has been published or dropped.
extern "C" [[gnu::visibility("default")]] void fakeNotification(const char* title,
                                                                const char* message) noexcept;
