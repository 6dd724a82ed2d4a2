/*
 * Two stateless helpers for the style picker: ordering tiles by position, and telling whether a
 * short time format shows no day period.
 */
#include "prefs/StylePicker.h"

#include <algorithm>
#include <numeric>

namespace lumin::prefs {

std::vector<std::size_t> tileOrder(std::span<const long long> positions) {
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps equal positions in input order: positions {3, 1, 3} give {1, 0, 2}.
    std::stable_sort(order.begin(), order.end(), [positions](std::size_t a, std::size_t b) {
        return positions[a] < positions[b];
    });
    return order;
}

bool showsTimeWithoutDayPeriod(std::string_view formatted, std::string_view amSymbol,
                               std::string_view pmSymbol) {
    const auto occurs = [formatted](std::string_view symbol) {
        // find("") would match at 0, so an empty symbol is treated as absent.
        return !symbol.empty() && formatted.find(symbol) != std::string_view::npos;
    };
    return !occurs(amSymbol) && !occurs(pmSymbol);
}

} // namespace lumin::prefs
