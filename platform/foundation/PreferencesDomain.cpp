/*
 * Gives one settings file under a device root its reads and changes. open checks the root and the
 * name and fixes the file's path. Each change (write, update, removeKey, removeAll) first takes
 * the exclusive lock named by lockFile and holds it in a local for the rest of the call. write is
 * update with a one-key change. update and removeKey read the dictionary, change it in memory and
 * write it back atomically, so a failure before that last step leaves the file as it was.
 */
#include "platform/foundation/PreferencesDomain.h"

#include "platform/foundation/ExclusiveFileLock.h"
#include "platform/foundation/PropertyList.h"

#include <system_error>
#include <utility>

namespace lumin::foundation {
namespace {

namespace fs = std::filesystem;

// Relative, so that `deviceRoot / preferencesFolder` appends it under the root instead of
// replacing the root.
constexpr std::string_view preferencesFolder = "var/mobile/Library/Preferences";

bool isPlainFileName(std::string_view name) {
    // The set is built with an explicit length of 2 so that it holds NUL too; a plain "/\0"
    // literal would stop at the NUL and test for "/" alone.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The dictionary now in the file, or an empty one when there is no file yet.
lumin::Result<plist::Dictionary> readForChange(const fs::path& file) {
    lumin::Result<plist::Dictionary> current = plist::readDictionaryFile(file);
    // Only a missing file becomes an empty dictionary; a file that is unreadable, invalid or has
    // another root fails, so update never writes over it.
    if (!current && current.error().kind == lumin::ErrorKind::FileMissing) {
        return plist::Dictionary{};
    }
    return current;
}

} // namespace

lumin::Result<PreferencesDomain> PreferencesDomain::open(const fs::path& deviceRoot,
                                                         std::string_view name) {
    std::error_code error;
    // The error_code form does not throw: a root that cannot be examined counts as not a folder.
    if (!fs::is_directory(deviceRoot, error)) {
        return lumin::Error{lumin::ErrorKind::FileMissing,
                            deviceRoot.string() + ": the device root does not exist or is not "
                                                  "a folder"};
    }
    if (!isPlainFileName(name)) {
        return lumin::Error{lumin::ErrorKind::Invalid, "\"" + std::string(name) +
                                                           "\" is not a domain name (a file name "
                                                           "without \"/\")"};
    }
    // For name "x" this is deviceRoot/var/mobile/Library/Preferences/x.plist.
    fs::path file = deviceRoot / preferencesFolder / (std::string(name) + ".plist");
    return PreferencesDomain(std::string(name), std::move(file));
}

PreferencesDomain::PreferencesDomain(std::string name, fs::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

fs::path PreferencesDomain::lockFile() const {
    return file_.string() + ".lock";
}

lumin::Result<plist::Dictionary> PreferencesDomain::read() const {
    return plist::readDictionaryFile(file_);
}

lumin::Result<void> PreferencesDomain::write(const std::string& key, plist::Value value) const {
    // update runs the change before it returns, so capturing `key` and `value` by reference is
    // enough; insert_or_assign replaces an existing key's value.
    return update([&](plist::Dictionary& settings) -> lumin::Result<void> {
        settings.insert_or_assign(key, std::move(value));
        return {};
    });
}

lumin::Result<void> PreferencesDomain::update(
    const std::function<lumin::Result<void>(plist::Dictionary&)>& change) const {
    lumin::Result<ExclusiveFileLock> lock = ExclusiveFileLock::acquire(lockFile());
    if (!lock) {
        return lock.error();
    }
    lumin::Result<plist::Dictionary> settings = readForChange(file_);
    if (!settings) {
        return settings.error();
    }
    // A failed change returns before the write, and whatever it did to the dictionary in memory is
    // dropped.
    if (lumin::Result<void> changed = change(settings.value()); !changed) {
        return changed;
    }
    return plist::writeFileAtomically(file_, plist::Value(std::move(settings).value()));
}

lumin::Result<void> PreferencesDomain::removeKey(std::string_view key) const {
    lumin::Result<ExclusiveFileLock> lock = ExclusiveFileLock::acquire(lockFile());
    if (!lock) {
        return lock.error();
    }
    // Unlike update, no empty dictionary stands in here: a missing file is FileMissing, as a
    // missing key is.
    lumin::Result<plist::Dictionary> settings = plist::readDictionaryFile(file_);
    if (!settings) {
        return settings.error();
    }
    auto found = settings.value().find(key);
    if (found == settings.value().end()) {
        return lumin::Error{lumin::ErrorKind::FileMissing,
                            file_.string() + ": no key \"" + std::string(key) + "\""};
    }
    settings.value().erase(found);
    return plist::writeFileAtomically(file_, plist::Value(std::move(settings).value()));
}

lumin::Result<void> PreferencesDomain::removeAll() const {
    lumin::Result<ExclusiveFileLock> lock = ExclusiveFileLock::acquire(lockFile());
    if (!lock) {
        return lock.error();
    }
    std::error_code error;
    // remove returns false with no error when the file is absent, which is the FileMissing case
    // below; the lock file itself stays.
    if (fs::remove(file_, error)) {
        return {};
    }
    if (error) {
        return lumin::Error{lumin::ErrorKind::WriteFailed,
                            "cannot remove " + file_.string() + ": " + error.message()};
    }
    return lumin::Error{lumin::ErrorKind::FileMissing, file_.string() + ": the domain has no file"};
}

} // namespace lumin::foundation
