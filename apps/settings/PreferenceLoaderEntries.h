#pragma once

#include "platform/foundation/PropertyListValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumin::apps {

// Where the preference loader finds the rows it adds to the Settings app's
// main page, one property list each, on the device: in the folder itself or
// one folder below it (Preferences/NAME/NAME.plist), as packages lay them out.
inline constexpr const char* preferenceLoaderFolder = "/Library/PreferenceLoader/Preferences";

// One row the preference loader adds: a link to the page of a preference
// bundle. Read from the file's "entry" dictionary:
//
//   cell          "PSLinkCell" (required; no other cell is offered)
//   label         the row's text (required)
//   icon          an image's name in the bundle (optional)
//   bundle        the bundle's name: Library/PreferenceBundles/NAME.bundle
//                 (a plain name, no "/", not "." or ".."); required unless
//                 the file carries its page itself: "items" (and "title")
//                 beside "entry", a page description of its own
//   isController  whether the bundle's principal class is the page's
//                 controller itself (optional, false when left out): a
//                 boolean, or leniently an integer or "1"/"0"/"YES"/"NO"/
//                 "true"/"false" in any case, as text-format lists hold
//   detail        the controller's class name, when it is not the
//                 principal class (optional)
//
// Other keys of the entry are ignored. The file may be XML, binary or
// OpenStep text (with or without the outer braces, with comments).
struct PreferenceLoaderEntry {
    std::filesystem::path file; // the property list it came from
    std::string label;
    std::optional<std::string> icon;
    std::string bundle; // empty for an entry that carries its page
    // The file's own "items" are the page; only when it names no bundle.
    bool carriesPage = false;
    bool isController = false;
    std::optional<std::string> detail;
};

// What reading the preference loader's folder gave. A file with a problem
// gives no entry; the others are still read. Every problem starts with the
// file's path and says what is wrong.
struct PreferenceLoaderEntries {
    // Sorted by label without regard to case, as the phone's preference
    // loader sorts them; equal labels by the file's path below the folder.
    std::vector<PreferenceLoaderEntry> entries;
    // In the order of the files' paths below the folder.
    std::vector<std::string> problems;
};

// Reads every NAME.plist of the device root's preference loader folder and
// of each folder in it, with the limits every property list is read with. A
// device root without the folder has no entries and no problem.
PreferenceLoaderEntries readPreferenceLoaderEntries(const std::filesystem::path& deviceRoot);

// The entry a file's list gives, or none with `problem` set (starting with
// the file's path) when it gives none.
std::optional<PreferenceLoaderEntry> preferenceLoaderEntryFrom(const plist::Value& root,
                                                               const std::filesystem::path& file,
                                                               std::string& problem);

// Whether `name` can name a file in a folder without leading out of it:
// not empty, no "/", no NUL, not "." or "..". Shared by bundle and
// executable names.
bool isPlainFileName(std::string_view name);

} // namespace lumin::apps
