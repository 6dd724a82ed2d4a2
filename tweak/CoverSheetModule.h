#pragma once

#include "tweak/ModuleSettings.h"

namespace lumin::tweak {

// Start-up step 5: the module's settings loader, registered for the reload
// signal and run once.
void startCoverSheetSettings();

// Start-up step 6: the hooks on the cover sheet's media item.
void installCoverSheetHooks();

// The module's record as last loaded (main thread only).
const ModuleSettings& coverSheetSettings();

} // namespace lumin::tweak
