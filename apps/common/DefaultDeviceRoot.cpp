#include "apps/common/DefaultDeviceRoot.h"

#include <cstdlib>
#include <system_error>

namespace lumin::apps {

std::filesystem::path defaultDeviceRoot() {
    if (const char* fromEnvironment = std::getenv("LUMIN_DEVICE_ROOT");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "device";
    }
    return executable.parent_path().parent_path() / "device";
}

} // namespace lumin::apps
