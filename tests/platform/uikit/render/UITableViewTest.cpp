/*
 * Tests a grouped UITableView end to end: how it lays out sections, rows and titles, which data
 * source and delegate answers it takes or defaults, how row and section updates keep or replace
 * cells, how selection follows rows, how touches sent through a window select rows or reach
 * accessories, how it answers messages by selector, and the colours it renders. TestSource answers
 * from plain vectors and logs each cell it is asked for, and TestDelegate logs what it is told, so
 * tests compare those logs against expected lists. A test changes the source's `sections` first
 * and only then tells the table, because the table asks the source again for counts and cells.
 * Frames are read only after `layoutIfNeeded` or, in the touch fixture, after the main run loop
 * settles.
 */
#include "platform/uikit/render/UITableView.h"

#include "RenderTesting.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSIndexPath.h"
#include "platform/foundation/NSIndexSet.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/render/TableAppearance.h"
#include "platform/uikit/render/UILabel.h"
#include "tests/platform/uikit/GeometryPrinting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace table = lumin::uikit::table;
using lumin::dispatch::RunLoop;
using lumin::render_test::drawsIn;
using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;

namespace {

// Gives the "section.row" text used in every expected list, for example name(1, 0) is "1.0".
std::string name(long section, long row) {
    return std::to_string(section) + "." + std::to_string(row);
}

// Takes the section first, although the factory takes the row first, so call sites read in section
// order.
Ref<NSIndexPath> path(long section, long row) {
    return NSIndexPath::indexPathForRowInSection(row, section);
}

// A null path prints as "none", which the tests use as the expected value for "no row".
std::string nameOf(const Ref<NSIndexPath>& indexPath) {
    return indexPath ? name(indexPath->section(), indexPath->row()) : "none";
}

// ---- a data source and a delegate of the test's own --------------------------------------

struct SectionData {
    // Empty header or footer strings stand for no title; see textOrNone.
    SectionData(std::vector<std::string> rows = {}, std::string header = "",
                std::string footer = "")
        : rows(std::move(rows)), header(std::move(header)), footer(std::move(footer)) {}

    // Each string becomes the text label of one cell, in order.
    std::vector<std::string> rows;
    std::string header; // none when empty
    std::string footer;
};

// Answers from `sections`; remembers which cells it was asked for.
class TestSource : public NSObject {
    LUMIN_OBJECT(TestSource, NSObject)
public:
    // The returned object's `sections` stays public so tests can rewrite it before reloads and
    // updates.
    static Ref<TestSource> with(std::vector<SectionData> sections) {
        auto source = objc::make<TestSource>();
        source->sections = std::move(sections);
        return source;
    }

    std::vector<SectionData> sections;
    // The style given to every cell that cellFor makes.
    UITableViewCellStyle style = UITableViewCellStyleDefault;
    // Called on every cell made, to add an accessory, say.
    std::function<void(UITableViewCell&, long section, long row)> configure;
    // Names of the rows asked for, in call order; tests clear it before a change and compare it
    // afterwards.
    std::vector<std::string> cellsAsked;

private:
    // Out-of-range sections give null, so the count and title answers fall back to zero rows or no
    // title instead of indexing past the vector.
    const SectionData* sectionAt(long section) const {
        return section >= 0 && static_cast<std::size_t>(section) < sections.size()
                   ? &sections[static_cast<std::size_t>(section)]
                   : nullptr;
    }
    long sectionCount(UITableView*) { return static_cast<long>(sections.size()); }
    long rowCount(UITableView*, long section) {
        return sectionAt(section) ? static_cast<long>(sectionAt(section)->rows.size()) : 0;
    }
    // Makes a new cell on every call and never dequeues one, so a cell pointer that survives an
    // update shows the table kept that cell. The row is indexed unchecked, which relies on the
    // table asking only for rows within the counts it was given.
    Ref<UITableViewCell> cellFor(UITableView*, NSIndexPath* indexPath) {
        cellsAsked.push_back(name(indexPath->section(), indexPath->row()));
        auto cell = UITableViewCell::create(style, NSString::from("row"));
        cell->textLabel()->setText(NSString::from(
            sectionAt(indexPath->section())->rows[static_cast<std::size_t>(indexPath->row())]));
        if (configure) {
            configure(*cell.get(), indexPath->section(), indexPath->row());
        }
        return cell;
    }
    // Maps the empty string to a null title, which the table treats as having no header or footer.
    static Ref<NSString> textOrNone(const std::string& text) {
        return text.empty() ? nullptr : NSString::from(text);
    }
    Ref<NSString> headerTitle(UITableView*, long section) {
        return sectionAt(section) ? textOrNone(sectionAt(section)->header) : nullptr;
    }
    Ref<NSString> footerTitle(UITableView*, long section) {
        return sectionAt(section) ? textOrNone(sectionAt(section)->footer) : nullptr;
    }

public:
    using Sections = objc::Message<"numberOfSectionsInTableView:", &TestSource::sectionCount>;
    using Rows = objc::Message<"tableView:numberOfRowsInSection:", &TestSource::rowCount>;
    using Cell = objc::Message<"tableView:cellForRowAtIndexPath:", &TestSource::cellFor>;
    using Header = objc::Message<"tableView:titleForHeaderInSection:", &TestSource::headerTitle>;
    using Footer = objc::Message<"tableView:titleForFooterInSection:", &TestSource::footerTitle>;
};
// Registers the class under its own name with the five messages above, so the table finds each
// answer by selector.
LUMIN_DEFINE_CLASS_NAMED(TestSource, "TestTableSource", Sections, Rows, Cell, Header, Footer)

// Only the row count: every other question takes its default.
class RowsOnlySource : public NSObject {
    LUMIN_OBJECT(RowsOnlySource, NSObject)
private:
    // Answers two rows for any section; with no section count given, the table falls back to one
    // section (see "rows only" below).
    long rowCount(UITableView*, long) { return 2; }

public:
    using Rows = objc::Message<"tableView:numberOfRowsInSection:", &RowsOnlySource::rowCount>;
};
LUMIN_DEFINE_CLASS_NAMED(RowsOnlySource, "TestTableRowsOnlySource", Rows)

// Writes down what it is told.
class TestDelegate : public NSObject {
    LUMIN_OBJECT(TestDelegate, NSObject)
public:
    // Lines such as "select 0.1", "deselect 0.0" or "info 0.0", in the order the table sent them.
    std::vector<std::string> heard;
    // Row names in the order willDisplay was sent; the sizing test expects each row exactly once.
    std::vector<std::string> displayed;

private:
    void didSelect(UITableView*, NSIndexPath* indexPath) {
        heard.push_back("select " + nameOf(Ref<NSIndexPath>::retaining(indexPath)));
    }
    void didDeselect(UITableView*, NSIndexPath* indexPath) {
        heard.push_back("deselect " + nameOf(Ref<NSIndexPath>::retaining(indexPath)));
    }
    void accessoryTapped(UITableView*, NSIndexPath* indexPath) {
        heard.push_back("info " + nameOf(Ref<NSIndexPath>::retaining(indexPath)));
    }
    void willDisplay(UITableView* table, UITableViewCell* cell, NSIndexPath* indexPath) {
        // Told with the cell in place.
        EXPECT_EQ(table->cellForRowAtIndexPath(indexPath).get(), cell);
        displayed.push_back(nameOf(Ref<NSIndexPath>::retaining(indexPath)));
    }

public:
    using DidSelect = objc::Message<"tableView:didSelectRowAtIndexPath:", &TestDelegate::didSelect>;
    using DidDeselect =
        objc::Message<"tableView:didDeselectRowAtIndexPath:", &TestDelegate::didDeselect>;
    using AccessoryTapped = objc::Message<"tableView:accessoryButtonTappedForRowWithIndexPath:",
                                          &TestDelegate::accessoryTapped>;
    using WillDisplay =
        objc::Message<"tableView:willDisplayCell:forRowAtIndexPath:", &TestDelegate::willDisplay>;
};
LUMIN_DEFINE_CLASS_NAMED(TestDelegate, "TestTableDelegate", DidSelect, DidDeselect, AccessoryTapped,
                         WillDisplay)

// Row 0.1 is 80 high; section 1 has a 50-point header view of its own, and
// section 0 a footer view as high as its frame.
class SizingDelegate : public TestDelegate {
    LUMIN_OBJECT(SizingDelegate, TestDelegate)
public:
    // Starts with a zero frame; the table is expected to give it the full width and the 50 points
    // from headerHeight.
    Ref<UIView> header = objc::make<UIView>();
    // The 20-point height is kept by the table because no footer height is answered; only the
    // origin and width change.
    Ref<UIView> footer = [] {
        auto view = objc::make<UIView>();
        view->setFrame(CGRectMake(0, 0, 10, 20));
        return view;
    }();

private:
    // UITableViewAutomaticDimension hands every other row back to the table's own height, 44 by
    // default or whatever setRowHeight set.
    CGFloat rowHeight(UITableView*, NSIndexPath* indexPath) {
        return indexPath->section() == 0 && indexPath->row() == 1 ? 80
                                                                  : UITableViewAutomaticDimension;
    }
    Ref<UIView> headerView(UITableView*, long section) { return section == 1 ? header : nullptr; }
    CGFloat headerHeight(UITableView*, long section) {
        return section == 1 ? 50 : UITableViewAutomaticDimension;
    }
    Ref<UIView> footerView(UITableView*, long section) { return section == 0 ? footer : nullptr; }

public:
    using RowHeight =
        objc::Message<"tableView:heightForRowAtIndexPath:", &SizingDelegate::rowHeight>;
    using HeaderView =
        objc::Message<"tableView:viewForHeaderInSection:", &SizingDelegate::headerView>;
    using HeaderHeight =
        objc::Message<"tableView:heightForHeaderInSection:", &SizingDelegate::headerHeight>;
    using FooterView =
        objc::Message<"tableView:viewForFooterInSection:", &SizingDelegate::footerView>;
};
LUMIN_DEFINE_CLASS_NAMED(SizingDelegate, "TestTableSizingDelegate", RowHeight, HeaderView,
                         HeaderHeight, FooterView)

// A control in a row's accessory: it takes the touches that land on it.
class FakeSwitch : public UIView {
    LUMIN_OBJECT(FakeSwitch, UIView)
public:
    // Set by the first touch that lands on this view.
    bool touched = false;

private:
    void began(NSArray*, UIEvent*) { touched = true; }
    void ended(NSArray*, UIEvent*) {}

public:
    using Began = objc::Override<UIResponder::TouchesBegan, &FakeSwitch::began>;
    using Ended = objc::Override<UIResponder::TouchesEnded, &FakeSwitch::ended>;
};
LUMIN_DEFINE_CLASS_NAMED(FakeSwitch, "TestTableSwitch", Began, Ended)

Ref<UITableView> tableWith(Borrowed<NSObject> source, CGFloat width = 375, CGFloat height = 600) {
    auto view = UITableView::create(CGRectMake(0, 0, width, height), UITableViewStyleGrouped);
    view->setDataSource(source);
    return view;
}

// A header or footer title's height: 13-point text wrapped at the margins.
CGFloat titleHeight(const std::string& text, CGFloat width) {
    const auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(13));
    label->setNumberOfLines(0);
    label->setText(NSString::from(text));
    return label->sizeThatFits(CGSizeMake(width - 2 * table::layoutMargin(width), 0)).height;
}

// Reads each row's text through cellForRowAtIndexPath, so every row must have a cell; a null text
// becomes "".
std::vector<std::vector<std::string>> titlesOf(const Ref<UITableView>& view) {
    std::vector<std::vector<std::string>> titles;
    for (long s = 0; s < view->numberOfSections(); ++s) {
        titles.emplace_back();
        for (long r = 0; r < view->numberOfRowsInSection(s); ++r) {
            const Ref<NSString> text = view->cellForRowAtIndexPath(path(s, r))->textLabel()->text();
            titles.back().push_back(text ? text->utf8() : "");
        }
    }
    return titles;
}

// Row frames of sections without titles: 35 points above each group.
std::vector<std::vector<CGRect>> plainRowFrames(const std::vector<std::size_t>& rows,
                                                CGFloat width) {
    std::vector<std::vector<CGRect>> frames;
    CGFloat y = 0;
    for (std::size_t count : rows) {
        y += 35;
        frames.emplace_back();
        for (std::size_t r = 0; r < count; ++r, y += 44) {
            frames.back().push_back(CGRectMake(0, y, width, 44));
        }
    }
    return frames;
}

// Also checks that each cell's frame equals rectForRowAtIndexPath and that the cell sits directly
// in the table.
std::vector<std::vector<CGRect>> rowFramesOf(const Ref<UITableView>& view) {
    std::vector<std::vector<CGRect>> frames;
    for (long s = 0; s < view->numberOfSections(); ++s) {
        frames.emplace_back();
        for (long r = 0; r < view->numberOfRowsInSection(s); ++r) {
            const Ref<UITableViewCell> cell = view->cellForRowAtIndexPath(path(s, r));
            EXPECT_EQ(cell->frame(), view->rectForRowAtIndexPath(path(s, r))) << name(s, r);
            EXPECT_EQ(cell->superview(), view);
            frames.back().push_back(cell->frame());
        }
    }
    return frames;
}

// ---- layout ----------------------------------------------------------------------------------

TEST(TableLayout, PlacesGroupsRowsAndTitlesAsTheSettingsAppDoes) {
    // Long enough to wrap onto more than one line at 375 points.
    const std::string footer = "Your phone shares its name with other devices nearby, over "
                               "Bluetooth and on the networks it joins.";
    // Measured in capitals because the table shows header titles upper-cased.
    const CGFloat header = titleHeight("RÉSEAUX", 375);
    const CGFloat wideHeader = titleHeight("RÉSEAUX", 414);
    const CGFloat footerText = titleHeight(footer, 375);
    // A titled gap is 28 above the header text, the text, then 7 below, but never less than the 35
    // of an untitled gap.
    const CGFloat titled = std::max<CGFloat>(35, 28 + header + 7);
    const CGFloat wideTitled = std::max<CGFloat>(35, 28 + wideHeader + 7);
    // Each case lists, per section, the row frames, header frame and footer frame, plus the total
    // content height.
    const struct {
        const char* name;
        CGFloat width;
        std::vector<SectionData> sections;
        std::vector<std::vector<CGRect>> rows;
        std::vector<CGRect> headers; // zero: no header view
        std::vector<CGRect> footers;
        CGFloat contentHeight;
    } cases[] = {
        {"one group",
         375,
         {{{"a", "b", "c"}}},
         {{CGRectMake(0, 35, 375, 44), CGRectMake(0, 79, 375, 44), CGRectMake(0, 123, 375, 44)}},
         {CGRectZero},
         {CGRectZero},
         35 + 3 * 44 + 35},
        {"two groups",
         375,
         {{{"a", "b"}}, {{"c"}}},
         {{CGRectMake(0, 35, 375, 44), CGRectMake(0, 79, 375, 44)}, {CGRectMake(0, 158, 375, 44)}},
         {CGRectZero, CGRectZero},
         {CGRectZero, CGRectZero},
         158 + 44 + 35},
        {"titles",
         375,
         {{{"a"}, "Réseaux", footer}, {{"b"}}},
         {{CGRectMake(0, titled, 375, 44)},
          {CGRectMake(0, titled + 44 + 7 + footerText + 7 + 35, 375, 44)}},
         {CGRectMake(16, titled - 7 - header, 343, header), CGRectZero},
         {CGRectMake(16, titled + 44 + 7, 343, footerText), CGRectZero},
         titled + 44 + 14 + footerText + 35 + 44 + 35},
        {"wide phone",
         414,
         {{{"a"}, "Réseaux"}},
         {{CGRectMake(0, wideTitled, 414, 44)}},
         {CGRectMake(20, wideTitled - 7 - wideHeader, 374, wideHeader)},
         {CGRectZero},
         wideTitled + 44 + 35},
        {"no sections", 375, {}, {}, {}, {}, 0},
        {"an empty group", 375, {{{}}}, {{}}, {CGRectZero}, {CGRectZero}, 35 + 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = TestSource::with(c.sections);
        const auto view = tableWith(source, c.width);
        // Frames are only meaningful after layout.
        view->layoutIfNeeded();
        EXPECT_EQ(rowFramesOf(view), c.rows);
        for (long s = 0; s < view->numberOfSections(); ++s) {
            // Maps a missing header or footer view to CGRectZero, the cases' marker for none.
            const auto frameOf = [&](const Ref<UIView>& v) {
                return v ? v->frame() : CGRectZero;
            };
            EXPECT_EQ(frameOf(view->headerViewForSection(s)),
                      c.headers[static_cast<std::size_t>(s)]);
            EXPECT_EQ(frameOf(view->footerViewForSection(s)),
                      c.footers[static_cast<std::size_t>(s)]);
        }
        // contentSize and sizeThatFits must agree with the summed height from the case.
        EXPECT_EQ(view->contentSize(), CGSizeMake(c.width, c.contentHeight));
        EXPECT_EQ(view->sizeThatFits(CGSizeMake(c.width, 0)), CGSizeMake(c.width, c.contentHeight));
    }
}

// Run without layoutIfNeeded, so title views must already exist as soon as the data source is set.
TEST(TableLayout, ShowsHeaderTitlesInCapitalsAndFooterTitlesAsGiven) {
    const auto source = TestSource::with({{{"a"}, "Réseaux wi-fi", "Appuyez ici."}});
    const auto view = tableWith(source);
    const auto header = objc::cast<UILabel>(view->headerViewForSection(0));
    const auto footer = objc::cast<UILabel>(view->footerViewForSection(0));
    ASSERT_TRUE(header && footer);
    EXPECT_EQ(header->text()->utf8(), "RÉSEAUX WI-FI");
    EXPECT_EQ(footer->text()->utf8(), "Appuyez ici.");
    for (const auto& title : {header, footer}) {
        EXPECT_EQ(title->font()->pointSize(), 13);
        EXPECT_EQ(title->numberOfLines(), 0);
        EXPECT_EQ(title->superview(), view);
    }
}

// A single-row group is both first and last; every row draws separators.
TEST(TableLayout, TellsEachCellWhereItSitsInItsGroup) {
    const auto source = TestSource::with({{{"a", "b", "c"}}, {{"d"}}});
    const auto view = tableWith(source);
    view->layoutIfNeeded();
    const struct {
        long section, row;
        bool first, last;
    } cases[] = {
        {0, 0, true, false}, {0, 1, false, false}, {0, 2, false, true}, {1, 0, true, true}};
    for (const auto& c : cases) {
        const auto cell = view->cellForRowAtIndexPath(path(c.section, c.row));
        EXPECT_TRUE(cell->drawsSeparators());
        EXPECT_EQ(cell->isFirstInGroup(), c.first) << name(c.section, c.row);
        EXPECT_EQ(cell->isLastInGroup(), c.last) << name(c.section, c.row);
    }
}

// Without layout. Row 0.0 spans 35 to 79, so y 35 counts and y 78.5 stays in it, while y 79 is
// already 0.1. Between the groups, 123 to 158, y 130 is no row; x 400 is past the 375-point width.
TEST(TableLayout, FindsTheRowUnderAPoint) {
    const auto source = TestSource::with({{{"a", "b"}}, {{"c"}}});
    const auto view = tableWith(source);
    const struct {
        CGPoint point;
        const char* row;
    } cases[] = {{{10, 10}, "none"},  {{10, 35}, "0.0"},   {{370, 78.5}, "0.0"},
                 {{0, 79}, "0.1"},    {{10, 130}, "none"}, {{10, 160}, "1.0"},
                 {{10, 300}, "none"}, {{400, 40}, "none"}};
    for (const auto& c : cases) {
        EXPECT_EQ(nameOf(view->indexPathForRowAtPoint(c.point)), c.row)
            << c.point.x << ", " << c.point.y;
    }
}

// ---- data --------------------------------------------------------------------------------------

TEST(TableData, TakesTheDefaultsForWhatTheDataSourceDoesNotAnswer) {
    // A bare NSObject answers nothing, giving one empty section (70 high). A null source gives no
    // sections at all.
    const struct {
        const char* name;
        Ref<NSObject> source;
        std::vector<std::vector<CGRect>> rows;
        CGFloat contentHeight;
    } cases[] = {
        {"nothing at all", objc::make<NSObject>(), {{}}, 70},
        {"rows only",
         objc::make<RowsOnlySource>(),
         {{CGRectMake(0, 35, 375, 44), CGRectMake(0, 79, 375, 44)}},
         35 + 88 + 35},
        {"no data source", nullptr, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing null leaves the table without a data source.
        const auto view = tableWith(c.source);
        view->layoutIfNeeded();
        EXPECT_EQ(rowFramesOf(view), c.rows);
        EXPECT_EQ(view->contentSize().height, c.contentHeight);
        for (long s = 0; s < view->numberOfSections(); ++s) {
            EXPECT_FALSE(view->headerViewForSection(s));
            EXPECT_FALSE(view->footerViewForSection(s));
            for (long r = 0; r < view->numberOfRowsInSection(s); ++r) {
                // No cell from the data source: an empty one of the default style.
                const auto cell = view->cellForRowAtIndexPath(path(s, r));
                // The default cell is of the default style and has no text.
                EXPECT_EQ(cell->cellStyle(), UITableViewCellStyleDefault);
                EXPECT_FALSE(cell->textLabel()->text());
            }
        }
    }
}

// Trace: 0.0 at 35, 0.1 at 79 and 80 high, 0.2 at 159 ending at 203. The footer view follows at
// once, 203 to 223, and section 1's 50-point header view takes 223 to 273 in place of both the
// 35-point gap and the title, so 1.0 starts at 273.
TEST(TableData, TakesHeightsAndViewsFromTheDelegate) {
    const auto source = TestSource::with({{{"a", "b", "c"}}, {{"d"}, "Hidden by the view"}});
    const auto delegate = objc::make<SizingDelegate>();
    const auto view = tableWith(source);
    view->setDelegate(delegate);
    view->layoutIfNeeded();
    // 0.1 is 80 high; the footer view of section 0 is 20 high; the header
    // view of section 1 is 50 high and replaces its title.
    EXPECT_EQ(rowFramesOf(view), (std::vector<std::vector<CGRect>>{{CGRectMake(0, 35, 375, 44),
                                                                    CGRectMake(0, 79, 375, 80),
                                                                    CGRectMake(0, 159, 375, 44)},
                                                                   {CGRectMake(0, 273, 375, 44)}}));
    EXPECT_EQ(view->footerViewForSection(0), delegate->footer);
    EXPECT_EQ(delegate->footer->frame(), CGRectMake(0, 203, 375, 20));
    EXPECT_EQ(view->headerViewForSection(1), delegate->header);
    EXPECT_EQ(delegate->header->frame(), CGRectMake(0, 223, 375, 50));
    EXPECT_EQ(delegate->displayed, (std::vector<std::string>{"0.0", "0.1", "0.2", "1.0"}));

    // A row height of the table's own applies where the delegate leaves it.
    view->setRowHeight(60);
    // With 60-point rows: 0.0 at 35, then 0.1 at 95 and still 80 high from the delegate.
    view->layoutIfNeeded();
    EXPECT_EQ(view->rectForRowAtIndexPath(path(0, 0)), CGRectMake(0, 35, 375, 60));
    EXPECT_EQ(view->rectForRowAtIndexPath(path(0, 1)), CGRectMake(0, 95, 375, 80));
    // Told only once about each cell, however often laid out.
    EXPECT_EQ(delegate->displayed.size(), 4u);
}

// A subtitle cell with detail text needs more than the 44 default; both rows take the same taller
// height and stack directly.
TEST(TableData, RowsAskForMoreHeightThroughTheirCells) {
    auto source = TestSource::with({{{"Wi-Fi", "Bluetooth"}}});
    source->style = UITableViewCellStyleSubtitle;
    source->configure = [](UITableViewCell& cell, long, long) {
        cell.detailTextLabel()->setText(NSString::from("Connected"));
    };
    const auto view = tableWith(source);
    view->layoutIfNeeded();
    const CGFloat height = view->rectForRowAtIndexPath(path(0, 0)).size.height;
    EXPECT_GT(height, 44);
    EXPECT_EQ(view->rectForRowAtIndexPath(path(0, 1)), CGRectMake(0, 35 + height, 375, height));
}

// Keeps the old cell and header view so the test can check the table let go of both after the
// reload.
TEST(TableData, ReloadAsksEverythingAgainAndMakesNewCells) {
    const auto source = TestSource::with({{{"a", "b"}, "One"}});
    const auto view = tableWith(source);
    view->layoutIfNeeded();
    const Ref<UITableViewCell> before = view->cellForRowAtIndexPath(path(0, 0));
    const Ref<UIView> oldHeader = view->headerViewForSection(0);
    EXPECT_EQ(source->cellsAsked, (std::vector<std::string>{"0.0", "0.1"}));

    // Section 0 loses its title and a titled section 1 appears; the table learns of this only
    // through reloadData.
    source->sections = {{{"x"}}, {{"y", "z"}, "Two"}};
    source->cellsAsked.clear();
    view->reloadData();
    view->layoutIfNeeded();
    // Reload asks the source again for every row of the new data.
    EXPECT_EQ(source->cellsAsked, (std::vector<std::string>{"0.0", "1.0", "1.1"}));
    EXPECT_EQ(titlesOf(view), (std::vector<std::vector<std::string>>{{"x"}, {"y", "z"}}));
    EXPECT_NE(view->cellForRowAtIndexPath(path(0, 0)), before);
    EXPECT_FALSE(before->superview());
    EXPECT_FALSE(oldHeader->superview());
    EXPECT_FALSE(view->headerViewForSection(0));
    EXPECT_EQ(objc::cast<UILabel>(view->headerViewForSection(1))->text()->utf8(), "TWO");
    const CGFloat titled = std::max<CGFloat>(35, 28 + titleHeight("TWO", 375) + 7);
    // Section 1 starts after 35 + 44, then its titled gap: 79 + titled.
    EXPECT_EQ(rowFramesOf(view),
              (std::vector<std::vector<CGRect>>{
                  {CGRectMake(0, 35, 375, 44)},
                  {CGRectMake(0, 79 + titled, 375, 44), CGRectMake(0, 123 + titled, 375, 44)}}));
    // Nothing is reused.
    EXPECT_FALSE(view->dequeueReusableCellWithIdentifier(NSString::from("row")));
}

// ---- updates -----------------------------------------------------------------------------------

TEST(TableUpdates, AskOnlyForNewCellsAndKeepTheOthersInPlace) {
    using Titles = std::vector<std::vector<std::string>>;
    using Change = std::function<void(TestSource&, UITableView&)>;
    // Turns (section, row) pairs into an NSArray of index paths for the update calls.
    const auto paths = [](std::vector<std::pair<long, long>> list) {
        std::vector<Ref<NSObject>> objects;
        for (const auto& [section, row] : list) {
            objects.push_back(path(section, row));
        }
        return NSArray::from(std::move(objects));
    };
    // `asked` lists the cells the table should request, in order; `reloads` marks the case where
    // no old cell may survive.
    const struct {
        const char* name;
        Titles before;
        Change change;
        Titles after;
        std::vector<std::string> asked;
        bool reloads = false;
    } cases[] = {
        {"insert a row",
         {{"a", "b", "c"}},
         [&](TestSource& s, UITableView& t) {
             // The data changes first; the table then asks the source for the new counts.
             s.sections[0].rows.insert(s.sections[0].rows.begin() + 1, "new");
             t.insertRowsAtIndexPaths(paths({{0, 1}}), UITableViewRowAnimationFade);
         },
         {{"a", "new", "b", "c"}},
         {"0.1"}},
        {"insert rows at both ends",
         {{"a"}},
         [&](TestSource& s, UITableView& t) {
             s.sections[0].rows = {"first", "a", "last"};
             // Paths given out of order still lead to 0.0 being asked before 0.2.
             t.insertRowsAtIndexPaths(paths({{0, 2}, {0, 0}}), UITableViewRowAnimationFade);
         },
         {{"first", "a", "last"}},
         {"0.0", "0.2"}},
        {"delete rows",
         {{"a", "b", "c"}, {"d"}},
         [&](TestSource& s, UITableView& t) {
             s.sections[0].rows = {"b"};
             // Deletes use the old indexes, 0 and 2, leaving only "b".
             t.deleteRowsAtIndexPaths(paths({{0, 0}, {0, 2}}), UITableViewRowAnimationFade);
         },
         {{"b"}, {"d"}},
         {}},
        {"delete and insert in one update, by old and new indexes",
         {{"a", "b", "c"}},
         [&](TestSource& s, UITableView& t) {
             // Within one update, the insert at 2 counts in new indexes and the delete at 0 in old
             // ones; only the new row is asked for.
             s.sections[0].rows = {"b", "c", "new"};
             t.beginUpdates();
             t.insertRowsAtIndexPaths(paths({{0, 2}}), UITableViewRowAnimationFade);
             t.deleteRowsAtIndexPaths(paths({{0, 0}}), UITableViewRowAnimationFade);
             t.endUpdates();
         },
         {{"b", "c", "new"}},
         {"0.2"}},
        {"reload a row",
         {{"a", "b"}},
         [&](TestSource& s, UITableView& t) {
             s.sections[0].rows[1] = "B";
             // Only the reloaded row gets a new cell; row 0.0 keeps its cell.
             t.reloadRowsAtIndexPaths(paths({{0, 1}}), UITableViewRowAnimationNone);
         },
         {{"a", "B"}},
         {"0.1"}},
        {"insert a section",
         {{"a"}, {"b"}},
         [&](TestSource& s, UITableView& t) {
             // The inserted section's rows are each asked for; section "b" moves down keeping its
             // cell.
             s.sections.insert(s.sections.begin() + 1, SectionData{{"n1", "n2"}});
             t.insertSections(NSIndexSet::indexSetWithIndex(1), UITableViewRowAnimationFade);
         },
         {{"a"}, {"n1", "n2"}, {"b"}},
         {"1.0", "1.1"}},
        {"delete a section",
         {{"a"}, {"b", "c"}},
         [&](TestSource& s, UITableView& t) {
             s.sections.erase(s.sections.begin());
             t.deleteSections(NSIndexSet::indexSetWithIndex(0), UITableViewRowAnimationFade);
         },
         {{"b", "c"}},
         {}},
        {"counts that disagree reload everything",
         {{"a"}},
         [&](TestSource& s, UITableView& t) {
             // One insert against a count that grew by two: the table asks for the inserted row,
             // then reloads and asks for every row.
             s.sections[0].rows = {"a", "b", "c"};
             t.insertRowsAtIndexPaths(paths({{0, 1}}), UITableViewRowAnimationFade);
         },
         {{"a", "b", "c"}},
         {"0.1", "0.0", "0.1", "0.2"},
         true},
        {"index paths beyond the table are ignored",
         {{"a"}},
         [&](TestSource&, UITableView& t) {
             // A row past the end, a section past the end and a negative section are all ignored,
             // as is section 4, and no cell is asked for.
             t.deleteRowsAtIndexPaths(paths({{0, 5}, {3, 0}, {-1, 0}}),
                                      UITableViewRowAnimationFade);
             t.deleteSections(NSIndexSet::indexSetWithIndex(4), UITableViewRowAnimationFade);
         },
         {{"a"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sections are built without titles so plainRowFrames gives the expected frames.
        const auto source = TestSource::with({});
        for (const auto& rows : c.before) {
            source->sections.push_back(SectionData{rows});
        }
        const auto view = tableWith(source);
        view->layoutIfNeeded();
        // Text and cell pointer of every row before the change; a cell counts as kept only if the
        // same object still shows the same text.
        std::vector<std::pair<std::string, UITableViewCell*>> old;
        for (long s = 0; s < view->numberOfSections(); ++s) {
            for (long r = 0; r < view->numberOfRowsInSection(s); ++r) {
                const auto cell = view->cellForRowAtIndexPath(path(s, r));
                old.emplace_back(cell->textLabel()->text()->utf8(), cell.get());
            }
        }
        source->cellsAsked.clear();

        c.change(*source.get(), *view.get());
        EXPECT_EQ(titlesOf(view), c.after);
        EXPECT_EQ(source->cellsAsked, c.asked);
        for (long s = 0; s < view->numberOfSections(); ++s) {
            for (long r = 0; r < view->numberOfRowsInSection(s); ++r) {
                const auto cell = view->cellForRowAtIndexPath(path(s, r));
                const bool asked = std::count(c.asked.begin(), c.asked.end(), name(s, r)) > 0;
                const bool kept =
                    std::count(old.begin(), old.end(),
                               std::pair{cell->textLabel()->text()->utf8(), cell.get()}) > 0;
                // A row keeps its old cell exactly when it was not asked for and no full reload
                // happened.
                EXPECT_EQ(kept, !asked && !c.reloads) << name(s, r);
            }
        }
        // Laid out again: the rows close up or make room.
        view->layoutIfNeeded();
        std::vector<std::size_t> counts;
        for (const auto& rows : c.after) {
            counts.push_back(rows.size());
        }
        EXPECT_EQ(rowFramesOf(view), plainRowFrames(counts, 375));
        // Every cell of the table, and no other, is among its subviews.
        std::size_t cells = 0;
        const Ref<NSArray> subviews = view->subviews();
        for (const Ref<NSObject>& subview : subviews->objects()) {
            cells += objc::cast<UITableViewCell>(subview.get()) != nullptr;
        }
        // Cells removed by an update must have left the subviews, so the cell subviews match the
        // visible cells.
        EXPECT_EQ(cells, view->visibleCells()->count());
    }
}

TEST(TableUpdates, KeepTheSelectionOnItsRowWhileItStays) {
    const auto source = TestSource::with({{{"a", "b"}}});
    const auto view = tableWith(source);
    // Selected before any layout, and without telling the delegate.
    view->selectRowAtIndexPath(path(0, 1), false, UITableViewScrollPositionNone);
    EXPECT_EQ(nameOf(view->indexPathForSelectedRow()), "0.1");
    EXPECT_TRUE(view->cellForRowAtIndexPath(path(0, 1))->isSelected());

    source->sections[0].rows.insert(source->sections[0].rows.begin(), "new");
    view->insertRowsAtIndexPaths(NSArray::from({path(0, 0)}), UITableViewRowAnimationFade);
    EXPECT_EQ(nameOf(view->indexPathForSelectedRow()), "0.2"); // moved down with its row

    // Drops "b", which is the selected row, now at 0.2.
    source->sections[0].rows.pop_back();
    view->deleteRowsAtIndexPaths(NSArray::from({path(0, 2)}), UITableViewRowAnimationFade);
    EXPECT_FALSE(view->indexPathForSelectedRow()); // gone with its row

    view->selectRowAtIndexPath(path(0, 0), false, UITableViewScrollPositionNone);
    view->deselectRowAtIndexPath(path(0, 1), true); // not the selected row
    EXPECT_EQ(nameOf(view->indexPathForSelectedRow()), "0.0");
    view->deselectRowAtIndexPath(path(0, 0), true);
    EXPECT_FALSE(view->indexPathForSelectedRow());
    // The cell itself no longer shows as selected.
    EXPECT_FALSE(view->cellForRowAtIndexPath(path(0, 0))->isSelected());
}

// ---- touches
// -------------------------------------------------------------------------------------

// A window of 375 × 600 with the table filling it: "General" and "About" in
// one group (rows at 35 and 79), "Wi-Fi" with a switch in the next (at 158).
class TableTouches : public ::testing::Test {
protected:
    // The accessory hook is set before the first settle so the section 1 cell is made with the 51
    // × 31 switch; the table then lays out inside the 375 × 600 window.
    void SetUp() override {
        window->setFrame(CGRectMake(0, 0, 375, 600));
        source->configure = [this](UITableViewCell& cell, long section, long) {
            if (section == 1) {
                theSwitch->setFrame(CGRectMake(0, 0, 51, 31));
                cell.setAccessoryView(theSwitch);
            }
        };
        view->setDelegate(delegate);
        window->addSubview(view);
        settle();
    }
    // Runs the main run loop until nothing is pending, so layout and touch handling finish before
    // the checks.
    static void settle() { RunLoop::main().runUntilIdle(); }
    // One finger: each move goes through the window with times 1.05, 1.10 and so on, then the loop
    // settles.
    void finger(const std::vector<std::pair<UITouchPhase, CGPoint>>& moves) {
        double time = 1;
        for (const auto& [phase, point] : moves) {
            window->sendTouch(phase, point, time += 0.05);
        }
        settle();
    }

    // Members start in this order, and `view` must come after `source`, which it is built from.
    Ref<UIWindow> window = objc::make<UIWindow>();
    Ref<TestSource> source = TestSource::with({{{"General", "About"}}, {{"Wi-Fi"}}});
    Ref<TestDelegate> delegate = objc::make<TestDelegate>();
    Ref<FakeSwitch> theSwitch = objc::make<FakeSwitch>();
    Ref<UITableView> view = tableWith(source);
};

// Row 0.1 spans 79 to 123 and 1.0 spans 158 to 202, so y 90 and y 170 land on them; x 330 at y 170
// falls on the switch, and y 10 is in the gap above the first group.
TEST_F(TableTouches, ATapOnARowSelectsItAndTellsTheDelegate) {
    using Moves = std::vector<std::pair<UITouchPhase, CGPoint>>;
    const struct {
        const char* name;
        Moves moves;
        std::vector<std::string> heard;
        const char* selected;
        bool switchTouched;
    } cases[] = {
        {"a tap on a row",
         {{UITouchPhaseBegan, {100, 90}}, {UITouchPhaseEnded, {102, 92}}},
         {"select 0.1"},
         "0.1",
         false},
        {"a tap on the switch",
         {{UITouchPhaseBegan, {330, 170}}, {UITouchPhaseEnded, {330, 170}}},
         {},
         "none",
         true},
        {"a tap beside the switch",
         {{UITouchPhaseBegan, {100, 170}}, {UITouchPhaseEnded, {100, 170}}},
         {"select 1.0"},
         "1.0",
         false},
        {"a tap on a header",
         {{UITouchPhaseBegan, {100, 10}}, {UITouchPhaseEnded, {100, 10}}},
         {},
         "none",
         false},
        {"a finger that slides to another row",
         {{UITouchPhaseBegan, {100, 40}},
          {UITouchPhaseMoved, {100, 90}},
          {UITouchPhaseEnded, {100, 90}}},
         {},
         "none",
         false},
        {"a finger that is cancelled",
         {{UITouchPhaseBegan, {100, 40}}, {UITouchPhaseCancelled, {100, 40}}},
         {},
         "none",
         false},
        {"two taps",
         {{UITouchPhaseBegan, {100, 40}},
          {UITouchPhaseEnded, {100, 40}},
          {UITouchPhaseBegan, {100, 90}},
          {UITouchPhaseEnded, {100, 90}}},
         {"select 0.0", "deselect 0.0", "select 0.1"},
         "0.1",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->heard.clear();
        theSwitch->touched = false;
        // Clears the selection left by the previous case; the expected logs show this is not
        // reported to the delegate.
        view->selectRowAtIndexPath(nullptr, false, UITableViewScrollPositionNone);
        finger(c.moves);
        EXPECT_EQ(delegate->heard, c.heard);
        EXPECT_EQ(nameOf(view->indexPathForSelectedRow()), c.selected);
        EXPECT_EQ(theSwitch->touched, c.switchTouched);
        // Once the finger is gone, no row may be left highlighted.
        for (UITableViewCell* cell : {view->cellForRowAtIndexPath(path(0, 0)).get(),
                                      view->cellForRowAtIndexPath(path(0, 1)).get(),
                                      view->cellForRowAtIndexPath(path(1, 0)).get()}) {
            EXPECT_FALSE(cell->isHighlighted());
        }
    }
}

// Pressing highlights without selecting; moving off drops the highlight, and ending back on the
// row selects nothing.
TEST_F(TableTouches, ARowIsHighlightedWhileTheFingerIsOnIt) {
    const auto about = view->cellForRowAtIndexPath(path(0, 1));
    window->sendTouch(UITouchPhaseBegan, {100, 90}, 1.0);
    settle();
    EXPECT_TRUE(about->isHighlighted());
    EXPECT_FALSE(about->isSelected());
    window->sendTouch(UITouchPhaseMoved, {100, 400}, 1.1);
    settle();
    EXPECT_FALSE(about->isHighlighted()); // left the row: dropped
    window->sendTouch(UITouchPhaseEnded, {100, 90}, 1.2);
    settle();
    EXPECT_TRUE(delegate->heard.empty());
}

TEST_F(TableTouches, TheInfoButtonIsTappedApartFromItsRow) {
    // 0.0 gets a detail disclosure button and 0.1 a detail button.
    source->configure = [](UITableViewCell& cell, long, long row) {
        cell.setAccessoryType(row == 0 ? UITableViewCellAccessoryDetailDisclosureButton
                                       : UITableViewCellAccessoryDetailButton);
    };
    // The cells must be made again to carry the new accessories; settling lays them out.
    view->reloadData();
    settle();
    // The info button of 0.0 sits 16 + 42 points from the right edge; of 0.1, 16 + 22.
    finger(
        {{UITouchPhaseBegan, {375 - 16 - 42 + 11, 57}}, {UITouchPhaseEnded, {375 - 16 - 31, 57}}});
    finger({{UITouchPhaseBegan, {375 - 16 - 11, 100}}, {UITouchPhaseEnded, {375 - 16 - 11, 100}}});
    // A tap on the body of 0.1 selects it as usual, apart from the info button.
    finger({{UITouchPhaseBegan, {100, 100}}, {UITouchPhaseEnded, {100, 100}}});
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"info 0.0", "info 0.1", "select 0.1"}));
}

TEST_F(TableTouches, ATableWhoseDataSourceAndDelegateAreGoneIsEmptyAndSafe) {
    // Drops the fixture's references; the table is then expected to behave as if it had no data
    // source and no delegate.
    source = nullptr;
    delegate = nullptr;
    // The cells already shown stay until the table reloads; touching them is harmless.
    finger({{UITouchPhaseBegan, {100, 90}}, {UITouchPhaseEnded, {100, 90}}});
    // The cells shown before still take the tap and select 0.1.
    EXPECT_EQ(nameOf(view->indexPathForSelectedRow()), "0.1");
    // After the reload there are no sections, cells, height or selection, and no cell is left
    // among the subviews.
    view->reloadData();
    settle();
    EXPECT_EQ(view->numberOfSections(), 0);
    EXPECT_EQ(view->visibleCells()->count(), 0u);
    EXPECT_EQ(view->contentSize().height, 0);
    EXPECT_FALSE(view->indexPathForSelectedRow());
    const Ref<NSArray> subviews = view->subviews();
    for (const Ref<NSObject>& subview : subviews->objects()) {
        EXPECT_FALSE(objc::cast<UITableViewCell>(subview.get()));
    }
    // A tap on the empty table has nothing to check; it must simply go through.
    finger({{UITouchPhaseBegan, {100, 90}}, {UITouchPhaseEnded, {100, 90}}});
    // Updates against a source that is gone end empty too.
    view->insertRowsAtIndexPaths(NSArray::from({path(0, 0)}), UITableViewRowAnimationFade);
    EXPECT_EQ(view->numberOfSections(), 0);
}

// Creates and drives the table only through selectors, checking that they reach the same
// implementation as the C++ calls.
TEST(TableMessages, AreAnsweredByName) {
    const auto source = TestSource::with({{{"a", "b"}}});
    const Ref<NSObject> made = objc::send<Ref<NSObject>(CGRect, long)>(
        objc::alloc<UITableView>().get(), objc::sel<"initWithFrame:style:">(),
        CGRectMake(0, 0, 320, 480), UITableViewStyleGrouped);
    objc::send<void(NSObject*)>(made.get(), objc::sel<"setDataSource:">(), source.get());
    EXPECT_EQ(objc::send<long()>(made.get(), objc::sel<"numberOfSections">()), 1);
    // 0L makes the argument a long, matching the long(long) signature.
    EXPECT_EQ(objc::send<long(long)>(made.get(), objc::sel<"numberOfRowsInSection:">(), 0L), 2);
    const auto view = objc::cast<UITableView>(made);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->style(), UITableViewStyleGrouped);
    EXPECT_EQ(view->dataSource(), source);
    // `init` makes a plain table, as on the phone.
    EXPECT_EQ(objc::cast<UITableView>(objc::alloc<UITableView>()->init())->style(),
              UITableViewStylePlain);
}

// ---- drawing
// -------------------------------------------------------------------------------------

Pixel opaque(int red, int green, int blue) {
    // Fully opaque pixel.
    return {red, green, blue, 255};
}

// `over` with `colour` at `alpha` composited on it.
Pixel blended(double red, double green, double blue, double alpha, Pixel over) {
    const auto mix = [&](double top, int below) {
        return static_cast<int>(std::lround(top * 255 * alpha + below * (1 - alpha)));
    };
    return {mix(red, over.red), mix(green, over.green), mix(blue, over.blue), 255};
}

// Within the rounding of compositing.
bool near(Pixel a, Pixel b) {
    // Each channel, alpha included, may be off by at most 2.
    constexpr int tolerance = 2;
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// Supplies folder() for the PNG files written below.
class TableDrawing : public lumin::render_test::TemporaryFolder {};

TEST_F(TableDrawing, PaintsTheSettingsColoursInLightAndDark) {
    const struct {
        const char* name;
        UIUserInterfaceStyle style;
        Pixel background;
        Pixel cell;
        Pixel separator; // over the cell
    } cases[] = {
        {"light", UIUserInterfaceStyleLight, opaque(242, 242, 247), opaque(255, 255, 255),
         blended(0.235, 0.235, 0.263, 0.29, opaque(255, 255, 255))},
        {"dark", UIUserInterfaceStyleDark, opaque(0, 0, 0), opaque(28, 28, 30),
         blended(0.329, 0.329, 0.345, 0.6, opaque(28, 28, 30))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = TestSource::with(
            {{{"General", "About"}, "Device", "Shown to nearby devices."}, {{"Wi-Fi"}}});
        source->configure = [](UITableViewCell& cell, long section, long) {
            cell.setAccessoryType(section == 0 ? UITableViewCellAccessoryDisclosureIndicator
                                               : UITableViewCellAccessoryCheckmark);
        };
        // Starts 100 high, then takes the height that fits so the whole content is rendered.
        const auto view = tableWith(source, 375, 100);
        view->setTintColor(UIColor::systemOrangeColor());
        view->setOverrideUserInterfaceStyle(c.style);
        view->setFrame(CGRect{CGPointZero, view->sizeThatFits(CGSizeMake(375, 0))});
        view->layoutIfNeeded();
        const lumin::graphics::Bitmap bitmap = rendered(view);

        const CGRect general = view->rectForRowAtIndexPath(path(0, 0));
        const CGRect wifi = view->rectForRowAtIndexPath(path(1, 0));
        const int generalBottom = static_cast<int>(general.origin.y + general.size.height);
        // Both the top gap and the bottom gap show the background.
        EXPECT_EQ(pixelAt(bitmap, 5, 5), c.background);
        EXPECT_EQ(pixelAt(bitmap, 5, bitmap.height() - 5), c.background);
        EXPECT_EQ(pixelAt(bitmap, 300, static_cast<int>(general.origin.y) + 10), c.cell);
        // Between rows the separator starts at the text; the group's edges are full width.
        EXPECT_EQ(pixelAt(bitmap, 8, generalBottom - 1), c.cell);
        // At x 200 the line between rows is the separator, while at x 8 it is still the cell
        // colour.
        EXPECT_PRED2(near, pixelAt(bitmap, 200, generalBottom - 1), c.separator);
        // The top edge of the Wi-Fi group is drawn across, even at x 8.
        EXPECT_PRED2(near, pixelAt(bitmap, 8, static_cast<int>(wifi.origin.y)), c.separator);
        // The last row's bottom line at x 8 is not plain cell colour, so the group's lower edge is
        // drawn there too.
        EXPECT_NE(pixelAt(bitmap, 8, static_cast<int>(wifi.origin.y) + 43), c.cell);

        // The text, the titles and the chevron are drawn; the checkmark in the tint.
        const auto inTable = [&](const Ref<UIView>& v) {
            CGRect frame = v->frame();
            for (Ref<UIView> up = v->superview(); up && up != view; up = up->superview()) {
                frame.origin.x += up->frame().origin.x;
                frame.origin.y += up->frame().origin.y;
            }
            return frame;
        };
        // Rounds the frame out to whole pixels, truncating the origin and rounding the far edges
        // up, and checks it against the colour expected beneath.
        const auto drawsInFrame = [&](const CGRect& f, Pixel under) {
            return drawsIn(bitmap, static_cast<int>(f.origin.x), static_cast<int>(f.origin.y),
                           static_cast<int>(std::ceil(f.origin.x + f.size.width)),
                           static_cast<int>(std::ceil(f.origin.y + f.size.height)), under);
        };
        const auto generalCell = view->cellForRowAtIndexPath(path(0, 0));
        EXPECT_TRUE(drawsInFrame(inTable(generalCell->textLabel()), c.cell));
        EXPECT_TRUE(drawsInFrame(inTable(generalCell->shownAccessoryView()), c.cell));
        // Title views are direct subviews of the table, so their frames need no conversion.
        EXPECT_TRUE(drawsInFrame(view->headerViewForSection(0)->frame(), c.background));
        EXPECT_TRUE(drawsInFrame(view->footerViewForSection(0)->frame(), c.background));
        const CGRect check = inTable(view->cellForRowAtIndexPath(path(1, 0))->shownAccessoryView());
        // Looks for any orange-like pixel in the checkmark's box: strong red, middling green,
        // little blue.
        bool orange = false;
        for (int y = static_cast<int>(check.origin.y); y < check.origin.y + check.size.height;
             ++y) {
            for (int x = static_cast<int>(check.origin.x); x < check.origin.x + check.size.width;
                 ++x) {
                const Pixel p = pixelAt(bitmap, x, y);
                orange = orange || (p.red > 200 && p.green > 100 && p.green < 180 && p.blue < 60);
            }
        }
        EXPECT_TRUE(orange);

        // Written at scale 2, so the 375-point table becomes 750 pixels wide.
        const auto written =
            lumin::uikit::ViewRenderer(2).writePng(view, folder() / (std::string(c.name) + ".png"));
        ASSERT_TRUE(written.ok()) << written.error().message;
        EXPECT_EQ(written.value().width, 750);
    }
}

// Row 0.0 spans 35 to 79, so (300, 50) samples its fill: white normally, grey when highlighted,
// and white again when the selection style is none.
TEST(TableDrawingHighlight, FillsATouchedRowUnlessItsSelectionStyleIsNone) {
    const struct {
        UITableViewCellSelectionStyle selection;
        bool highlighted;
        Pixel fill;
    } cases[] = {
        {UITableViewCellSelectionStyleDefault, false, opaque(255, 255, 255)},
        {UITableViewCellSelectionStyleDefault, true, opaque(209, 209, 214)},
        {UITableViewCellSelectionStyleNone, true, opaque(255, 255, 255)},
    };
    for (const auto& c : cases) {
        const auto source = TestSource::with({{{"General"}}});
        const auto view = tableWith(source, 375, 100);
        view->setOverrideUserInterfaceStyle(UIUserInterfaceStyleLight);
        view->layoutIfNeeded();
        const auto cell = view->cellForRowAtIndexPath(path(0, 0));
        cell->setSelectionStyle(c.selection);
        cell->setHighlighted(c.highlighted);
        // The selection style and highlight flag are printed to tell the cases apart on failure.
        EXPECT_EQ(pixelAt(rendered(view), 300, 50), c.fill) << c.selection << c.highlighted;
    }
}

} // namespace
