#include "apps/common/LibraryLoader.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/MessageSend.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace lumin::apps {
namespace {

namespace fs = std::filesystem;

bool arrayNames(const Ref<NSObject>& list, std::string_view wanted) {
    auto array = objc::cast<NSArray>(list);
    return std::any_of(
        array->objects().begin(), array->objects().end(),
        [&](const Ref<NSObject>& item) { return objc::cast<NSString>(item)->utf8() == wanted; });
}

// A filter names its processes by bundle identifier or executable name.
bool filterNames(const Ref<NSObject>& filterFile, std::string_view bundleIdentifier,
                 std::string_view executableName) {
    auto filter =
        objc::cast<NSDictionary>(objc::cast<NSDictionary>(filterFile)->objectForKey("Filter"));
    return arrayNames(filter->objectForKey("Bundles"), bundleIdentifier) ||
           arrayNames(filter->objectForKey("Executables"), executableName);
}

} // namespace

Injection injectLibraries(std::string_view bundleIdentifier, std::string_view executableName) {
    Injection injection;
    fs::path folder = foundation::DeviceRoot::map(substrateLibraryFolder);
    std::error_code error;
    std::vector<fs::path> libraries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".dylib") {
            libraries.push_back(it->path());
        }
    }
    if (error) {
        injection.problems.push_back(folder.string() + ": " + error.message());
        return injection;
    }
    std::sort(libraries.begin(), libraries.end());

    for (const fs::path& library : libraries) {
        std::string name = library.filename().string();
        std::string filterPath =
            std::string(substrateLibraryFolder) + "/" + library.stem().string() + ".plist";
        lumin::Result<Ref<NSObject>> filter = foundation::readPropertyListFile(filterPath);
        if (!filter) {
            // Without a readable filter the loader injects nothing.
            injection.problems.push_back(name + ": no usable filter: " + filter.error().message);
            continue;
        }
        if (!filterNames(filter.value(), bundleIdentifier, executableName)) {
            injection.skipped.push_back(name);
            continue;
        }
        // Global, so that a library's exported symbols are found by name.
        if (!dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            const char* why = dlerror();
            injection.problems.push_back(library.string() + ": " + (why ? why : "does not load"));
            continue;
        }
        injection.loaded.push_back(name);
    }
    return injection;
}

} // namespace lumin::apps
