#include "apps/common/ReportJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace lumin::apps {

void appendJsonString(std::string& out, std::string_view text) {
    // The library's escaping, with replacement instead of an exception.
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void appendJsonColour(std::string& out, const ReportColour& colour) {
    if (!colour) {
        out += "null";
        return;
    }
    out += "{\"red\": ";
    appendJsonNumber(out, colour->red);
    out += ", \"green\": ";
    appendJsonNumber(out, colour->green);
    out += ", \"blue\": ";
    appendJsonNumber(out, colour->blue);
    out += ", \"alpha\": ";
    // The opacity the colour is drawn with: the compositor takes alpha in
    // 0..1, so a tint strength of 1e308 (an infinite alpha) is fully opaque
    // rather than a number JSON cannot carry.
    appendJsonNumber(out, std::isnan(colour->alpha) ? 0.0 : std::clamp(colour->alpha, 0.0, 1.0));
    out += '}';
}

} // namespace lumin::apps
