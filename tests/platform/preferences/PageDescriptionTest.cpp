/*
 * Tests the page-description reader in two ways: pageDescriptionFrom on plist values built in
 * memory, and readPageDescription on a folder of real settings files. The shape test checks
 * several things: problems are prefixed with the given name "page", a page exists exactly when the
 * problem is empty, and an accepted page's item labels, title and warnings come out as expected.
 * The corpus test pairs each file with a table entry by file name. It checks the item count and
 * title, or a refusal whose problem starts with the file's path. It then checks that every table
 * entry was found, so both new files and missing files fail the test.
 */
#include "platform/preferences/PageDescription.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using lumin::preferences::pageDescriptionFrom;
using lumin::preferences::readPageDescription;

// Builds one item dictionary holding a "cell" and a "label" string.
lumin::plist::Dictionary row(std::string cell, std::string label) {
    return lumin::plist::Dictionary{{"cell", std::move(cell)}, {"label", std::move(label)}};
}

// Gives one label per item, with "(none)" when the label is missing or not a string. Item count,
// order and labels therefore compare as a single vector.
std::vector<std::string> labelsOf(const std::vector<lumin::plist::Dictionary>& items) {
    std::vector<std::string> labels;
    for (const lumin::plist::Dictionary& item : items) {
        auto label = item.find("label");
        labels.push_back(label != item.end() && label->second.isString() ? label->second.asString()
                                                                         : "(none)");
    }
    return labels;
}

TEST(PageDescriptionShape, ProblemsNameTheListAndTheItemAndWarningsKeepTheRow) {
    struct Case {
        const char* name;
        lumin::plist::Value root;
        // Empty means the root was accepted as a page; otherwise this is the whole expected
        // message.
        std::string problem; // empty when the list is a page description
        std::vector<std::string> labels;
        // Left unset when the root has no title or the title is not text, as in the numeric-title
        // case.
        std::optional<std::string> title;
        std::vector<std::string> warnings;
    };
    // Structural faults refuse the whole root, while cell faults only add a warning and keep the
    // row. Items are counted from 1, so index 1 is "item 2". A warning quotes the item's label
    // when the item has one.
    const Case cases[] = {
        {"a root that is an array",
         lumin::plist::Array{lumin::plist::Dictionary{{"items", lumin::plist::Array{}}}},
         "page: not a page description (its root is not a dictionary)",
         {},
         std::nullopt,
         {}},
        {"a root that is text",
         "items",
         "page: not a page description (its root is not a dictionary)",
         {},
         std::nullopt,
         {}},
        {"no items",
         lumin::plist::Dictionary{{"title", "General"}},
         "page: not a page description (it has no \"items\")",
         {},
         std::nullopt,
         {}},
        {"items that are a dictionary",
         lumin::plist::Dictionary{{"items", lumin::plist::Dictionary{{"cell", "PSSwitchCell"}}}},
         "page: \"items\" is not an array",
         {},
         std::nullopt,
         {}},
        {"items that are text",
         lumin::plist::Dictionary{{"items", "PSSwitchCell"}},
         "page: \"items\" is not an array",
         {},
         std::nullopt,
         {}},
        {"the second item is text",
         lumin::plist::Dictionary{
             {"items", lumin::plist::Array{row("PSGroupCell", "A"), "PSSwitchCell"}}},
         "page: item 2 of \"items\" is not a dictionary",
         {},
         std::nullopt,
         {}},
        {"the first item is an array",
         lumin::plist::Dictionary{
             {"items", lumin::plist::Array{lumin::plist::Array{}, row("PSGroupCell", "A")}}},
         "page: item 1 of \"items\" is not a dictionary",
         {},
         std::nullopt,
         {}},
        {"empty items",
         lumin::plist::Dictionary{{"items", lumin::plist::Array{}}},
         "",
         {},
         std::nullopt,
         {}},
        {"rows and a title",
         lumin::plist::Dictionary{{"title", "General"},
                                  {"items", lumin::plist::Array{row("PSGroupCell", "Look"),
                                                                row("PSSwitchCell", "Enabled"),
                                                                row("PSSliderCell", "Opacity")}}},
         "",
         {"Look", "Enabled", "Opacity"},
         "General",
         {}},
        {"a title that is not text",
         lumin::plist::Dictionary{{"title", 7},
                                  {"items", lumin::plist::Array{row("PSSwitchCell", "On")}}},
         "",
         {"On"},
         std::nullopt,
         {}},
        {"an unknown cell",
         lumin::plist::Dictionary{{"items", lumin::plist::Array{row("PSSwitchCell", "On"),
                                                                row("PSFancyCell", "Fancy")}}},
         "",
         {"On", "Fancy"},
         std::nullopt,
         {"page: item 2 (\"Fancy\") has the unknown cell \"PSFancyCell\"; shown as a plain row"}},
        {"no cell, with and without a label",
         lumin::plist::Dictionary{
             {"items", lumin::plist::Array{lumin::plist::Dictionary{{"label", "Bare"}},
                                           lumin::plist::Dictionary{{"cellClass", "MyCell"}}}}},
         "",
         {"Bare", "(none)"},
         std::nullopt,
         {"page: item 1 (\"Bare\") names no \"cell\"; shown as a plain row",
          "page: item 2 names no \"cell\"; shown as a plain row"}},
        {"a cell that is not text",
         lumin::plist::Dictionary{{"items", lumin::plist::Array{lumin::plist::Dictionary{
                                                {"cell", 6}, {"label", "Six"}}}}},
         "",
         {"Six"},
         std::nullopt,
         {"page: item 1 (\"Six\") names no \"cell\"; shown as a plain row"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "page" stands in for the file name and prefixes every problem and warning.
        auto read = pageDescriptionFrom(c.root, "page");
        EXPECT_EQ(read.problem, c.problem);
        // ASSERT stops the case when page and problem disagree, before page is dereferenced below.
        ASSERT_EQ(read.page.has_value(), c.problem.empty());
        if (!read.page) {
            continue;
        }
        // Every item is kept, including unknown or cell-less ones, so the labels list matches the
        // input order.
        EXPECT_EQ(labelsOf(read.page->items), c.labels);
        EXPECT_EQ(read.page->title, c.title);
        EXPECT_EQ(read.page->warnings, c.warnings);
    }
}

// Settings pages as tweaks ship them: XML, one in OpenStep text, one broken
// XML, and two preference-loader entry files.
TEST(PageDescriptionCorpus, EachFileLoadsWithItsRowsOrSaysWhyNot) {
    struct Expected {
        // Set to the expected item count for accepted files; unset when the file must be refused.
        std::optional<std::size_t> items; // none when the file is refused
        std::optional<std::string> title;
        std::string problem; // a part of the problem when refused
    };
    // Keyed by file name because directory order is unspecified. An entry with no items and no
    // title expects a refusal. A file can be accepted without a title, as one entry with 12 items
    // shows.
    const std::map<std::string, Expected> expected{
        {"0xkuj__NativeColorPickerCellExample__Resources__Root.plist",
         {2, "NativeColorPicker", ""}},
        {"AlexandraAurora__Kayoko__Preferences__Resources__Root.plist", {31, "Kayoko", ""}},
        {"AlexandraAurora__Kayoko__Preferences__layout__Library__PreferenceLoader__Preferences__"
         "KayokoPreferences.plist",
         {std::nullopt, std::nullopt, "not a page description (it has no \"items\")"}},
        {"CreatureSurvive__CSPrefsTest__Resources__Root.plist", {21, "prefsTest", ""}},
        {"EvanDbg__AppearanceSelectionTableCellDemo__Prefs__Resources__Root.plist",
         {4, "AppearanceSelectionTableCellDemo", ""}},
        {"L1ghtmann__IAmLazy__Resources__Root.plist", {6, "IAmLazy", ""}},
        {"Lessica__TrollSpeed__prefs__Resources__Root.plist", {9, "TrollSpeed", ""}},
        {"Luki120__Nita__Prefs__Resources__Root.plist", {std::nullopt, std::nullopt, ""}},
        {"NoahSaso__Pusher__Preferences__Resources__Root.plist", {10, "Pusher", ""}},
        {"PoomSmart__CAHighFPS__Preferences__Resources__Root.plist", {9, "CAHighFPS", ""}},
        {"Skittyblock__DarkShot__prefs__Resources__Root.plist", {8, "DarkShot", ""}},
        {"Treeki__FlicksForAll__prefs__Resources__Root.plist", {15, "FlicksForAll", ""}},
        {"benrosen78__facespro__prefs__Resources__Root.plist", {5, "Faces Pro", ""}},
        {"captinc__DarkModeToggle__Preferences__Resources__Root.plist", {14, "DarkModeToggle", ""}},
        {"codyd51__Freyr__Preferences__Resources__Root.plist", {13, "Freyr", ""}},
        {"hbang__NewTerm__Resources__Root.plist", {7, "Settings", ""}},
        {"hbang__NewTerm__prefs__Resources__About.plist", {11, "ABOUT", ""}},
        {"hbang__NewTerm__prefs__Resources__Root.plist", {15, "SETTINGS", ""}},
        {"p0358__PasteAndGo2__Prefs__Resources__Root.plist", {12, std::nullopt, ""}},
        // An entry file that also carries the page it opens.
        {"theos__templates__ios__activator_listener__layout__Library__PreferenceLoader__"
         "Preferences__@@PROJECTNAME@@__Preferences.plist",
         {1, "@@PROJECTNAME@@", ""}},
    };

    // LUMIN_CORPUS_DIR is supplied by the build; the files sit in its "rootplists" subfolder.
    const std::filesystem::path folder = std::filesystem::path(LUMIN_CORPUS_DIR) / "rootplists";
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // This file lists sources and is not a page, so it is neither read nor counted as seen.
        if (name == "SOURCES.tsv") {
            continue;
        }
        SCOPED_TRACE(name);
        seen.insert(name);
        auto read = readPageDescription(entry.path());
        auto found = expected.find(name);
        // A file missing from the table fails the test but does not stop the loop, and its problem
        // is printed to help fill in an entry.
        if (found == expected.end()) {
            ADD_FAILURE() << "a file the table does not know; problem: " << read.problem;
            continue;
        }
        const Expected& want = found->second;
        if (want.items) {
            // When an expected page is missing, the reader's problem is printed, and this file's
            // remaining checks are skipped.
            ASSERT_TRUE(read.page) << read.problem;
            EXPECT_EQ(read.page->items.size(), *want.items);
            EXPECT_EQ(read.page->title, want.title);
            EXPECT_TRUE(read.problem.empty());
        } else {
            EXPECT_FALSE(read.page);
            // rfind with position 0 matches only at the start, so the problem must begin with the
            // file's full path, which takes the place of "page".
            EXPECT_EQ(read.problem.rfind(entry.path().string(), 0), 0u) << read.problem;
            // Only a fragment of the message is pinned, since the path in front of it varies with
            // the machine.
            EXPECT_NE(read.problem.find(want.problem), std::string::npos) << read.problem;
        }
    }
    // The reverse check: every table entry must have been met in the folder.
    for (const auto& [name, want] : expected) {
        EXPECT_TRUE(seen.contains(name)) << name << " is not in the corpus";
    }
}

} // namespace
