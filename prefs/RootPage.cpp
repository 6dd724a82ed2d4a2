/*
 * Implements the root page's decisions as free functions over the header's constants: whether a
 * row is a colour row, the settings-file path built from a row's "defaults" name, and whether the
 * colour rows are hidden at load or changed after the style is written. No state is kept between
 * calls.
 */
#include "prefs/RootPage.h"

#include <algorithm>

namespace lumin::prefs {

bool isColourRow(std::string_view id) {
    // A linear scan of the five entries, matching on id only.
    return std::any_of(colourRows.begin(), colourRows.end(),
                       [id](const ColourRow& row) { return row.id == id; });
}

std::optional<std::string> rowSettingsPath(std::string_view defaults) {
    if (defaults.empty() || defaults == "." || defaults == ".." ||
        defaults.find('/') != std::string_view::npos ||
        defaults.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // Spliced rather than std::string::replace, which GCC 12 misreads as an
    // overlapping copy (-Wrestrict).
    const std::size_t at = rowSettingsPathFormat.find("%@");
    // The two-character placeholder is replaced by the name: defaults "x" gives the text before
    // the placeholder, then "x", then the text after it.
    std::string path(rowSettingsPathFormat.substr(0, at));
    path += defaults;
    path += rowSettingsPathFormat.substr(at + 2);
    return path;
}

bool hidesColourRowsAtLoad(std::optional<long long> storedStyle) {
    // No stored value keeps the rows shown, and so does a stored 2.
    return storedStyle && *storedStyle == 0;
}

ColourRowsChange changeAfterWritingStyle(long long style) {
    // Only 1 puts the rows back; 0, 2 or a negative style removes them.
    return style == 1 ? ColourRowsChange::putBack : ColourRowsChange::remove;
}

} // namespace lumin::prefs
