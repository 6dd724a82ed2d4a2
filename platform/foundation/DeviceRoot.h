#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumin::foundation {

// The folder that plays the phone's file system. Every absolute device path
// the system names ("/var/mobile/Library/Preferences/...") lives under it.
// The host sets it once, on its main thread, before it loads any library;
// a process without one uses paths as they are.
class DeviceRoot {
public:
    static void set(std::filesystem::path root);
    static std::optional<std::filesystem::path> current();

    // Where a device path lives on this machine. The device path is taken as
    // absolute and normalised first, so ".." never leads out of the root.
    static std::filesystem::path map(std::string_view devicePath);
};

} // namespace lumin::foundation
