/*
 * Maps between the framework's cell-type names and their numbers, in both directions, by a linear
 * search of one fixed table.
 */
#include "platform/preferences/PSCellType.h"

#include <array>
#include <utility>

namespace lumin::preferences {
namespace {

// Both lookups take the first match in this order, so each name and each number may appear only
// once here. PSDefaultCell (-1) is listed so that the name can be read from a page description.
constexpr std::array<std::pair<std::string_view, PSCellType>, 16> names{{
    {"PSGroupCell", PSGroupCell},
    {"PSLinkCell", PSLinkCell},
    {"PSLinkListCell", PSLinkListCell},
    {"PSListItemCell", PSListItemCell},
    {"PSTitleValueCell", PSTitleValueCell},
    {"PSSliderCell", PSSliderCell},
    {"PSSwitchCell", PSSwitchCell},
    {"PSStaticTextCell", PSStaticTextCell},
    {"PSEditTextCell", PSEditTextCell},
    {"PSSegmentCell", PSSegmentCell},
    {"PSGiantIconCell", PSGiantIconCell},
    {"PSGiantCell", PSGiantCell},
    {"PSSecureEditTextCell", PSSecureEditTextCell},
    {"PSButtonCell", PSButtonCell},
    {"PSEditTextViewCell", PSEditTextViewCell},
    {"PSDefaultCell", PSDefaultCell},
}};

} // namespace

std::optional<PSCellType> cellTypeNamed(std::string_view name) {
    for (const auto& [typeName, type] : names) {
        if (typeName == name) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view cellTypeName(PSCellType type) {
    for (const auto& [typeName, named] : names) {
        if (named == type) {
            return typeName;
        }
    }
    // A number not in the table, such as 42, comes back under the default cell's name rather than
    // failing.
    return "PSDefaultCell";
}

} // namespace lumin::preferences
