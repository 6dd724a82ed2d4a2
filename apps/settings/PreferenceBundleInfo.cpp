/*
 * Checks one named preference bundle under a device root in a fixed order: the name, the folder,
 * Info.plist, CFBundleExecutable, NSPrincipalClass, then the executable file, stopping at the
 * first problem. Each failure is a PreferenceBundleRead with no bundle and a message that starts
 * with the path it is about. Where it can tell, it also sets withoutExecutable, so a caller can
 * tell a folder of descriptions alone from a broken bundle. requiredName holds the shared check
 * for the two name keys.
 */
#include "apps/settings/PreferenceBundleInfo.h"

#include "apps/settings/PreferenceLoaderEntries.h"
#include "apps/settings/PropertyListWords.h"
#include "platform/foundation/PropertyList.h"

#include <system_error>

namespace lumin::apps {
namespace fs = std::filesystem;

namespace {

// A failed read: no bundle and the message; withoutExecutable stays false unless the caller sets
// it afterwards.
PreferenceBundleRead problem(std::string text) {
    return PreferenceBundleRead{std::nullopt, std::move(text)};
}

// A key of Info.plist that must hold a name; sets `problem` when it does not.
std::optional<std::string> requiredName(const plist::Dictionary& info, const fs::path& file,
                                        std::string_view key, std::string_view what,
                                        std::string& problem) {
    const auto found = info.find(key);
    const std::string named = file.string() + ": " + std::string(key);
    // Checked in order (absent, not a string, empty), and the first case met alone sets problem.
    if (found == info.end()) {
        problem = file.string() + ": has no " + std::string(key) + " (" + std::string(what) + ")";
        return std::nullopt;
    }
    if (!found->second.isString()) {
        problem = named + " is " + aKind(found->second.kind()) + ", not a string (" +
                  std::string(what) + ")";
        return std::nullopt;
    }
    if (found->second.asString().empty()) {
        problem = named + " is empty; it names " + std::string(what);
        return std::nullopt;
    }
    return found->second.asString();
}

} // namespace

PreferenceBundleRead readPreferenceBundle(const fs::path& deviceRoot, std::string_view bundleName) {
    // relative_path drops the constant's leading "/", because appending an absolute path with
    // operator/ would replace deviceRoot instead of going under it.
    const fs::path bundles = deviceRoot / fs::path(preferenceBundleFolder).relative_path();
    // Checked before any path is built: a name such as ".." or "a/b" would otherwise point at a
    // folder other than NAME.bundle.
    if (!isPlainFileName(bundleName)) {
        return problem(bundles.string() + ": \"" + std::string(bundleName) +
                       "\" is not a bundle's name (not empty, no \"/\", not \".\" or \"..\")");
    }
    const fs::path folder = bundles / (std::string(bundleName) + ".bundle");
    std::error_code error;
    // The error code is not looked at, so a folder that cannot be queried reads the same as one
    // that is absent.
    if (!fs::is_directory(folder, error)) {
        return problem(folder.string() + ": the preference bundle does not exist or is not a "
                                         "folder");
    }
    const fs::path infoFile = folder / "Info.plist";
    lumin::Result<plist::Dictionary> read = plist::readDictionaryFile(infoFile);
    if (!read) {
        PreferenceBundleRead missing = problem(read.error().message); // starts with the path
        // Only a missing Info.plist marks the folder as pages alone; an unreadable or malformed
        // one is a plain problem.
        missing.withoutExecutable = read.error().kind == lumin::ErrorKind::FileMissing;
        return missing;
    }
    const plist::Dictionary& info = read.value();
    std::string why;
    std::optional<std::string> executableName = requiredName(
        info, infoFile, "CFBundleExecutable", "the file name of the bundle's library", why);
    if (!executableName) {
        PreferenceBundleRead noName = problem(std::move(why));
        // A CFBundleExecutable that is present but empty or not a string makes a broken bundle,
        // not a folder without a library.
        noName.withoutExecutable = !info.contains("CFBundleExecutable");
        return noName;
    }
    if (!isPlainFileName(*executableName)) {
        return problem(infoFile.string() + ": CFBundleExecutable \"" + *executableName +
                       "\" is not a file name in the bundle's folder (no \"/\", not \".\" or "
                       "\"..\")");
    }
    const fs::path executable = folder / *executableName;
    // Looked up before NSPrincipalClass is checked, so that a missing class can still report
    // whether the executable is absent.
    const bool executableThere = fs::is_regular_file(executable, error);
    std::optional<std::string> principalClass =
        requiredName(info, infoFile, "NSPrincipalClass", "the class of the page's controller", why);
    if (!principalClass) {
        PreferenceBundleRead noClass = problem(std::move(why));
        // Something at that path that is not a regular file, such as a folder, is not counted as
        // missing.
        noClass.withoutExecutable = !executableThere && !fs::exists(executable, error);
        return noClass;
    }
    if (!executableThere) {
        PreferenceBundleRead noFile = problem(
            executable.string() +
            ": the bundle's executable (CFBundleExecutable) does not exist or is not a file");
        noFile.withoutExecutable = !fs::exists(executable, error);
        return noFile;
    }
    // On success problem is empty and withoutExecutable stays false.
    return PreferenceBundleRead{PreferenceBundle{.folder = folder,
                                                 .executable = executable,
                                                 .principalClass = *principalClass},
                                {}};
}

} // namespace lumin::apps
