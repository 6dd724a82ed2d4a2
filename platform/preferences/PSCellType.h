#pragma once

#include <optional>
#include <string_view>

// The kinds of row a page description names in its "cell" key, numbered as
// the platform numbers them.
using PSCellType = long;
inline constexpr PSCellType PSGroupCell = 0;
inline constexpr PSCellType PSLinkCell = 1;
inline constexpr PSCellType PSLinkListCell = 2;
inline constexpr PSCellType PSListItemCell = 3;
inline constexpr PSCellType PSTitleValueCell = 4;
inline constexpr PSCellType PSSliderCell = 5;
inline constexpr PSCellType PSSwitchCell = 6;
inline constexpr PSCellType PSStaticTextCell = 7;
inline constexpr PSCellType PSEditTextCell = 8;
inline constexpr PSCellType PSSegmentCell = 9;
inline constexpr PSCellType PSGiantIconCell = 10;
inline constexpr PSCellType PSGiantCell = 11;
inline constexpr PSCellType PSSecureEditTextCell = 12;
inline constexpr PSCellType PSButtonCell = 13;
inline constexpr PSCellType PSEditTextViewCell = 14;
inline constexpr PSCellType PSDefaultCell = -1;

namespace lumin::preferences {

// The type a "cell" name stands for; none for a name the framework does not
// know.
std::optional<PSCellType> cellTypeNamed(std::string_view name);
// The name of a type, "PSDefaultCell" for one without a name of its own.
std::string_view cellTypeName(PSCellType type);

} // namespace lumin::preferences
