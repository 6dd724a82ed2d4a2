#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumin::testing {

// A fresh device root in a temporary folder, laid out as a package would lay
// it out on a phone, with the built Lumin.dylib installed (and LuminPrefs,
// where the tests are built with it); removed afterwards.
class DeviceRootFixture {
public:
    DeviceRootFixture();
    ~DeviceRootFixture();
    DeviceRootFixture(const DeviceRootFixture&) = delete;
    DeviceRootFixture& operator=(const DeviceRootFixture&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path settingsFile() const;

    // Writes the settings file with the given bytes (removing it for none).
    void writeSettings(std::string_view bytes) const;
    void removeSettings() const;

    // An XML property list whose root dictionary holds the given entries,
    // each already written as "<key>k</key><integer>1</integer>".
    static std::string settingsXml(std::string_view entries);

private:
    std::filesystem::path root_;
};

} // namespace lumin::testing
