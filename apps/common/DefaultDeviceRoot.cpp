#include "apps/common/DefaultDeviceRoot.h"

#include <system_error>

namespace lumin::apps {

std::filesystem::path defaultDeviceRoot() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "device";
    }
    return executable.parent_path().parent_path() / "device";
}

} // namespace lumin::apps
