#pragma once

#include "tweak/ModuleSettings.h"

namespace lumin::tweak {

// Start-up step 1: the module's settings loader, registered for the reload
// signal and run once.
void startWidgetSettings();

// Start-up step 2: the hooks on SpringBoard's widget platter.
void installWidgetHooks();

// The module's record as last loaded (main thread only).
const ModuleSettings& widgetSettings();

} // namespace lumin::tweak
