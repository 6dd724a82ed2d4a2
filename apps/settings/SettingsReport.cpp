/*
 * Writes a SettingsReport as JSON by appending to one string in the key order the header gives.
 * The ReportJson helpers write the strings, numbers, colours and lists. A missing optional text
 * becomes null, whereas the picker and places keys are left out entirely when there is nothing to
 * show.
 */
#include "apps/settings/SettingsReport.h"

#include <iterator>
#include <string>

namespace lumin::apps {
namespace {

// Missing text is written as JSON null, never as an empty string.
void appendOptionalString(std::string& out, const std::optional<std::string>& text) {
    if (text) {
        appendJsonString(out, *text);
    } else {
        out += "null";
    }
}

void appendValue(std::string& out, const SettingsReport::RowValue& value) {
    // One call operator for each alternative of RowValue, chosen by std::visit at run time. A 3
    // held as int64 prints "3", while a 3 held as a double goes through appendJsonNumber.
    struct {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool on) const { out += on ? "true" : "false"; }
        // to_string writes integers exactly as plain digits, which JSON accepts as they are.
        void operator()(std::int64_t number) const { out += std::to_string(number); }
        void operator()(double number) const { appendJsonNumber(out, number); }
        void operator()(const std::string& text) const { appendJsonString(out, text); }
    } visitor{out};
    std::visit(visitor, value);
}

} // namespace

std::string SettingsReport::toJson() const {
    std::string out = "{\n  \"page\": ";
    appendJsonString(out, page);
    out += ",\n  \"style\": ";
    out += style == UIUserInterfaceStyleDark ? "\"dark\"" : "\"light\"";
    out += ",\n  \"tint\": ";
    appendJsonColour(out, tint);
    out += ",\n  \"navigationBarTint\": ";
    appendJsonColour(out, navigationBarTint);
    out += ",\n  \"rows\": ";
    appendJsonList(out, rows, [&](const Row& row) {
        out += "{\"id\": ";
        appendOptionalString(out, row.id);
        out += ", \"cell\": ";
        appendJsonString(out, row.cell);
        out += ", \"class\": ";
        appendOptionalString(out, row.cellClass);
        out += ", \"label\": ";
        appendOptionalString(out, row.label);
        out += ", \"value\": ";
        appendValue(out, row.value);
        out += ", \"footer\": ";
        appendOptionalString(out, row.footer);
        out += '}';
    });
    // An absent picker leaves out the key. A present but empty one writes "picker": [].
    if (picker) {
        out += ",\n  \"picker\": ";
        appendJsonList(out, *picker, [&](const Tile& tile) {
            out += "{\"style\": ";
            appendValue(out, tile.style);
            out += ", \"label\": ";
            appendJsonString(out, tile.label);
            out += ", \"time\": ";
            appendJsonString(out, tile.time);
            out += ", \"chosen\": ";
            out += tile.chosen ? "true" : "false";
            out += ", \"highlighted\": ";
            out += tile.highlighted ? "true" : "false";
            out += '}';
        });
    }
    // opened and impacts are always written, as [] and 0 when nothing happened.
    out += ",\n  \"opened\": ";
    appendJsonList(out, opened, [&](const std::string& url) { appendJsonString(out, url); });
    out += ",\n  \"impacts\": ";
    out += std::to_string(impacts);
    // Unlike the picker, an empty list of places leaves out its key altogether.
    if (!places.empty()) {
        out += ",\n  \"places\": ";
        appendJsonList(out, places, [&](const Place& place) {
            out += "{\"name\": ";
            appendJsonString(out, place.name);
            out += ", \"frame\": [";
            // Frame order is x, y, width, height, matching "[X, Y, W, H]" in the header.
            const double numbers[] = {place.x, place.y, place.width, place.height};
            for (std::size_t i = 0; i < std::size(numbers); ++i) {
                // A separator goes before every number except the first.
                out += i == 0 ? "" : ", ";
                appendJsonNumber(out, numbers[i]);
            }
            out += "]}";
        });
    }
    out += "\n}\n";
    return out;
}

} // namespace lumin::apps
