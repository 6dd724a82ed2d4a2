#include "platform/uikit/render/RoundedPaths.h"

#include <algorithm>
#include <numbers>

namespace lumin::uikit {

void addRoundedRect(cairo_t* cairo, CGRect rect, CGFloat radius) {
    const double x = rect.origin.x;
    const double y = rect.origin.y;
    const double width = rect.size.width;
    const double height = rect.size.height;
    radius = std::min({radius, width / 2, height / 2});
    if (!(radius > 0)) {
        cairo_rectangle(cairo, x, y, width, height);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x + width - radius, y + radius, radius, -quarter, 0);
    cairo_arc(cairo, x + width - radius, y + height - radius, radius, 0, quarter);
    cairo_arc(cairo, x + radius, y + height - radius, radius, quarter, 2 * quarter);
    cairo_arc(cairo, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cairo);
}

void addCapsule(cairo_t* cairo, CGRect rect) {
    if (!(rect.size.width > 0 && rect.size.height > 0)) {
        return;
    }
    addRoundedRect(cairo, rect, std::min(rect.size.width, rect.size.height) / 2);
}

} // namespace lumin::uikit
