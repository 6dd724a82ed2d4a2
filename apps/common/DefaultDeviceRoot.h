#pragma once

#include <filesystem>

namespace lumin::apps {

// The device root the build lays out beside the tools: "device" in the build
// folder, found from the running executable.
std::filesystem::path defaultDeviceRoot();

} // namespace lumin::apps
