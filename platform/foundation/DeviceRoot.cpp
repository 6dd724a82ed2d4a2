/*
 * Holds one process-wide device root behind a mutex and maps device paths under it. Without a
 * root, map returns the device path unchanged.
 */
#include "platform/foundation/DeviceRoot.h"

#include <mutex>

namespace lumin::foundation {
namespace {

struct RootSetting {
    std::mutex mutex;
    std::optional<std::filesystem::path> root;
};

RootSetting& setting() {
    // A function-local static is built once, on first use, even when several threads call at the
    // same time.
    static RootSetting instance;
    return instance;
}

} // namespace

void DeviceRoot::set(std::filesystem::path root) {
    std::lock_guard lock(setting().mutex);
    setting().root = std::filesystem::absolute(root).lexically_normal();
}

std::optional<std::filesystem::path> DeviceRoot::current() {
    std::lock_guard lock(setting().mutex);
    return setting().root;
}

std::filesystem::path DeviceRoot::map(std::string_view devicePath) {
    auto root = current();
    if (!root) {
        return std::filesystem::path(devicePath);
    }
    // Normalising "/" + path keeps every ".." inside the device's own root.
    std::filesystem::path normal = (std::filesystem::path("/") / devicePath).lexically_normal();
    // For root /r and "a/../../etc", normalising gives "/etc", whose relative part "etc" yields
    // /r/etc.
    return *root / normal.relative_path();
}

} // namespace lumin::foundation
