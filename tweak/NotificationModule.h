#pragma once

#include "tweak/ModuleSettings.h"

namespace lumin::tweak {

// Start-up step 3: the module's settings loader, registered for the reload
// signal and run once.
void startNotificationSettings();

// Start-up step 4: the hooks on SpringBoard's notification platter, its
// action buttons and its list.
void installNotificationHooks();

// The module's record as last loaded (main thread only).
const ModuleSettings& notificationSettings();

} // namespace lumin::tweak
