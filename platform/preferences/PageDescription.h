#pragma once

#include "platform/foundation/PropertyListValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumin::preferences {

// A settings page as its property list describes it: a dictionary whose
// "items" array holds one dictionary per row, top to bottom, and an optional
// "title". What each row's keys mean is the list controller's business; this
// checks only the shape.
struct PageDescription {
    std::optional<std::string> title;
    std::vector<plist::Dictionary> items;
    // Rows shown otherwise than they ask, one line each (a "cell" the
    // framework does not know is shown as a plain row).
    std::vector<std::string> warnings;
};

struct PageDescriptionRead {
    std::optional<PageDescription> page; // none when the file is no page description
    std::string problem;                 // why, starting with the file's path
};

// The page description in the file, read behind the property-list guards:
// XML, binary or OpenStep text.
PageDescriptionRead readPageDescription(const std::filesystem::path& file);

// The same for a list already read; problems and warnings start with `name`.
PageDescriptionRead pageDescriptionFrom(const plist::Value& root, const std::string& name);

} // namespace lumin::preferences
