#pragma once

#include <filesystem>

namespace lumin::apps {

// The device root when none is named: $LUMIN_DEVICE_ROOT if it is set and not
// empty, else the one the build lays out beside the tools ("device" in the
// build folder, found from the running executable).
std::filesystem::path defaultDeviceRoot();

} // namespace lumin::apps
