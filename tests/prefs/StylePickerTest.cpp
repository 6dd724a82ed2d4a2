#include "prefs/StylePicker.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

using namespace lumin::prefs;

TEST(StylePicker, TilesGoLeftToRightByPositionWhateverTheOptionsOrder) {
    struct Case {
        std::vector<long long> positions;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {{}, {}},
        {{0}, {0}},
        {{1, 0}, {1, 0}},
        {{2, -1, 0}, {1, 2, 0}},
        // Equal positions keep the order they came in.
        {{1, 0, 1, 0}, {1, 3, 0, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tileOrder(c.positions), c.order);
    }
}

TEST(StylePicker, ATimeShowsNoDayPeriodWhenNeitherSymbolOccurs) {
    struct Case {
        std::string_view formatted, am, pm;
        bool without;
    };
    const Case cases[] = {
        {"1:05 PM", "AM", "PM", false},
        {"9:05\u202fAM", "AM", "PM", false},
        {"13:05", "AM", "PM", true},
        {"13:05", "vorm.", "nachm.", true},
        {"\u5348\u5f8c1:05", "\u5348\u524d", "\u5348\u5f8c", false},
        // An empty symbol is found nowhere, not everywhere.
        {"13:05", "", "", true},
        {"", "AM", "PM", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formatted));
        EXPECT_EQ(showsTimeWithoutDayPeriod(c.formatted, c.am, c.pm), c.without);
    }
}

} // namespace
