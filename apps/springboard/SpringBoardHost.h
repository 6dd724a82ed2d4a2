#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumin::apps {

// The SpringBoard stand-in: a process with a device root and a main run
// loop, into which the substrate loader's libraries are injected.
class SpringBoardHost {
public:
    // SpringBoard's bundle identifier, which a library's filter names.
    static constexpr const char* bundleIdentifier = "com.apple.springboard";
    static constexpr const char* libraryFolder = "/Library/MobileSubstrate/DynamicLibraries";

    struct Injection {
        std::vector<std::string> loaded;   // library names, in load order
        std::vector<std::string> skipped;  // libraries whose filter names another process
        std::vector<std::string> problems; // one line per failure, naming the file
    };

    // Binds the process to the device root and makes the calling thread the
    // main thread. One host per process.
    explicit SpringBoardHost(std::filesystem::path deviceRoot);

    // Loads, in name order as the substrate loader does, every library of
    // the device's DynamicLibraries folder whose filter names SpringBoard.
    // A library is loaded once and never unloaded.
    Injection injectLibraries();

    const std::filesystem::path& deviceRoot() const { return deviceRoot_; }

private:
    std::filesystem::path deviceRoot_;
};

} // namespace lumin::apps
