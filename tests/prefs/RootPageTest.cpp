#include "prefs/RootPage.h"

#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lumin::prefs;

TEST(RootPage, ARowSettingsFileIsAPlainNameInThePreferencesFolder) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view defaults;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"diva.norvale.luminprefs", "/User/Library/Preferences/diva.norvale.luminprefs.plist"},
        {"a", "/User/Library/Preferences/a.plist"},
        {"..a", "/User/Library/Preferences/..a.plist"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"a/b", std::nullopt},
        {"../x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"a\0b"sv, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.defaults));
        EXPECT_EQ(rowSettingsPath(c.defaults), c.path);
    }
}

TEST(RootPage, OnlyAStoredPlainStyleHidesTheColourRowsAtLoad) {
    struct Case {
        std::optional<long long> stored;
        bool hides;
    };
    const Case cases[] = {
        {std::nullopt, false}, {0, true}, {1, false}, {2, false}, {-1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        EXPECT_EQ(hidesColourRowsAtLoad(c.stored), c.hides);
    }
}

TEST(RootPage, OnlyTheColouredStylePutsTheColourRowsBack) {
    struct Case {
        long long style;
        ColourRowsChange change;
    };
    const Case cases[] = {
        {0, ColourRowsChange::remove},
        {1, ColourRowsChange::putBack},
        {2, ColourRowsChange::remove},
        {-1, ColourRowsChange::remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(changeAfterWritingStyle(c.style), c.change);
    }
}

// Rows are put back one after another: each after the row before it, the
// first after the style picker, so they come back in the order they left.
TEST(RootPage, ColourRowsGoBackInOrderBehindTheStylePicker) {
    std::vector<std::string_view> ids;
    std::string_view previous = "appearanceStylePicker";
    for (const ColourRow& row : colourRows) {
        ids.push_back(row.id);
        EXPECT_EQ(row.putBackAfter, previous) << row.id;
        EXPECT_TRUE(isColourRow(row.id)) << row.id;
        previous = row.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string_view>{
                       "colorizeCoverSheetItemSwitch", "colorizeNotificationsSwitch",
                       "colorizeWidgetsSwitch", "colorAlphaGroup", "colorAlphaSlider"}));
    for (std::string_view other : {"appearanceStylePicker", "appearanceGroup", "supportLink", ""}) {
        EXPECT_FALSE(isColourRow(other)) << other;
    }
}

// The page description the bundle ships must hold the same rows in the same
// place, or putting them back would move them.
TEST(RootPage, TheShippedPageHoldsTheColourRowsRightAfterThePicker) {
    auto read = lumin::plist::readDictionaryFile(LUMIN_PREFS_ROOT_PLIST);
    ASSERT_TRUE(read) << read.error().message;
    auto items = read.value().find("items");
    ASSERT_NE(items, read.value().end());
    ASSERT_TRUE(items->second.isArray());
    std::vector<std::string> ids;
    for (const lumin::plist::Value& item : items->second.asArray()) {
        ASSERT_TRUE(item.isDictionary());
        auto id = item.asDictionary().find("id");
        ids.push_back(
            id != item.asDictionary().end() && id->second.isString() ? id->second.asString() : "");
    }
    auto picker = std::find(ids.begin(), ids.end(), "appearanceStylePicker");
    ASSERT_NE(picker, ids.end());
    auto next = picker + 1;
    for (const ColourRow& row : colourRows) {
        ASSERT_NE(next, ids.end()) << row.id;
        EXPECT_EQ(*next, row.id);
        ++next;
    }
    EXPECT_TRUE(std::find(ids.begin(), ids.end(), std::string(appearanceGroupID)) != ids.end());
}

} // namespace
