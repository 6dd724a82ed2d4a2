#pragma once

#include "platform/foundation/PropertyListValue.h"
#include "platform/foundation/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lumin::foundation {

// One preferences domain of a device root: the property list
// /var/mobile/Library/Preferences/DOMAIN.plist, whose root is a dictionary,
// as the phone's `defaults` sees it.
//
// Every change is a read-modify-write under an exclusive lock on the lock
// file beside the settings file (DOMAIN.plist.lock), so two writers at once
// lose neither change; the lock is on a file of its own because the atomic
// write replaces the settings file itself. The write is atomic (a temporary
// file renamed over the old one), so a reader never sees half a file, and
// it leaves no file behind but the settings file.
//
// Every failure names the file and the problem.
class PreferencesDomain {
public:
    // The domain `name` of the device root. Fails when the device root is
    // not a folder, or when the name is not a plain file name (empty, ".",
    // "..", holding "/" or NUL), which would lead out of the folder.
    static lumin::Result<PreferencesDomain> open(const std::filesystem::path& deviceRoot,
                                                 std::string_view name);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path lockFile() const;

    // The whole dictionary; ErrorKind::FileMissing when the domain has no file.
    lumin::Result<plist::Dictionary> read() const;
    // Sets `key` to `value`, keeping every other key; makes the file if it
    // is missing.
    lumin::Result<void> write(const std::string& key, plist::Value value) const;
    // Changes the dictionary as `change` says, under the lock (an empty one
    // when there is no file yet); a change that fails leaves the file as it
    // was.
    lumin::Result<void>
    update(const std::function<lumin::Result<void>(plist::Dictionary&)>& change) const;
    // Removes `key`; ErrorKind::FileMissing when the domain or the key is not
    // there (the file is then left as it was).
    lumin::Result<void> removeKey(std::string_view key) const;
    // Removes the domain's file; ErrorKind::FileMissing when there is none.
    lumin::Result<void> removeAll() const;

private:
    PreferencesDomain(std::string name, std::filesystem::path file);

    std::string name_;
    std::filesystem::path file_;
};

} // namespace lumin::foundation
