#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumin::apps {

// Where preference bundles live on the device, each as NAME.bundle.
inline constexpr const char* preferenceBundleFolder = "/Library/PreferenceBundles";

// What the Settings app needs of a preference bundle to show its page: the
// library to load and the class to make the page's controller of, from the
// bundle's Info.plist.
struct PreferenceBundle {
    std::filesystem::path folder;     // <root>/Library/PreferenceBundles/NAME.bundle
    std::filesystem::path executable; // folder / CFBundleExecutable, a regular file
    std::string principalClass;       // NSPrincipalClass
};

// The bundle, or the problem that keeps it from being loaded: the message
// starts with the path it is about and says what is wrong.
struct PreferenceBundleRead {
    std::optional<PreferenceBundle> bundle;
    std::string problem;
    // With a problem: the bundle's folder is there but brings no library (no
    // Info.plist, none named in it, or the one named is not there), so its
    // pages are descriptions alone.
    bool withoutExecutable = false;
};

// Reads <deviceRoot>/Library/PreferenceBundles/NAME.bundle/Info.plist with
// the limits every property list is read with. A problem: a name that is not
// a plain file name (see isPlainFileName), no bundle folder, no readable
// Info.plist or one whose root is not a dictionary, CFBundleExecutable or
// NSPrincipalClass missing, empty or not a string, an executable name that
// is not a plain file name, or no such executable file in the folder.
PreferenceBundleRead readPreferenceBundle(const std::filesystem::path& deviceRoot,
                                          std::string_view bundleName);

} // namespace lumin::apps
