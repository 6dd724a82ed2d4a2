/*
 * Tests the preference list controller with a page whose rows come from a build callback, and
 * whose reads and writes go to an in-memory map and an ordered log. Small helpers make group rows
 * and plain rows, build a page, and render its table as strings of section titles and cell texts,
 * so each case compares one vector. Table-driven cases cover sections, lookup by id, inserting and
 * removing rows, reloading, switch, slider and list rows, taps on links and buttons, and custom
 * group header views. Tests build the table, through table() or by putting the page in a window,
 * before they look at cells. Some tests then run the main loop after touches or taps so that
 * queued work finishes before the checks.
 */
#include "platform/preferences/PSListController.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/preferences/PSListItemsController.h"
#include "platform/preferences/PSSliderTableCell.h"
#include "platform/preferences/PSSwitchTableCell.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/render/UILabel.h"
#include "tests/platform/preferences/PreferencesTesting.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using lumin::preferences_test::textOf;

// A page whose rows are made in code, as a settings bundle's controller
// makes them when it does not load a page description; it keeps the values
// its rows read and notes what they write.
class CodePage : public PSListController {
    LUMIN_OBJECT(CodePage, PSListController)
public:
    // Runs whenever the page has no stored list: the first time, and again after a reload, as the
    // reload test expects. It gets the page itself so rows can name it as their target. Left
    // empty, it gives a page with no rows.
    std::function<std::vector<Ref<PSSpecifier>>(CodePage&)> build;
    // What readImpl answers, keyed by identifier. A missing key reads as nil, which lets tests
    // reach the row's default. writeImpl stores here too, so a later read sees the written value.
    std::map<std::string, Ref<NSObject>> values; // by row identifier
    // Setter calls and button actions, in order. Tests compare the whole vector, so one unexpected
    // extra write fails the case.
    std::vector<std::string> writes;             // "row = value"

private:
    // Builds the list lazily and keeps it in the controller's own field. Later calls return that
    // stored array instead of calling build again.
    Ref<NSArray> specifiersImpl() {
        if (!specifiersField()) {
            Ref<NSMutableArray> rows = NSMutableArray::array();
            if (build) {
                for (const Ref<PSSpecifier>& row : build(*this)) {
                    rows->addObject(row);
                }
            }
            setSpecifiersField(rows);
        }
        return specifiersField();
    }
    Ref<NSObject> readImpl(PSSpecifier* row) {
        // Matches the row by its identifier text. A row whose identifier is not in values reads as
        // nil.
        auto found = values.find(textOf(row->identifier()));
        return found == values.end() ? nullptr : found->second;
    }
    void writeImpl(NSObject* value, PSSpecifier* row) {
        // Only a boolean NSNumber shows as true/false here.
        std::string shown = textOf(Ref<NSObject>::retaining(value));
        // A number counts as boolean when its stored variant alternative is the one a true value
        // creates. numberWithBool(false) logs "enabled = false", while numberWithInt(2) keeps
        // textOf's form, which the list test expects as "style = #2".
        if (auto number = objc::cast<NSNumber>(Ref<NSObject>::retaining(value))) {
            if (number->value().index() == NSNumber::Value(true).index()) {
                shown = number->boolValue() ? "true" : "false";
            }
        }
        // Logs first and then stores under the same identifier, so a later read of the row returns
        // what was written; the list test relies on this when it goes back to the page.
        writes.push_back(textOf(row->identifier()) + " = " + shown);
        values[textOf(row->identifier())] = Ref<NSObject>::retaining(value);
    }
    // Target of a button whose action selector takes the row. It logs the row's identifier, which
    // the tap test sets to "button".
    void tappedWithRowImpl(PSSpecifier* row) {
        writes.push_back("tapped " + textOf(row->identifier()));
    }
    // Target of a button action that takes no argument.
    void tappedImpl() { writes.push_back("tapped"); }

public:
    using Specifiers = objc::Override<PSListController::Specifiers, &CodePage::specifiersImpl>;
    using Read = objc::Override<PSListController::ReadPreferenceValue, &CodePage::readImpl>;
    using Write = objc::Override<PSListController::SetPreferenceValue, &CodePage::writeImpl>;
    using TappedWithRow = objc::Message<"buttonTapped:", &CodePage::tappedWithRowImpl>;
    using Tapped = objc::Message<"plainTapped", &CodePage::tappedImpl>;
};
// Registers the class under a name that a row can give as its detail class, along with the three
// overrides and the two button actions. The tap test links to it by that string.
LUMIN_DEFINE_CLASS_NAMED(CodePage, "TestCodePage", CodePage::Specifiers, CodePage::Read,
                         CodePage::Write, CodePage::TappedWithRow, CodePage::Tapped)

Ref<PSSpecifier> group(const char* name, const char* id = nullptr, const char* footer = nullptr) {
    Ref<PSSpecifier> row = PSSpecifier::groupSpecifierWithName(NSString::from(name));
    // The optional id goes under the "id" key, which the lookup test finds with specifierForID.
    // The footer goes under "footerText" and shows as the section's footer title.
    if (id) {
        row->setPropertyForKey(NSString::from(id), NSString::from("id"));
    }
    if (footer) {
        row->setPropertyForKey(NSString::from(footer), NSString::from("footerText"));
    }
    return row;
}

// A row of the given cell type whose reads and writes go through the page. Its name is what
// specifierForID falls back to when no identifier is set.
Ref<PSSpecifier> row(CodePage& page, const char* name, PSCellType type = PSStaticTextCell) {
    return PSSpecifier::make(NSString::from(name), &page, type);
}

Ref<CodePage> pageWith(std::function<std::vector<Ref<PSSpecifier>>(CodePage&)> build) {
    // Stores the build callback on a fresh page. Tests then reach the rows through table(), a
    // window or the page's lookups.
    Ref<CodePage> page = objc::make<CodePage>();
    page->build = std::move(build);
    return page;
}

// The table as it shows: "[header|footer]" for each section, then the text
// of each of its cells.
std::vector<std::string> shown(CodePage& page) {
    std::vector<std::string> lines;
    Ref<UITableView> table = page.table();
    for (long section = 0; section < table->numberOfSections(); ++section) {
        // Headers and footers come from the controller's data source messages, sent directly. A
        // nil title becomes empty, so a section without a name reads "[]".
        Ref<NSString> header = PSListController::TitleForHeader::send(&page, table.get(), section);
        Ref<NSString> footer = PSListController::TitleForFooter::send(&page, table.get(), section);
        // A group named General with the footer About general gives "[General|About general]"; a
        // group with no footer gives "[Look]".
        lines.push_back("[" + (header ? header->utf8() : "") +
                        (footer ? "|" + footer->utf8() : "") + "]");
        for (long item = 0; item < table->numberOfRowsInSection(section); ++item) {
            Ref<UITableViewCell> cell =
                table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(item, section));
            // A nil cell is recorded as "(no cell)" instead of being skipped, so a missing cell
            // still fails the comparison.
            lines.push_back(cell ? textOf(cell->textLabel()->text()) : "(no cell)");
        }
    }
    return lines;
}

// Identifiers of the controller's displayed list, in order. Tests compare this list and the table
// separately after each change.
std::vector<std::string> displayed(const CodePage& page) {
    std::vector<std::string> ids;
    for (const Ref<PSSpecifier>& specifier : page.displayedSpecifiers()) {
        ids.push_back(textOf(specifier->identifier()));
    }
    return ids;
}

TEST(ListSections, AGroupRowStartsASectionWithItsLabelAndFooter) {
    struct Case {
        const char* name;
        std::function<std::vector<Ref<PSSpecifier>>(CodePage&)> build;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"two groups",
         [](CodePage& page) {
             return std::vector{group("General", "general", "About general"),
                                row(page, "Enabled", PSSwitchCell), row(page, "Name"),
                                group("Look"), row(page, "Opacity", PSSliderCell)};
         },
         {"[General|About general]", "Enabled", "Name", "[Look]", "Opacity"}},
        {"rows above the first group",
         [](CodePage& page) {
             // Rows placed before any group fall into a first section with no title, shown as
             // "[]".
             return std::vector{row(page, "Top"), group("Look"), row(page, "Below")};
         },
         {"[]", "Top", "[Look]", "Below"}},
        {"an empty group, and one without a name",
         [](CodePage& page) {
             // An empty group specifier starts a section with no title. Group A has no rows but
             // still shows as a section.
             return std::vector{group("A"), PSSpecifier::emptyGroupSpecifier(), row(page, "c")};
         },
         {"[A]", "[]", "c"}},
        {"no rows", [](CodePage&) { return std::vector<Ref<PSSpecifier>>{}; }, {}},
    };
    // An empty build gives a table with no sections, so shown returns an empty vector.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<CodePage> page = pageWith(c.build);
        EXPECT_EQ(shown(*page.get()), c.shown);
    }
}

TEST(ListSpecifiers, FoundByIdOrElseByName) {
    std::map<std::string, Ref<PSSpecifier>> made;
    Ref<CodePage> page = pageWith([&](CodePage& p) {
        // A group's "id" property acts as its identifier: "general" finds it, and its name
        // "General" does not.
        made["General"] = group("General", "general");
        made["Enabled"] = row(p, "Enabled", PSSwitchCell);
        // An identifier set on a row wins over its name: the row is found by "enabled" and no
        // longer by "Enabled".
        made["Enabled"]->setIdentifier(NSString::from("enabled"));
        made["Name"] = row(p, "Name");
        return std::vector{made["General"], made["Enabled"], made["Name"]};
    });
    // Asking for the table makes the page run build. Until then the map has no entries to compare
    // against.
    page->table();

    struct Case {
        const char* id; // nullptr for nil
        const char* found;
    };
    // Lookup uses exact text. Wrong case, unknown ids and nil find nothing.
    const Case cases[] = {
        {"general", "General"}, {"enabled", "Enabled"}, {"Name", "Name"}, {"General", nullptr},
        {"Enabled", nullptr},   {"missing", nullptr},   {"", nullptr},    {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "nil");
        Ref<PSSpecifier> found = page->specifierForID(c.id ? NSString::from(c.id) : nullptr);
        EXPECT_EQ(found.get(), c.found ? made[c.found].get() : nullptr);
    }
}

// Rows come and go while the page shows: where they land, in the list and
// in the table.
TEST(ListSpecifiers, InsertedAfterTheirAnchorAndRemoved) {
    using Rows = std::map<std::string, Ref<PSSpecifier>>;
    // Uses at, so a name missing from the map throws instead of adding a null row.
    auto list = [](Rows& rows, std::vector<const char*> names) {
        std::vector<Ref<NSObject>> objects;
        for (const char* name : names) {
            objects.push_back(rows.at(name));
        }
        return NSArray::from(std::move(objects));
    };
    // Makes a step that inserts, with animation, after the row whose identifier is after; nullptr
    // passes nil as the anchor.
    auto insert = [list](std::vector<const char*> names, const char* after) {
        return [list, names, after](CodePage& page, Rows& rows) {
            page.insertContiguousSpecifiersAfterSpecifierID(
                list(rows, names), after ? NSString::from(after) : nullptr, true);
        };
    };
    // Makes a step that removes the named rows, with animation.
    auto remove = [list](std::vector<const char*> names) {
        return [list, names](CodePage& page, Rows& rows) {
            page.removeContiguousSpecifiers(list(rows, names), true);
        };
    };
    struct Case {
        const char* name;
        std::vector<std::function<void(CodePage&, Rows&)>> steps;
        std::vector<std::string> displayed;
        std::vector<std::string> shown;
    };
    // By these expectations, an anchor that is nil or not on the page appends at the end. Rows
    // already on the page are skipped, not moved. Removing a group merges its rows into the
    // section above.
    const Case cases[] = {
        {"after a row",
         {insert({"x", "y"}, "a")},
         {"g1", "a", "x", "y", "b", "g2", "c"},
         {"[G1]", "a", "x", "y", "b", "[G2]", "c"}},
        {"after the last row",
         {insert({"x"}, "c")},
         {"g1", "a", "b", "g2", "c", "x"},
         {"[G1]", "a", "b", "[G2]", "c", "x"}},
        {"after a group",
         {insert({"x"}, "g2")},
         {"g1", "a", "b", "g2", "x", "c"},
         {"[G1]", "a", "b", "[G2]", "x", "c"}},
        {"after a row not on the page",
         {insert({"x"}, "nowhere")},
         {"g1", "a", "b", "g2", "c", "x"},
         {"[G1]", "a", "b", "[G2]", "c", "x"}},
        {"after nil",
         {insert({"x"}, nullptr)},
         {"g1", "a", "b", "g2", "c", "x"},
         {"[G1]", "a", "b", "[G2]", "c", "x"}},
        {"with a row already there",
         {insert({"a", "x"}, "c")},
         {"g1", "a", "b", "g2", "c", "x"},
         {"[G1]", "a", "b", "[G2]", "c", "x"}},
        {"the same rows twice",
         {insert({"x", "y"}, "a"), insert({"x", "y"}, "c")},
         {"g1", "a", "x", "y", "b", "g2", "c"},
         {"[G1]", "a", "x", "y", "b", "[G2]", "c"}},
        {"a section of their own",
         {insert({"g3", "z"}, "b")},
         {"g1", "a", "b", "g3", "z", "g2", "c"},
         {"[G1]", "a", "b", "[G3]", "z", "[G2]", "c"}},
        {"removed", {remove({"a", "b"})}, {"g1", "g2", "c"}, {"[G1]", "[G2]", "c"}},
        {"removed and put back",
         {remove({"a", "b"}), insert({"a", "b"}, "g1")},
         {"g1", "a", "b", "g2", "c"},
         {"[G1]", "a", "b", "[G2]", "c"}},
        {"removed one by one and put back in a chain",
         {remove({"a"}), remove({"b"}), insert({"a"}, "g1"), insert({"b"}, "a")},
         {"g1", "a", "b", "g2", "c"},
         {"[G1]", "a", "b", "[G2]", "c"}},
        {"removing a row not on the page",
         {remove({"x"})},
         {"g1", "a", "b", "g2", "c"},
         {"[G1]", "a", "b", "[G2]", "c"}},
        {"removing a group: its rows join the section above",
         {remove({"g2"})},
         {"g1", "a", "b", "c"},
         {"[G1]", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        // Every row, including those inserted later, is made inside build so that each has the
        // page as its target. Only the first five go on the page.
        Ref<CodePage> page = pageWith([&](CodePage& p) {
            rows = {{"g1", group("G1", "g1")}, {"a", row(p, "a")},        {"b", row(p, "b")},
                    {"g2", group("G2", "g2")}, {"c", row(p, "c")},        {"x", row(p, "x")},
                    {"y", row(p, "y")},        {"g3", group("G3", "g3")}, {"z", row(p, "z")}};
            return std::vector{rows["g1"], rows["a"], rows["b"], rows["g2"], rows["c"]};
        });
        // Builds the table first, so the steps change a page that is already showing, as the
        // animated calls expect.
        page->table();
        for (const auto& step : c.steps) {
            step(*page.get(), rows);
        }
        EXPECT_EQ(displayed(*page.get()), c.displayed);
        EXPECT_EQ(shown(*page.get()), c.shown);
    }
}

TEST(ListSpecifiers, ReloadingAsksForTheRowsAgain) {
    std::vector<const char*> names{"a", "b"};
    // The lambda captures names by reference, so changing names later changes what the next build
    // makes.
    Ref<CodePage> page = pageWith([&](CodePage& p) {
        std::vector<Ref<PSSpecifier>> rows{group("G", "g")};
        for (const char* name : names) {
            rows.push_back(row(p, name));
        }
        return rows;
    });
    EXPECT_EQ(shown(*page.get()), (std::vector<std::string>{"[G]", "a", "b"}));

    // The list is kept: a change in what `specifiers` would build shows only
    // once the page reloads its rows, and rows put in by hand go with it.
    names = {"c"};
    // x is inserted by hand after b, without animation, so it exists only in the stored list.
    page->insertContiguousSpecifiersAfterSpecifierID(NSArray::from({row(*page.get(), "x")}),
                                                     NSString::from("b"), false);
    EXPECT_EQ(displayed(*page.get()), (std::vector<std::string>{"g", "a", "b", "x"}));

    // The reload runs build again, now with names {"c"}. It drops the old rows and the
    // hand-inserted x, so a is no longer found.
    page->reloadSpecifiers();
    EXPECT_EQ(displayed(*page.get()), (std::vector<std::string>{"g", "c"}));
    EXPECT_EQ(shown(*page.get()), (std::vector<std::string>{"[G]", "c"}));
    EXPECT_TRUE(page->specifierForID(NSString::from("c")));
    EXPECT_FALSE(page->specifierForID(NSString::from("a")));
}

// ---- cells --------------------------------------------------------------------------

Ref<PSSwitchTableCell> switchCell(CodePage& page, const Ref<PSSpecifier>& specifier) {
    // Null when the row has no cell or its cell is of another class; callers catch this with
    // ASSERT_TRUE.
    return objc::cast<PSSwitchTableCell>(page.cellForSpecifier(specifier));
}

TEST(ListSwitchRow, ShowsTheGetterValueAndHandsTheFlipToTheSetter) {
    struct Case {
        const char* name;
        std::function<Ref<NSObject>()> value;    // what the getter answers
        std::function<Ref<NSObject>()> fallback; // the row's "default"
        bool on;
    };
    auto none = [] {
        return Ref<NSObject>();
    };
    // The getter's answer wins over the default, even when it is false. The strings "1" and "YES"
    // count as on, and "0" as off. With no answer the "default" property decides, and with neither
    // the switch is off.
    const Case cases[] = {
        {"true", [] { return NSNumber::numberWithBool(true); }, none, true},
        {"false", [] { return NSNumber::numberWithBool(false); }, none, false},
        {"false over a default of true", [] { return NSNumber::numberWithBool(false); },
         [] { return NSNumber::numberWithBool(true); }, false},
        {"\"1\"", [] { return NSString::from("1"); }, none, true},
        {"\"YES\"", [] { return NSString::from("YES"); }, none, true},
        {"\"0\"", [] { return NSString::from("0"); }, none, false},
        {"nothing, a default of true", none, [] { return NSNumber::numberWithBool(true); }, true},
        {"nothing, a default of \"YES\"", none, [] { return NSString::from("YES"); }, true},
        {"nothing, a default of \"NO\"", none, [] { return NSString::from("NO"); }, false},
        {"nothing, no default", none, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PSSpecifier> enabled;
        Ref<CodePage> page = pageWith([&](CodePage& p) {
            enabled = row(p, "Enabled", PSSwitchCell);
            enabled->setIdentifier(NSString::from("enabled"));
            // For the none cases, the default passed here is a null object.
            enabled->setPropertyForKey(c.fallback(), NSString::from("default"));
            return std::vector{group("G"), enabled};
        });
        // Only a value that exists is stored, so the none cases leave the key absent and the read
        // answers nil.
        if (Ref<NSObject> value = c.value()) {
            page->values["enabled"] = value;
        }
        page->table();
        Ref<PSSwitchTableCell> cell = switchCell(*page.get(), enabled);
        ASSERT_TRUE(cell);
        EXPECT_EQ(textOf(cell->textLabel()->text()), "Enabled");
        EXPECT_EQ(cell->control()->isOn(), c.on);
        // Showing the value must not write it back.
        EXPECT_TRUE(page->writes.empty());

        cell->control()->setOn(!c.on);
        // Flips the switch and sends the value-changed event by hand. The setter must get the new
        // boolean: a switch that was on logs "enabled = false".
        cell->control()->sendActionsForControlEvents(UIControlEventValueChanged);
        EXPECT_EQ(page->writes, (std::vector<std::string>{std::string("enabled = ") +
                                                          (c.on ? "false" : "true")}));
    }
}

// Where a view's point is in its window.
CGPoint inWindow(Ref<UIView> view, CGPoint point) {
    // Adds each view's frame origin minus its bounds origin while walking up to the window. A
    // point (10, 5) in a control at (20, 40) inside a cell at (0, 100) in the window becomes (30,
    // 145).
    for (Ref<UIView> parent = view->superview(); parent; parent = parent->superview()) {
        point.x += view->frame().origin.x - view->bounds().origin.x;
        point.y += view->frame().origin.y - view->bounds().origin.y;
        view = parent;
    }
    return point;
}

TEST(ListSwitchRow, ATapOnTheSwitchInAWindowWritesTheNewValue) {
    Ref<PSSpecifier> enabled;
    Ref<CodePage> page = pageWith([&](CodePage& p) {
        enabled = row(p, "Enabled", PSSwitchCell);
        enabled->setIdentifier(NSString::from("enabled"));
        return std::vector{group("G"), enabled};
    });
    page->values["enabled"] = NSNumber::numberWithBool(true);
    Ref<UIWindow> window = objc::make<UIWindow>();
    // A phone-sized window gives the table a width, so the cells lay out and the switch has a size
    // to aim at.
    window->setFrame(CGRectMake(0, 0, 375, 812));
    window->setRootViewController(page);
    window->layoutIfNeeded();

    Ref<PSSwitchTableCell> cell = switchCell(*page.get(), enabled);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->control()->isOn());
    const CGSize size = cell->control()->bounds().size;
    // Touches the switch's centre, converted into the window's coordinates, which sendTouch takes.
    const CGPoint at = inWindow(cell->control(), CGPoint{size.width / 2, size.height / 2});
    // Began and Ended at the same point, with rising timestamps, make a tap.
    window->sendTouch(UITouchPhaseBegan, at, 1);
    window->sendTouch(UITouchPhaseEnded, at, 1.1);
    // Runs the work the tap queued, so that the action has reached the setter before the checks.
    lumin::dispatch::RunLoop::main().runUntilIdle();

    EXPECT_FALSE(cell->control()->isOn());
    EXPECT_EQ(page->writes, (std::vector<std::string>{"enabled = false"}));
}

TEST(ListSliderRow, TakesItsRangeAndShowsItsValue) {
    struct Case {
        const char* name;
        std::map<std::string, std::function<Ref<NSObject>()>> properties;
        std::function<Ref<NSObject>()> value; // what the getter answers
        float minimum;
        float maximum;
        float shownValue;
        std::optional<std::string> label; // none: no value label
    };
    auto number = [](double value) {
        return [value] {
            return NSNumber::numberWithDouble(value);
        };
    };
    auto text = [](const char* value) {
        return [value]() -> Ref<NSObject> {
            return NSString::from(value);
        };
    };
    auto none = [] {
        return Ref<NSObject>();
    };
    // The range comes from min and max, each a number or numeric text, and is 0 to 1 when neither
    // is given. showValue, as a number or text, turns on a value label. The value shown is the
    // getter's answer, else the default, else the minimum. Text that is not a number falls back to
    // the default. The label shows whole values without decimals and other values with two places,
    // such as "7" and "2.50".
    const Case cases[] = {
        {"numbers",
         {{"min", number(0)}, {"max", number(10)}, {"showValue", number(1)}},
         number(7),
         0,
         10,
         7,
         "7"},
        {"text, as OpenStep lists hold it",
         {{"min", text("0")}, {"max", text("10")}, {"showValue", text("YES")}},
         text("2.5"),
         0,
         10,
         2.5f,
         "2.50"},
        {"no range: 0 to 1, no label", {}, number(0.25), 0, 1, 0.25f, std::nullopt},
        {"showValue off",
         {{"max", number(5)}, {"showValue", text("0")}},
         number(3),
         0,
         5,
         3,
         std::nullopt},
        {"no value: the default",
         {{"min", text("5")},
          {"max", text("20")},
          {"default", number(8)},
          {"showValue", text("1")}},
         none,
         5,
         20,
         8,
         "8"},
        {"no value, no default: the minimum",
         {{"min", number(2)}, {"max", number(4)}, {"showValue", number(1)}},
         none,
         2,
         4,
         2,
         "2"},
        {"text that is no number: the default",
         {{"max", number(10)}, {"default", number(6)}},
         text("lots"),
         0,
         10,
         6,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PSSpecifier> opacity;
        Ref<CodePage> page = pageWith([&](CodePage& p) {
            opacity = row(p, "Opacity", PSSliderCell);
            opacity->setIdentifier(NSString::from("opacity"));
            for (const auto& [key, make] : c.properties) {
                opacity->setPropertyForKey(make(), NSString::from(key));
            }
            return std::vector{group("G"), opacity};
        });
        if (Ref<NSObject> value = c.value()) {
            page->values["opacity"] = value;
        }
        page->table();
        auto cell = objc::cast<PSSliderTableCell>(page->cellForSpecifier(opacity));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->control()->minimumValue(), c.minimum);
        EXPECT_EQ(cell->control()->maximumValue(), c.maximum);
        EXPECT_FLOAT_EQ(cell->control()->value(), c.shownValue);
        // The cell must have a value label exactly when the case expects one.
        ASSERT_EQ(cell->valueLabel() != nullptr, c.label.has_value());
        if (c.label) {
            EXPECT_EQ(textOf(cell->valueLabel()->text()), *c.label);
        }

        // Letting go hands the value to the setter as a number.
        cell->control()->setValue(c.maximum);
        cell->control()->sendActionsForControlEvents(UIControlEventValueChanged);
        char expected[48];
        // %g prints whole numbers without decimals, so a maximum of 10 expects "opacity = #10".
        std::snprintf(expected, sizeof expected, "opacity = #%g", c.maximum);
        EXPECT_EQ(page->writes, (std::vector<std::string>{expected}));
        if (c.label) {
            char label[16];
            // After the write, the label shows the new value. Every maximum in the cases is whole,
            // so %g gives the same text as the label's whole-number form.
            std::snprintf(label, sizeof label, "%g", c.maximum);
            EXPECT_EQ(textOf(cell->valueLabel()->text()), label);
        }
    }
}

// ---- taps -----------------------------------------------------------------------------

// A page in a navigation controller in a window, as the Settings app shows it.
struct Shown {
    // Wraps the page in a navigation controller inside a 375 by 812 window and lays it out. Cells
    // then have frames, and detail pages that get pushed land on the navigation stack.
    explicit Shown(Ref<CodePage> root) : page(std::move(root)) {
        navigation->initWithRootViewController(page);
        window->setFrame(CGRectMake(0, 0, 375, 812));
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    void tap(const Ref<PSSpecifier>& specifier) {
        Ref<UITableView> table = page->table();
        Ref<UITableViewCell> cell = page->cellForSpecifier(specifier);
        ASSERT_TRUE(cell);
        // Selects the row by sending the table delegate's select message with the cell's index
        // path, instead of a touch.
        PSListController::DidSelectRow::send(page.get(), table.get(),
                                             table->indexPathForCell(cell).get());
        // Runs any push or action that the selection queued, so callers can read the navigation
        // stack and the log right away.
        lumin::dispatch::RunLoop::main().runUntilIdle();
    }
    Ref<CodePage> page;
    Ref<UINavigationController> navigation = objc::make<UINavigationController>();
    Ref<UIWindow> window = objc::make<UIWindow>();
};

std::string classNameOf(const NSObject* object) {
    // Gives the runtime class name, so test classes compare by their registered names, such as
    // "TestCodePage".
    return object ? class_getName(object_getClass(object)) : "(nil)";
}

TEST(ListTaps, ALinkOpensItsDetailAndAButtonSendsItsAction) {
    CodePage::staticClass(); // so that a row can name it
    struct Case {
        const char* name;
        PSCellType type;
        std::map<std::string, std::string> properties;
        std::string top; // the class on top of the navigation afterwards
        std::vector<std::string> heard;
    };
    // A link row pushes its detail class only when that class exists and is a controller;
    // otherwise the page stays on top. A list row with no detail opens a list items page. A button
    // sends its action to the row's target, and passes the row when the selector takes one. An
    // action the target does not answer, and a tap on a switch row, do nothing.
    const Case cases[] = {
        {"a link to a list page",
         PSLinkCell,
         {{"detail", "PSListItemsController"}},
         "PSListItemsController",
         {}},
        {"a link to a page of a bundle's class",
         PSLinkCell,
         {{"detail", "TestCodePage"}},
         "TestCodePage",
         {}},
        {"a list row without a detail", PSLinkListCell, {}, "PSListItemsController", {}},
        {"a link to a class that does not exist",
         PSLinkCell,
         {{"detail", "NoSuchPage"}},
         "TestCodePage",
         {}},
        {"a link to a class that is no controller",
         PSLinkCell,
         {{"detail", "NSString"}},
         "TestCodePage",
         {}},
        {"a link without a detail", PSLinkCell, {}, "TestCodePage", {}},
        {"a button whose action takes the row",
         PSButtonCell,
         {{"action", "buttonTapped:"}},
         "TestCodePage",
         {"tapped button"}},
        {"a button whose action takes nothing",
         PSButtonCell,
         {{"action", "plainTapped"}},
         "TestCodePage",
         {"tapped"}},
        {"a button whose action the target does not answer",
         PSButtonCell,
         {{"action", "noSuchAction:"}},
         "TestCodePage",
         {}},
        {"a button without an action", PSButtonCell, {}, "TestCodePage", {}},
        {"a switch row", PSSwitchCell, {}, "TestCodePage", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PSSpecifier> tapped;
        Shown shown(pageWith([&](CodePage& p) {
            tapped = row(p, "Tapped", c.type);
            // The one-argument action logs this identifier, giving "tapped button".
            tapped->setIdentifier(NSString::from("button"));
            for (const auto& [key, value] : c.properties) {
                tapped->setPropertyForKey(NSString::from(value), NSString::from(key));
            }
            return std::vector{group("G"), tapped};
        }));
        shown.tap(tapped);
        Ref<UIViewController> top = shown.navigation->topViewController();
        EXPECT_EQ(classNameOf(top.get()), c.top);
        EXPECT_EQ(shown.page->writes, c.heard);
        // The comparison is by identity, so only a page that was pushed gets the specifier and
        // title checks.
        if (top.get() != shown.page.get()) {
            // The page that opens knows the row that led to it, and takes its name.
            auto opened = objc::cast<PSListController>(top);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->specifier().get(), tapped.get());
            EXPECT_EQ(textOf(opened->title()), "Tapped");
        }
    }
}

// Lists the text of each displayed row that has a cell, with " *" when its accessory is a
// checkmark. Rows without a cell are left out.
std::vector<std::string> checked(PSListController& list) {
    std::vector<std::string> lines;
    for (const Ref<PSSpecifier>& item : list.displayedSpecifiers()) {
        if (Ref<UITableViewCell> cell = list.cellForSpecifier(item)) {
            lines.push_back(
                textOf(cell->textLabel()->text()) +
                (cell->accessoryType() == UITableViewCellAccessoryCheckmark ? " *" : ""));
        }
    }
    return lines;
}

// A list row: its page shows one row per title with the current value
// checked; a choice goes to the row's setter, and the row shows its title.
TEST(ListItems, AChoiceIsWrittenCheckedAndShownOnTheRow) {
    Ref<PSSpecifier> style;
    Shown shown(pageWith([&](CodePage& p) {
        style = row(p, "Style", PSLinkListCell);
        style->setIdentifier(NSString::from("style"));
        // validValues and validTitles pair by position, so the value 1 shows as Colored.
        style->setPropertyForKey(
            NSArray::from({NSNumber::numberWithInt(0), NSNumber::numberWithInt(1),
                           NSNumber::numberWithInt(2)}),
            NSString::from("validValues"));
        style->setPropertyForKey(
            NSArray::from(
                {NSString::from("Default"), NSString::from("Colored"), NSString::from("Tinted")}),
            NSString::from("validTitles"));
        return std::vector{group("Look"), style};
    }));
    // The value is set after the page is showing, so only reloading this row makes its cell read
    // it again.
    shown.page->values["style"] = NSNumber::numberWithInt(1);
    shown.page->reloadSpecifier(style);
    Ref<UITableViewCell> rowCell = shown.page->cellForSpecifier(style);
    ASSERT_TRUE(rowCell);
    // The row shows the title paired with the current value in its detail label.
    EXPECT_EQ(textOf(rowCell->detailTextLabel()->text()), "Colored");
    EXPECT_EQ(rowCell->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);

    shown.tap(style);
    auto list = objc::cast<PSListItemsController>(shown.navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(checked(*list.get()), (std::vector<std::string>{"Default", "Colored *", "Tinted"}));

    Ref<UITableView> table = list->table();
    // Choosing index 2 picks the third value. It is written as the number 2, logged "style = #2",
    // and the checkmark moves to Tinted.
    PSListController::DidSelectRow::send(list.get(), table.get(),
                                         NSIndexPath::indexPathForRowInSection(2, 0).get());
    EXPECT_EQ(shown.page->writes, (std::vector<std::string>{"style = #2"}));
    EXPECT_EQ(checked(*list.get()), (std::vector<std::string>{"Default", "Colored", "Tinted *"}));

    // Back on the page, the row shows the new choice.
    shown.navigation->popViewControllerAnimated(false);
    // Runs the work the pop queued before the row's cell is read again.
    lumin::dispatch::RunLoop::main().runUntilIdle();
    rowCell = shown.page->cellForSpecifier(style);
    ASSERT_TRUE(rowCell);
    EXPECT_EQ(textOf(rowCell->detailTextLabel()->text()), "Tinted");
}

// The slider writes once, when the finger lifts, not for every point it passes.
TEST(ListSliderRow, ADragInAWindowWritesOnceWhenTheFingerLifts) {
    Ref<PSSpecifier> opacity;
    Shown shown(pageWith([&](CodePage& p) {
        opacity = row(p, "Opacity", PSSliderCell);
        opacity->setIdentifier(NSString::from("opacity"));
        opacity->setPropertyForKey(NSNumber::numberWithInt(100), NSString::from("max"));
        opacity->setPropertyForKey(NSNumber::numberWithBool(true), NSString::from("showValue"));
        return std::vector{group("G"), opacity};
    }));
    auto cell = objc::cast<PSSliderTableCell>(shown.page->cellForSpecifier(opacity));
    ASSERT_TRUE(cell);
    Ref<UISlider> slider = cell->control();
    const CGSize size = slider->bounds().size;
    // A slider wider than 100 points keeps the three touch points well apart.
    ASSERT_GT(size.width, 100);
    // The drag starts at the left edge, at the minimum 0, then moves to the halfway point and the
    // three-quarter point.
    const CGPoint start = inWindow(slider, CGPoint{0, size.height / 2});
    const CGPoint middle = inWindow(slider, CGPoint{size.width / 2, size.height / 2});
    const CGPoint end = inWindow(slider, CGPoint{size.width * 3 / 4, size.height / 2});

    shown.window->sendTouch(UITouchPhaseBegan, start, 1);
    shown.window->sendTouch(UITouchPhaseMoved, middle, 1.1);
    lumin::dispatch::RunLoop::main().runUntilIdle();
    EXPECT_GT(slider->value(), 0);
    // Mid-drag the value has moved, but nothing has been written yet.
    EXPECT_TRUE(shown.page->writes.empty());

    shown.window->sendTouch(UITouchPhaseMoved, end, 1.2);
    shown.window->sendTouch(UITouchPhaseEnded, end, 1.3);
    lumin::dispatch::RunLoop::main().runUntilIdle();
    const float value = slider->value();
    // The finger ends at three quarters of the track, so the value falls strictly between 50 and
    // 100. The exact figure depends on layout, so the expected text is built from the value read
    // back.
    EXPECT_GT(value, 50);
    EXPECT_LT(value, 100);
    char expected[48];
    std::snprintf(expected, sizeof expected, "opacity = #%g", static_cast<double>(value));
    EXPECT_EQ(shown.page->writes, (std::vector<std::string>{expected}));
    char label[16];
    // Whole values show without decimals and others with two places: 75 shows as "75" and 74.5 as
    // "74.50".
    std::snprintf(label, sizeof label, value == std::floor(value) ? "%.0f" : "%.2f",
                  static_cast<double>(value));
    EXPECT_EQ(textOf(cell->valueLabel()->text()), label);
}

// ---- group headers ----------------------------------------------------------------------

// A header view a group row names, made with its row; the tall one asks for
// its own height.
class PlainHeader : public UIView {
    LUMIN_OBJECT(PlainHeader, UIView)
public:
    // The row passed to initWithSpecifier:, kept so the test can check that the header was made
    // with its group row.
    Ref<PSSpecifier> madeWith;

private:
    Ref<NSObject> initWithSpecifierImpl(PSSpecifier* specifier) {
        // Uses a fixed 100 by 30 frame. The height of 30 that the test expects for this class
        // comes from it.
        Ref<NSObject> self = initWithFrame(CGRectMake(0, 0, 100, 30));
        madeWith = Ref<PSSpecifier>::retaining(specifier);
        return self;
    }

public:
    using InitWithSpecifier =
        objc::Message<"initWithSpecifier:", &PlainHeader::initWithSpecifierImpl>;
};
// Registered under the name a group row gives as its "headerCellClass".
LUMIN_DEFINE_CLASS_NAMED(PlainHeader, "TestPlainHeader", PlainHeader::InitWithSpecifier)

class TallHeader : public PlainHeader {
    LUMIN_OBJECT(TallHeader, PlainHeader)
private:
    // Answers 120 for any positive width and 0 otherwise. The test expects this height to replace
    // the 30-point frame the class inherits.
    CGFloat preferredHeightImpl(CGFloat width) { return width > 0 ? 120 : 0; }

public:
    using PreferredHeight =
        objc::Message<"preferredHeightForWidth:", &TallHeader::preferredHeightImpl>;
};
LUMIN_DEFINE_CLASS_NAMED(TallHeader, "TestTallHeader", TallHeader::PreferredHeight)

TEST(ListHeaders, AGroupsHeaderCellClassIsMadeWithTheRowAndSizedByIt) {
    PlainHeader::staticClass(); // so that a row can name them
    TallHeader::staticClass();
    struct Case {
        const char* headerClass;
        std::string shownClass;
        std::optional<CGFloat> height; // none: the table's own choice
    };
    // A class name that does not exist, or one that is not a view, gives the table's default
    // header, a UILabel. Those cases have no height check.
    const Case cases[] = {
        {"TestTallHeader", "TestTallHeader", 120},
        {"TestPlainHeader", "TestPlainHeader", 30},
        {"NoSuchHeader", "UILabel", std::nullopt},
        {"NSString", "UILabel", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headerClass);
        Ref<PSSpecifier> look;
        Shown shown(pageWith([&](CodePage& p) {
            look = group("Look");
            look->setPropertyForKey(NSString::from(c.headerClass),
                                    NSString::from("headerCellClass"));
            return std::vector{look, row(p, "a")};
        }));
        Ref<UIView> header = shown.page->table()->headerViewForSection(0);
        ASSERT_TRUE(header);
        EXPECT_EQ(classNameOf(header.get()), c.shownClass);
        // The cast is null for the UILabel cases, so madeWith is checked only for the two test
        // classes.
        if (auto made = objc::cast<PlainHeader>(header)) {
            EXPECT_EQ(made->madeWith.get(), look.get());
        }
        if (c.height) {
            EXPECT_EQ(header->frame().size.height, *c.height);
        }
    }
}

} // namespace
