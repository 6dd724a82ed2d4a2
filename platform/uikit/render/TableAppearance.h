#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UITraitCollection.h"

class UIColor;

// How a grouped table looks: the system's colours for each interface style
// and the metrics of its rows, groups, headers and footers. Shared by the
// table, its cells and their painters; a settings page built on the table
// reads the same values.
namespace lumin::uikit::table {

// ---- colours (any style but dark is light) ------------------------------------
// Behind the groups: (242, 242, 247) of 255 light, black dark.
Ref<UIColor> groupedBackgroundColor(UIUserInterfaceStyle style);
// A row's fill: white light, (28, 28, 30) dark.
Ref<UIColor> cellBackgroundColor(UIUserInterfaceStyle style);
// A row while touched or selected.
Ref<UIColor> selectedCellBackgroundColor(UIUserInterfaceStyle style);
// Hairlines between and around rows, translucent.
Ref<UIColor> separatorColor(UIUserInterfaceStyle style);
// Primary text: black light, white dark.
Ref<UIColor> labelColor(UIUserInterfaceStyle style);
// Secondary text (details, header and footer titles), translucent.
Ref<UIColor> secondaryLabelColor(UIUserInterfaceStyle style);
// The disclosure chevron.
Ref<UIColor> chevronColor(UIUserInterfaceStyle style);

// ---- metrics, in points -------------------------------------------------------
inline constexpr CGFloat rowHeight = 44;
inline constexpr CGFloat textFontSize = 17;
inline constexpr CGFloat subtitleFontSize = 12;
inline constexpr CGFloat value2TextFontSize = 15;
inline constexpr CGFloat headerFooterFontSize = 13;
// The gap above a group without a header title (and above the first group).
inline constexpr CGFloat headerHeight = 35;
// A header title sits this far above its group, with at least this much
// above it.
inline constexpr CGFloat headerTitleBottomGap = 7;
inline constexpr CGFloat headerTitleTopGap = 28;
// A footer title starts this far below its group and leaves as much under it.
inline constexpr CGFloat footerTitleGap = 7;
// Below the last group.
inline constexpr CGFloat bottomPadding = 35;
// Between an image and the text, and between text and an accessory.
inline constexpr CGFloat imageTextGap = 15;
inline constexpr CGFloat accessoryGap = 10;
// The side of the info button of a detail accessory.
inline constexpr CGFloat infoButtonSide = 22;
// Between a row's text and its detail in the value-1 style.
inline constexpr CGFloat textDetailGap = 8;
// The vertical padding of a two-line (subtitle) row.
inline constexpr CGFloat subtitleRowPadding = 10;

// The leading and trailing margin of rows and titles at a width: 16 points on
// a phone up to 375 points wide, 20 on wider ones.
constexpr CGFloat layoutMargin(CGFloat width) {
    return width >= 414 ? 20 : 16;
}

} // namespace lumin::uikit::table
