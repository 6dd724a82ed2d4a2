#include "apps/springboard/SpringBoardHost.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/MessageSend.h"

#include <algorithm>
#include <dlfcn.h>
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
bool filterNamesSpringBoard(const Ref<NSObject>& filterFile) {
    auto filter =
        objc::cast<NSDictionary>(objc::cast<NSDictionary>(filterFile)->objectForKey("Filter"));
    return arrayNames(filter->objectForKey("Bundles"), SpringBoardHost::bundleIdentifier) ||
           arrayNames(filter->objectForKey("Executables"), "SpringBoard");
}

} // namespace

SpringBoardHost::SpringBoardHost(fs::path deviceRoot) : deviceRoot_(std::move(deviceRoot)) {
    foundation::DeviceRoot::set(deviceRoot_);
    dispatch::RunLoop::main();
}

SpringBoardHost::Injection SpringBoardHost::injectLibraries() {
    Injection injection;
    fs::path folder = foundation::DeviceRoot::map(libraryFolder);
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
            std::string(libraryFolder) + "/" + library.stem().string() + ".plist";
        foundation::PropertyListRead filter = foundation::readPropertyListFile(filterPath);
        if (!filter.root) {
            // Without a readable filter the loader injects nothing.
            injection.problems.push_back(name + ": no usable filter: " + filter.problem);
            continue;
        }
        if (!filterNamesSpringBoard(filter.root)) {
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

Ref<BBServer> SpringBoardHost::startBulletinServer(BulletinServerInitialiser initialiser) {
    dispatch_queue_t queue =
        dispatch_queue_create("com.apple.bulletinboard.BBServerQueue", DISPATCH_QUEUE_SERIAL);
    Ref<BBServer> blank = objc::alloc<BBServer>();
    Ref<NSObject> made;
    switch (initialiser) {
    case BulletinServerInitialiser::WithQueue:
        made = blank->initWithQueue(queue);
        break;
    case BulletinServerInitialiser::WithQueueAndCollaborators:
        // The stand-in's server needs none of its collaborators.
        made = blank->initWithQueue(queue, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
        break;
    }
    bulletinServer_ = objc::cast<BBServer>(made);
    if (bulletinServer_) {
        bulletinServer_->setBulletinSink(bulletinSink_);
    }
    return bulletinServer_;
}

void SpringBoardHost::stopBulletinServer() {
    bulletinServer_ = nullptr;
}

void SpringBoardHost::setBulletinSink(BBServer::BulletinSink sink) {
    bulletinSink_ = std::move(sink);
    if (bulletinServer_) {
        bulletinServer_->setBulletinSink(bulletinSink_);
    }
}

} // namespace lumin::apps
