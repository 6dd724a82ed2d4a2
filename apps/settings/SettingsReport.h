#pragma once

#include "apps/common/ReportJson.h"
#include "platform/uikit/UITraitCollection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumin::apps {

// What the page on top of the Settings app stand-in shows: its rows with
// their values, and the tints its controller set. Plain values, filled in by
// the host from the controller and its specifiers.
struct SettingsReport {
    using Colour = ReportColour;

    // A row's value: none (a row without one, as a link or a group), a
    // switch's state, or a number or text the row holds.
    using RowValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

    struct Row {
        std::optional<std::string> id;        // the specifier's identifier (its key)
        std::string cell;                     // the cell type: PSSwitchCell, PSLinkCell, ...
        std::optional<std::string> cellClass; // a custom cell's class, if any
        std::optional<std::string> label;
        RowValue value;
        std::optional<std::string> footer; // the text under a group
    };

    // One tile of a style picker.
    struct Tile {
        RowValue style;      // the style the tile chooses
        std::string label;   // its caption
        std::string time;    // the sample clock on its preview
        bool chosen = false; // its style is the stored one (the checkmark)
        bool highlighted = false;
    };

    // Where a finger finds a row's control on the screen: the frame, in
    // points of the window, of its switch or slider, else of its cell; a
    // picker's tiles as "ROW#N" (N from 1, left to right). Rows scrolled out
    // of sight keep frames outside the screen.
    struct Place {
        std::string name; // the row's id or, without one, its label
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    std::string page; // the page's title
    UIUserInterfaceStyle style = UIUserInterfaceStyleLight;
    Colour tint;              // the page's own tint colour (none: the system's)
    Colour navigationBarTint; // the navigation bar's tint colour
    std::vector<Row> rows;    // top to bottom
    // The tiles of the page's style picker, left to right; none on a page
    // without one.
    std::optional<std::vector<Tile>> picker;
    // What the page asked the system to open (URLs), oldest first.
    std::vector<std::string> opened;
    int impacts = 0; // haptic impacts the page played
    std::vector<Place> places;

    // The report as JSON, one entry a line, with the keys in this order:
    //
    //   {"page": TITLE,
    //    "style": "light"|"dark",
    //    "tint": C,
    //    "navigationBarTint": C,
    //    "rows": [{"id": ID|null, "cell": CELL, "class": CLASS|null, "label": TEXT|null,
    //              "value": V, "footer": TEXT|null}, ...],
    //    "picker": [{"style": V, "label": TEXT, "time": TEXT, "chosen": B,
    //                "highlighted": B}, ...],      (only on a page with a picker)
    //    "opened": [URL, ...],
    //    "impacts": N,
    //    "places": [{"name": NAME, "frame": [X, Y, W, H]}, ...]}   (only when there are any)
    //
    // where C is a colour as in the lock-screen report (see appendJsonColour),
    // V is null, true or false, an integer, a number (shortest form that
    // reads back the same; null when not finite) or a string. Text that is
    // not valid UTF-8 has its bad bytes replaced.
    std::string toJson() const;
};

} // namespace lumin::apps
