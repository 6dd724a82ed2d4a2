#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

class NSDictionary;
class NSString;
namespace lumin::foundation {
class BundleTable;
}

// A folder on the device with an Info.plist, an executable and resources, as
// a settings pane is installed (NAME.bundle/Info.plist, NAME.bundle/LuminPrefs,
// NAME.bundle/Root.plist, ...). Paths in and out are device paths, mapped
// under the device root like every other file the system names.
//
// There is one bundle object per folder for the life of the process: asking
// again for the same folder (under any spelling, through symbolic links too)
// answers the same object, and a bundle's executable, once loaded, is never
// unloaded, since the classes it defined stay registered with the runtime.
// Every message is safe from any thread.
class NSBundle : public NSObject {
    LUMIN_OBJECT(NSBundle, NSObject)
public:
    // The bundle of the folder at the device path; none when there is no
    // such folder.
    static Ref<NSBundle> bundleWithPath(Borrowed<NSString> path);
    // The host program's own bundle: the folder of its executable, already
    // loaded. Its path is a device path when the executable lies under the
    // device root, else the folder's path on this machine.
    static Ref<NSBundle> mainBundle();
    // The bundle whose loaded executable defines the class; the main bundle
    // for a class of the host (or of a library the host linked), and for one
    // made at run time (objc_allocateClassPair), which no executable defines.
    static Ref<NSBundle> bundleForClass(Class cls);

    Ref<NSString> bundlePath() const;
    // CFBundleIdentifier of Info.plist, if it is a string.
    Ref<NSString> bundleIdentifier() const;
    // Info.plist as read once, through the guards of every untrusted file;
    // empty when it is missing, does not read or is not a dictionary (the
    // last two said once on standard error, with the file).
    Ref<NSDictionary> infoDictionary() const;
    Ref<NSObject> objectForInfoDictionaryKey(Borrowed<NSString> key) const;
    Ref<NSObject> objectForInfoDictionaryKey(std::string_view key) const;
    // The device path of the file NAME.TYPE directly in the bundle's folder
    // (NAME alone for no or an empty type), if it is a file; none for a name
    // or type that would leave the folder (a "/", or "." or "..").
    Ref<NSString> pathForResourceOfType(Borrowed<NSString> name, Borrowed<NSString> type) const;
    Ref<NSString> pathForResourceOfType(std::string_view name, std::string_view type) const;
    // The device path of the file CFBundleExecutable names, if it exists.
    Ref<NSString> executablePath() const;

    // Loads the executable (with its symbols global, so what it exports is
    // found by name, as the substrate loader does); answers whether it is
    // loaded. Loading a loaded bundle does nothing. A failure is said on
    // standard error with the file and why.
    bool load();
    bool isLoaded() const;
    // The class NSPrincipalClass names, after loading the executable; none
    // if Info.plist names no class, the executable does not load or it
    // defines no such class.
    Class principalClass();

private:
    std::string devicePath_;       // as first asked for; not used by the main bundle
    std::filesystem::path folder_; // on this machine
    bool isMain_ = false;
    std::filesystem::path mainExecutable_; // the host program, for the main bundle

    mutable std::mutex infoMutex_;
    mutable bool infoRead_ = false;
    mutable Ref<NSDictionary> info_;
    // The loaded executable's entry among the process's loaded objects (its
    // link map); what bundleForClass compares with. None until loaded.
    std::atomic<const void*> loadedImage_{nullptr};

    friend class lumin::foundation::BundleTable;
    std::string infoString(std::string_view key) const;
    std::string devicePathOf(std::string_view fileName) const;

    static Ref<NSBundle> bundleWithPathImpl(NSString* path);
    static Ref<NSBundle> mainBundleImpl();
    static Ref<NSBundle> bundleForClassImpl(Class receiver, Class cls);
    Ref<NSString> bundlePathImpl() const;
    Ref<NSString> bundleIdentifierImpl() const;
    Ref<NSDictionary> infoDictionaryImpl() const;
    Ref<NSObject> objectForInfoDictionaryKeyImpl(NSString* key) const;
    Ref<NSString> pathForResourceImpl(NSString* name, NSString* type) const;
    Ref<NSString> executablePathImpl() const;
    bool loadImpl();
    bool isLoadedImpl() const;
    Class principalClassImpl();

public:
    // Its messages and named fields.
    using BundleWithPath = objc::ClassMessage<"bundleWithPath:", &NSBundle::bundleWithPathImpl>;
    using MainBundle = objc::ClassMessage<"mainBundle", &NSBundle::mainBundleImpl>;
    using BundleForClass = objc::ClassMessage<"bundleForClass:", &NSBundle::bundleForClassImpl>;
    using BundlePath = objc::Message<"bundlePath", &NSBundle::bundlePathImpl>;
    using BundleIdentifier = objc::Message<"bundleIdentifier", &NSBundle::bundleIdentifierImpl>;
    using InfoDictionary = objc::Message<"infoDictionary", &NSBundle::infoDictionaryImpl>;
    using ObjectForInfoDictionaryKey =
        objc::Message<"objectForInfoDictionaryKey:", &NSBundle::objectForInfoDictionaryKeyImpl>;
    using PathForResourceOfType =
        objc::Message<"pathForResource:ofType:", &NSBundle::pathForResourceImpl>;
    using ExecutablePath = objc::Message<"executablePath", &NSBundle::executablePathImpl>;
    using Load = objc::Message<"load", &NSBundle::loadImpl>;
    using IsLoaded = objc::Message<"isLoaded", &NSBundle::isLoadedImpl>;
    using PrincipalClass = objc::Message<"principalClass", &NSBundle::principalClassImpl>;
};
