#pragma once

#include "platform/uikit/ColorComponents.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumin::apps {

// The pieces of the hosts' JSON reports, written by hand so that every
// report keeps its keys in the order documented and one entry a line.

// A colour a view holds; none when it has none (or only a pattern, which
// has no RGB form).
using ReportColour = std::optional<uikit::ColorComponents::Rgba>;

// A JSON string; invalid UTF-8 is replaced rather than refused.
void appendJsonString(std::string& out, std::string_view text);

// The number in the shortest form that reads back as the same double; null
// when it is not finite, which JSON cannot hold.
void appendJsonNumber(std::string& out, double value);

// null, or {"red": R, "green": G, "blue": B, "alpha": A}, each component as
// appendJsonNumber writes it, except alpha: it is the opacity drawn, so it
// is clamped into 0..1 (NaN: 0) and always a number.
void appendJsonColour(std::string& out, const ReportColour& colour);

// A list of a report's top level: "[\n    item,\n    item\n  ]", each item
// written by `appendItem` on a line of its own, or "[]" when empty.
template <class Item, class AppendItem>
void appendJsonList(std::string& out, const std::vector<Item>& items, AppendItem appendItem) {
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += "    ";
        appendItem(items[i]);
        out += i + 1 < items.size() ? ",\n" : "\n";
    }
    out += "  ]";
}

} // namespace lumin::apps
