#include "tests/tweak/DeviceRootFixture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace lumin::testing {

namespace fs = std::filesystem;

DeviceRootFixture::DeviceRootFixture() {
    std::string pattern = (fs::temp_directory_path() / "lumin-device-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary device root";
        return;
    }
    root_ = pattern;
    fs::path libraries = root_ / "Library/MobileSubstrate/DynamicLibraries";
    fs::create_directories(libraries);
    fs::create_directories(root_ / "var/mobile/Library/Preferences");
    fs::create_directory_symlink("var/mobile", root_ / "User");
    fs::copy_file(LUMIN_DYLIB, libraries / "Lumin.dylib");
    fs::copy_file(LUMIN_FILTER, libraries / "Lumin.plist");
#ifdef LUMIN_PREFS_EXECUTABLE
    // LuminPrefs as its package lays it out: the bundle and its entry.
    fs::path bundle = root_ / "Library/PreferenceBundles/LuminPrefs.bundle";
    fs::path entries = root_ / "Library/PreferenceLoader/Preferences";
    fs::create_directories(bundle);
    fs::create_directories(entries);
    fs::copy_file(LUMIN_PREFS_EXECUTABLE, bundle / "LuminPrefs");
    for (const auto& resource : fs::directory_iterator(LUMIN_PREFS_RESOURCES)) {
        fs::copy_file(resource.path(), bundle / resource.path().filename());
    }
    fs::copy_file(LUMIN_PREFS_ENTRY, entries / "LuminPrefs.plist");
#endif
}

DeviceRootFixture::~DeviceRootFixture() {
    std::error_code ignored;
    if (!root_.empty()) {
        fs::remove_all(root_, ignored);
    }
}

fs::path DeviceRootFixture::settingsFile() const {
    return root_ / "var/mobile/Library/Preferences/diva.norvale.luminprefs.plist";
}

void DeviceRootFixture::writeSettings(std::string_view bytes) const {
    // Written beside and renamed, as the pane does, so a reader never sees half a file.
    fs::path temporary = settingsFile().string() + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::rename(temporary, settingsFile());
}

void DeviceRootFixture::removeSettings() const {
    std::error_code ignored;
    fs::remove(settingsFile(), ignored);
}

std::string DeviceRootFixture::settingsXml(std::string_view entries) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<plist version=\"1.0\"><dict>") +
           std::string(entries) + "</dict></plist>\n";
}

} // namespace lumin::testing
