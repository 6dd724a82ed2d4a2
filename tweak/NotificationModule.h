#pragma once

#include "tweak/ModuleSettings.h"

namespace lumin::tweak {

// Start-up step 3: the module's settings loader, registered for the reload
// signal and run once.
void startNotificationSettings();

// The module's record as last loaded (main thread only).
const ModuleSettings& notificationSettings();

} // namespace lumin::tweak
