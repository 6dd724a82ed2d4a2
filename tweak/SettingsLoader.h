#pragma once

#include "platform/foundation/CFNotificationCenter.h"
#include "tweak/ModuleSettings.h"

namespace lumin::tweak {

// Re-reads the whole settings file into one module's record, then posts the
// layout request so that every registered view lays out again.
void loadModuleSettings(ModuleSettings& record, ModuleSwitch moduleSwitch);

// Registers a module's loader for the reload signal, then runs it once, so
// the record is filled before the module's hooks go in.
void registerAndRunLoader(CFNotificationCallback loader);

} // namespace lumin::tweak
