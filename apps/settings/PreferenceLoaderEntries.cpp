/*
 * Gathers the rows the preference loader adds to Settings from the entry files of a device root.
 * entryFiles lists the NAME.plist files of the loader's folder and of the folders one level below
 * it. readEntryFile parses each one, and entryFrom checks its "entry" dictionary through an
 * EntryReader that keeps only the first problem. A file that fails adds a message to the problems
 * but does not stop the scan. The good entries are then ordered by label, ignoring case, and then
 * by path.
 */
#include "apps/settings/PreferenceLoaderEntries.h"

#include "apps/settings/PropertyListWords.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <tuple>

namespace lumin::apps {
namespace fs = std::filesystem;

namespace {

// Each char goes through unsigned char first, because std::tolower needs a value that fits
// unsigned char or is EOF; used for label order and for flag words.
std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Reads the fields of one file's entry; the first problem met stops it.
class EntryReader {
public:
    // Holds references to the file and the entry, not copies, so a reader must not outlive either;
    // entryFrom keeps both alive for as long as it uses the reader.
    EntryReader(const fs::path& file, const plist::Dictionary& entry)
        : file_(file), entry_(entry) {}

    // The string under `key`; none when it is left out or (after noting the
    // problem) is not a string.
    std::optional<std::string> text(std::string_view key) {
        const auto found = entry_.find(key);
        // A key that is left out is no problem here; requiredText adds that rule.
        if (found == entry_.end()) {
            return std::nullopt;
        }
        const plist::Value& value = found->second;
        if (!value.isString()) {
            fail("the entry's \"" + std::string(key) + "\" is " + aKind(value.kind()) +
                 ", not a string");
            return std::nullopt;
        }
        return value.asString();
    }

    // The string under `key`, which must be there.
    std::optional<std::string> requiredText(std::string_view key, std::string_view what) {
        std::optional<std::string> value = text(key);
        // A key of the wrong kind was already noted by text, so only a truly absent key gets this
        // message.
        if (!value && ok()) {
            fail("the entry has no \"" + std::string(key) + "\" (" + std::string(what) + ")");
        }
        return value;
    }

    // "isController": false when left out.
    bool flag(std::string_view key) {
        const auto found = entry_.find(key);
        if (found == entry_.end()) {
            return false;
        }
        const plist::Value& value = found->second;
        // Accepted: a boolean, any integer (non-zero is true), or yes/true/1 and no/false/0 in any
        // case, so "Yes" gives true. Anything else notes a problem and answers false.
        if (value.isBoolean()) {
            return value.asBoolean();
        }
        if (value.isInteger()) {
            return value.asInteger() != 0;
        }
        if (value.isUnsignedInteger()) {
            return true; // above INT64_MAX, so not zero
        }
        if (value.isString()) {
            const std::string word = lowercase(value.asString());
            if (word == "yes" || word == "true" || word == "1") {
                return true;
            }
            if (word == "no" || word == "false" || word == "0") {
                return false;
            }
            fail("the entry's \"" + std::string(key) + "\" is \"" + value.asString() +
                 "\"; expected a boolean (YES or NO)");
            return false;
        }
        fail("the entry's \"" + std::string(key) + "\" is " + aKind(value.kind()) +
             ", not a boolean");
        return false;
    }

    // Keeps only the first problem, with the file's path in front, so the message names the
    // earliest field that failed.
    void fail(std::string problem) {
        if (problem_.empty()) {
            problem_ = file_.string() + ": " + std::move(problem);
        }
    }
    bool ok() const { return problem_.empty(); }
    std::string& problem() { return problem_; }

private:
    const fs::path& file_;
    const plist::Dictionary& entry_;
    std::string problem_;
};

// The entry of one file's list, or the problem that kept it from being one.
std::optional<PreferenceLoaderEntry> entryFrom(const plist::Value& root, const fs::path& file,
                                               std::string& problem) {
    if (!root.isDictionary()) {
        problem = file.string() + ": its root is " + aKind(root.kind()) +
                  ", not a dictionary holding the \"entry\"";
        return std::nullopt;
    }
    const plist::Dictionary& list = root.asDictionary();
    // The row is described under "entry"; an "items" key beside it, if any, is the page the file
    // carries.
    const auto found = list.find("entry");
    if (found == list.end()) {
        problem = file.string() + ": has no \"entry\" dictionary, which describes the row";
        return std::nullopt;
    }
    if (!found->second.isDictionary()) {
        problem = file.string() + ": its \"entry\" is " + aKind(found->second.kind()) +
                  ", not a dictionary";
        return std::nullopt;
    }
    const plist::Dictionary& fields = found->second.asDictionary();
    EntryReader reader(file, fields);
    // Reading goes on after a failure so the later fields are still read, but only the first
    // problem is kept.
    const std::optional<std::string> cell =
        reader.requiredText("cell", "PSLinkCell, the one cell the preference loader adds");
    if (cell && *cell != "PSLinkCell") {
        reader.fail("the entry's cell is \"" + *cell +
                    "\"; the preference loader adds PSLinkCell rows only");
    }
    PreferenceLoaderEntry entry;
    entry.file = file;
    // When the label is absent it stays empty; the problem is noted and the entry is dropped at
    // the end.
    if (std::optional<std::string> label = reader.requiredText("label", "the row's text")) {
        entry.label = std::move(*label);
    }
    entry.icon = reader.text("icon");
    // A bundle, when named, is the page; only without one do the file's own
    // items stand for it.
    const bool hasItems = list.contains("items");
    // With "items" and no "bundle" key the bundle is not asked for. A "bundle" key is always read
    // when present, so "items" plus bundle "Foo" gives bundle Foo and carriesPage false.
    std::optional<std::string> bundle =
        hasItems && !fields.contains("bundle")
            ? std::nullopt
            : reader.requiredText("bundle", "the name of the preference bundle; or the file "
                                            "carries its page itself, as \"items\" beside the "
                                            "\"entry\"");
    if (bundle) {
        // The name is later used as NAME.bundle under PreferenceBundles, so it must not lead to
        // any other folder.
        if (!isPlainFileName(*bundle)) {
            reader.fail("the entry's bundle \"" + *bundle +
                        "\" is not a bundle's name (Library/PreferenceBundles/NAME.bundle: not "
                        "empty, no \"/\", not \".\" or \"..\")");
        }
        entry.bundle = std::move(*bundle);
    } else if (reader.ok()) {
        entry.carriesPage = true;
    }
    entry.isController = reader.flag("isController");
    entry.detail = reader.text("detail");
    // Every field is read before this check, so the problem reported is the first one in field
    // order.
    if (!reader.ok()) {
        problem = std::move(reader.problem());
        return std::nullopt;
    }
    return entry;
}

std::optional<PreferenceLoaderEntry> readEntryFile(const fs::path& file, std::string& problem) {
    lumin::Result<plist::Value> read = plist::readFile(file);
    if (!read) {
        problem = read.error().message; // starts with the path
        return std::nullopt;
    }
    return entryFrom(read.value(), file, problem);
}

// The NAME.plist files of `folder`; its folders when `folders` is given.
void listFolder(const fs::path& folder, std::vector<fs::path>& files,
                std::vector<fs::path>* folders, std::vector<std::string>& problems) {
    std::error_code error;
    // The error-code overloads keep the iterator from throwing; an error ends the loop and is
    // reported once after it.
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        // A linked folder is not gone into: it may lead anywhere.
        std::error_code kindError;
        // symlink_status does not follow links, so a link to a folder is neither listed nor
        // entered, while a link whose name ends in .plist is listed as a file.
        const fs::file_status status = it->symlink_status(kindError);
        if (fs::is_directory(status)) {
            if (folders) {
                folders->push_back(path);
            }
        } else if (path.extension() == ".plist") {
            files.push_back(path);
        }
    }
    if (error) {
        problems.push_back(folder.string() + ": cannot be read: " + error.message());
    }
}

// The folder's NAME.plist files and those one folder below, in the order of
// their paths; none when it does not exist. Deeper folders are not looked
// in, as the phone's loader does not.
std::vector<fs::path> entryFiles(const fs::path& folder, std::vector<std::string>& problems) {
    std::vector<fs::path> files;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found) {
        return files;
    }
    if (error) {
        problems.push_back(folder.string() + ": cannot be read: " + error.message());
        return files;
    }
    // A file standing at the folder's path is reported, not read.
    if (!fs::is_directory(status)) {
        problems.push_back(folder.string() + ": is not a folder");
        return files;
    }
    std::vector<fs::path> folders;
    listFolder(folder, files, &folders, problems);
    // Subfolders are listed for their files only, so nothing deeper than one level is ever
    // collected.
    for (const fs::path& inner : folders) {
        listFolder(inner, files, nullptr, problems);
    }
    // Paths are compared as strings relative to the folder, so the files of subfolders fall in
    // among the others by name: a.plist, b/x.plist, c.plist.
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        return a.lexically_relative(folder).string() < b.lexically_relative(folder).string();
    });
    return files;
}

} // namespace

std::optional<PreferenceLoaderEntry>
preferenceLoaderEntryFrom(const plist::Value& root, const fs::path& file, std::string& problem) {
    return entryFrom(root, file, problem);
}

// Rejects an empty name, ".", "..", and any name holding "/" or a NUL byte; the two-character
// string_view keeps the NUL, where a plain literal would end before it. For example "a/b" gives
// false and "Foo" gives true.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

PreferenceLoaderEntries readPreferenceLoaderEntries(const fs::path& deviceRoot) {
    PreferenceLoaderEntries result;
    // As for the bundles, relative_path keeps the folder under deviceRoot rather than replacing
    // it.
    const fs::path folder = deviceRoot / fs::path(preferenceLoaderFolder).relative_path();
    // A file that cannot be read or checked adds its problem, and the scan goes on with the next
    // file.
    for (const fs::path& file : entryFiles(folder, result.problems)) {
        std::string problem;
        if (std::optional<PreferenceLoaderEntry> entry = readEntryFile(file, problem)) {
            result.entries.push_back(std::move(*entry));
        } else {
            result.problems.push_back(std::move(problem));
        }
    }
    // Labels compare without case, so "beta" comes before "Gamma"; equal labels fall back to the
    // relative path, and stable_sort keeps the file order for exact ties.
    std::stable_sort(
        result.entries.begin(), result.entries.end(),
        [&](const PreferenceLoaderEntry& a, const PreferenceLoaderEntry& b) {
            return std::make_tuple(lowercase(a.label), a.file.lexically_relative(folder).string()) <
                   std::make_tuple(lowercase(b.label), b.file.lexically_relative(folder).string());
        });
    return result;
}

} // namespace lumin::apps
