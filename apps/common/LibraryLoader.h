#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumin::apps {

// What injecting the substrate loader's libraries into a process did.
struct Injection {
    std::vector<std::string> loaded;   // library names, in load order
    std::vector<std::string> skipped;  // libraries whose filter names another process
    std::vector<std::string> problems; // one line per failure, naming the file
};

// Where the substrate loader finds its libraries on the device.
inline constexpr const char* substrateLibraryFolder = "/Library/MobileSubstrate/DynamicLibraries";

// Loads, in name order as the substrate loader does, every library (NAME.dylib)
// of the device's substrate folder whose filter (NAME.plist beside it) names
// the process, by its bundle identifier or its executable name. A library is
// loaded once, with its symbols global, and never unloaded. The device root
// must be set.
Injection injectLibraries(std::string_view bundleIdentifier, std::string_view executableName);

} // namespace lumin::apps
