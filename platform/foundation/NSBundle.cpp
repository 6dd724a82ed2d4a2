#include "platform/foundation/NSBundle.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/MessageSend.h"

#include <cstdio>
#include <dlfcn.h>
#include <link.h>
#include <system_error>
#include <unordered_map>

LUMIN_IMPLEMENT_CLASS(NSBundle, BundleWithPath, MainBundle, BundleForClass, BundlePath,
                      BundleIdentifier, InfoDictionary, ObjectForInfoDictionaryKey,
                      PathForResourceOfType, ExecutablePath, Load, IsLoaded, PrincipalClass)

namespace {

namespace fs = std::filesystem;
using lumin::foundation::DeviceRoot;

void say(const std::string& message) {
    std::fprintf(stderr, "NSBundle: %s\n", message.c_str());
    std::fflush(stderr);
}

// A name of a file directly in a folder: nothing that climbs out or down.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The device path as given, made absolute and normalised, without a trailing
// "/", so that every spelling of a folder reads the same.
std::string normalDevicePath(std::string_view path) {
    std::string normal = (fs::path("/") / path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

// Where the loaded object that holds `code` sits among the process's loaded
// objects; none if no loaded object holds it.
const void* imageHolding(const void* code) {
    Dl_info info;
    link_map* image = nullptr;
    if (!dladdr1(code, &info, reinterpret_cast<void**>(&image), RTLD_DL_LINKMAP)) {
        return nullptr;
    }
    return image;
}

const void* imageOf(void* handle) {
    link_map* image = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &image) != 0) {
        return nullptr;
    }
    return image;
}

} // namespace

namespace lumin::foundation {

// Every bundle of the process, by the canonical path of its folder, so two
// spellings of one folder (through "/User" or "/var/mobile", say) give one
// bundle and its executable is never loaded twice. Bundles are never
// destroyed (see the header), so the table holds them as long as it lives.
class BundleTable {
public:
    // Never destroyed: the bundles live as long as the process, and their
    // libraries' code may still run while static objects are torn down.
    static BundleTable& shared() {
        static BundleTable* const table = new BundleTable;
        return *table;
    }

    std::mutex mutex;
    std::unordered_map<std::string, Ref<NSBundle>> byFolder;
    Ref<NSBundle> main;

private:
    // The main bundle is made with the table, so no bundle of its folder can
    // be made before it.
    BundleTable() {
        std::error_code error;
        fs::path executable = fs::canonical("/proc/self/exe", error);
        if (error) {
            executable = fs::current_path(error) / "unknown";
        }
        main = objc::make<NSBundle>();
        main->isMain_ = true;
        main->folder_ = executable.parent_path();
        main->mainExecutable_ = executable;
        // The host program was loaded before anything ran; its handle is
        // never closed.
        if (void* self = dlopen(nullptr, RTLD_NOW)) {
            const void* image = imageOf(self);
            main->loadedImage_.store(image ? image : self);
        }
        objc::makeImmortal(main.get());
        byFolder.emplace(main->folder_.string(), main);
    }
};

} // namespace lumin::foundation

using lumin::foundation::BundleTable;

Ref<NSBundle> NSBundle::bundleWithPath(Borrowed<NSString> path) {
    return BundleWithPath::send(staticClass(), path.get());
}
Ref<NSBundle> NSBundle::mainBundle() {
    return MainBundle::send(staticClass());
}
Ref<NSBundle> NSBundle::bundleForClass(Class cls) {
    return BundleForClass::send(staticClass(), cls);
}
Ref<NSString> NSBundle::bundlePath() const {
    return BundlePath::send(this);
}
Ref<NSString> NSBundle::bundleIdentifier() const {
    return BundleIdentifier::send(this);
}
Ref<NSDictionary> NSBundle::infoDictionary() const {
    return InfoDictionary::send(this);
}
Ref<NSObject> NSBundle::objectForInfoDictionaryKey(Borrowed<NSString> key) const {
    return ObjectForInfoDictionaryKey::send(this, key.get());
}
Ref<NSObject> NSBundle::objectForInfoDictionaryKey(std::string_view key) const {
    return objectForInfoDictionaryKey(NSString::from(key));
}
Ref<NSString> NSBundle::pathForResourceOfType(Borrowed<NSString> name,
                                              Borrowed<NSString> type) const {
    return PathForResourceOfType::send(this, name.get(), type.get());
}
Ref<NSString> NSBundle::pathForResourceOfType(std::string_view name, std::string_view type) const {
    return pathForResourceOfType(NSString::from(name), NSString::from(type));
}
Ref<NSString> NSBundle::executablePath() const {
    return ExecutablePath::send(this);
}
bool NSBundle::load() {
    return Load::send(this);
}
bool NSBundle::isLoaded() const {
    return IsLoaded::send(this);
}
Class NSBundle::principalClass() {
    return PrincipalClass::send(this);
}

Ref<NSBundle> NSBundle::bundleWithPathImpl(NSString* path) {
    if (!path || path->utf8().empty()) {
        return nullptr;
    }
    std::string devicePath = normalDevicePath(path->utf8());
    fs::path folder = DeviceRoot::map(devicePath);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return nullptr;
    }
    fs::path canonical = fs::canonical(folder, error);
    if (error) {
        return nullptr;
    }
    BundleTable& table = BundleTable::shared();
    std::lock_guard lock(table.mutex);
    auto found = table.byFolder.find(canonical.string());
    if (found != table.byFolder.end()) {
        return found->second;
    }
    auto bundle = objc::make<NSBundle>();
    bundle->devicePath_ = std::move(devicePath);
    bundle->folder_ = std::move(folder);
    objc::makeImmortal(bundle.get());
    table.byFolder.emplace(canonical.string(), bundle);
    return bundle;
}

Ref<NSBundle> NSBundle::mainBundleImpl() {
    BundleTable& table = BundleTable::shared();
    std::lock_guard lock(table.mutex);
    return table.main;
}

// A class belongs to the loaded object that holds its code. The instance
// factory is the one piece of code every class of a C++ type has that no
// hook can replace (method tables can be hooked from any library), and it is
// instantiated in the source file that defines the class. The loaded object
// holding it is compared with each bundle's loaded executable by its link map,
// the loader's own record of it, so no file names or paths are compared.
Ref<NSBundle> NSBundle::bundleForClassImpl(Class, Class cls) {
    if (class_isMetaClass(cls)) {
        cls = objc_getClass(class_getName(cls));
    }
    BundleTable& table = BundleTable::shared();
    // Read without the table's lock: the factory is set when the class is
    // made and never changes.
    const void* image =
        cls && cls->factory ? imageHolding(reinterpret_cast<const void*>(cls->factory)) : nullptr;
    std::lock_guard lock(table.mutex);
    if (image) {
        for (const auto& [folder, bundle] : table.byFolder) {
            if (bundle->loadedImage_.load() == image) {
                return bundle;
            }
        }
    }
    return table.main;
}

Ref<NSString> NSBundle::bundlePathImpl() const {
    return NSString::from(devicePathOf(""));
}

Ref<NSString> NSBundle::bundleIdentifierImpl() const {
    return objc::cast<NSString>(objectForInfoDictionaryKey("CFBundleIdentifier"));
}

Ref<NSDictionary> NSBundle::infoDictionaryImpl() const {
    std::lock_guard lock(infoMutex_);
    if (infoRead_) {
        return info_;
    }
    infoRead_ = true;
    lumin::Result<lumin::plist::Dictionary> read =
        lumin::plist::readDictionaryFile(folder_ / "Info.plist");
    if (read) {
        info_ = objc::cast<NSDictionary>(lumin::foundation::objectFromPropertyList(
            lumin::plist::Value(std::move(read.value()))));
    } else if (read.error().kind != lumin::ErrorKind::FileMissing) {
        // A bundle without Info.plist is merely bare; a damaged one is a fault
        // of whoever installed it.
        say(read.error().message + "; the bundle's info dictionary is left empty");
    }
    if (!info_) {
        info_ = NSDictionary::from({});
    }
    return info_;
}

Ref<NSObject> NSBundle::objectForInfoDictionaryKeyImpl(NSString* key) const {
    return infoDictionary()->objectForKey(key);
}

std::string NSBundle::infoString(std::string_view key) const {
    return objc::cast<NSString>(objectForInfoDictionaryKey(key))->utf8();
}

std::string NSBundle::devicePathOf(std::string_view fileName) const {
    if (!isMain_) {
        if (fileName.empty()) {
            return devicePath_;
        }
        return devicePath_ + (devicePath_ == "/" ? "" : "/") + std::string(fileName);
    }
    // The host program may run from anywhere: its folder has a device path
    // only when it lies under the device root.
    fs::path file = fileName.empty() ? folder_ : folder_ / fileName;
    if (auto root = DeviceRoot::current()) {
        std::error_code error;
        fs::path canonicalRoot = fs::weakly_canonical(*root, error);
        fs::path inside = file.lexically_relative(error ? *root : canonicalRoot);
        if (!inside.empty() && *inside.begin() != "..") {
            return normalDevicePath(inside.string());
        }
    }
    return file.string();
}

Ref<NSString> NSBundle::pathForResourceImpl(NSString* name, NSString* type) const {
    if (!name || !isPlainFileName(name->utf8())) {
        return nullptr;
    }
    std::string fileName = name->utf8();
    if (type && !type->utf8().empty()) {
        fileName += "." + type->utf8();
        if (!isPlainFileName(fileName)) {
            return nullptr;
        }
    }
    std::error_code error;
    if (!fs::is_regular_file(folder_ / fileName, error)) {
        return nullptr;
    }
    return NSString::from(devicePathOf(fileName));
}

Ref<NSString> NSBundle::executablePathImpl() const {
    std::error_code error;
    if (isMain_) {
        return NSString::from(devicePathOf(mainExecutable_.filename().string()));
    }
    std::string name = infoString("CFBundleExecutable");
    if (!isPlainFileName(name) || !fs::is_regular_file(folder_ / name, error)) {
        return nullptr;
    }
    return NSString::from(devicePathOf(name));
}

bool NSBundle::loadImpl() {
    if (loadedImage_.load()) {
        return true;
    }
    const fs::path info = folder_ / "Info.plist";
    std::string name = infoString("CFBundleExecutable");
    if (name.empty()) {
        say(info.string() + ": names no executable (CFBundleExecutable), so there is nothing to "
                            "load");
        return false;
    }
    if (!isPlainFileName(name)) {
        say(info.string() + ": CFBundleExecutable \"" + name +
            "\" is not the name of a file in the bundle's folder");
        return false;
    }
    const fs::path executable = folder_ / name;
    // No lock is held: the library's initialisers may well ask for bundles.
    // Two threads loading at once get the same handle from the loader.
    // Global, so the library's exported symbols are found by name; the
    // handle is never closed, as the classes the library defined stay.
    void* handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* given = dlerror();
        std::string_view why = given ? given : "no reason given";
        // The loader's reason mostly starts with the file, named already.
        const std::string prefix = executable.string() + ": ";
        if (why.starts_with(prefix)) {
            why.remove_prefix(prefix.size());
        }
        say(prefix + "the bundle's executable does not load: " + std::string(why));
        return false;
    }
    const void* image = imageOf(handle);
    // The loader's handle is its link map; either names the library.
    loadedImage_.store(image ? image : handle);
    return true;
}

bool NSBundle::isLoadedImpl() const {
    return loadedImage_.load() != nullptr;
}

Class NSBundle::principalClassImpl() {
    std::string name = infoString("NSPrincipalClass");
    if (name.empty() || !load()) {
        return nullptr;
    }
    return objc_getClass(name.c_str());
}
