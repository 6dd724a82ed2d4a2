#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumin::apps {

// Where the preference loader finds the rows it adds to the Settings app's
// main page, one property list each, on the device.
inline constexpr const char* preferenceLoaderFolder = "/Library/PreferenceLoader/Preferences";

// One row the preference loader adds: a link to the page of a preference
// bundle. Read from the file's "entry" dictionary:
//
//   cell          "PSLinkCell" (required; no other cell is offered)
//   label         the row's text (required)
//   icon          an image's name in the bundle (optional)
//   bundle        the bundle's name: Library/PreferenceBundles/NAME.bundle
//                 (required; a plain name, no "/", not "." or "..")
//   isController  whether the bundle's principal class is the page's
//                 controller itself (optional, false when left out): a
//                 boolean, or leniently an integer or "1"/"0"/"YES"/"NO"/
//                 "true"/"false" in any case, as text-format lists hold
//   detail        the controller's class name, when it is not the
//                 principal class (optional)
//
// Other keys of the entry are ignored.
struct PreferenceLoaderEntry {
    std::filesystem::path file; // the property list it came from
    std::string label;
    std::optional<std::string> icon;
    std::string bundle;
    bool isController = false;
    std::optional<std::string> detail;
};

// What reading the preference loader's folder gave. A file with a problem
// gives no entry; the others are still read. Every problem starts with the
// file's path and says what is wrong.
struct PreferenceLoaderEntries {
    // Sorted by label without regard to case, equal labels by file name.
    std::vector<PreferenceLoaderEntry> entries;
    // In file-name order.
    std::vector<std::string> problems;
};

// Reads every NAME.plist of the device root's preference loader folder,
// with the limits every property list is read with. A device root without
// the folder has no entries and no problem.
PreferenceLoaderEntries readPreferenceLoaderEntries(const std::filesystem::path& deviceRoot);

// Whether `name` can name a file in a folder without leading out of it:
// not empty, no "/", no NUL, not "." or "..". Shared by bundle and
// executable names.
bool isPlainFileName(std::string_view name);

} // namespace lumin::apps
