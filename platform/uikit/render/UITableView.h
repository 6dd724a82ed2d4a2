#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/render/UITableViewCell.h"

#include <vector>

class NSArray;
class NSIndexSet;
class NSString;
class UIEvent;
class UILabel;
class UITraitCollection;

// The platform's table styles, row animations and scroll positions,
// NSIntegers on the phone; the values are the platform's.
using UITableViewStyle = long;
inline constexpr UITableViewStyle UITableViewStylePlain = 0;
inline constexpr UITableViewStyle UITableViewStyleGrouped = 1;
inline constexpr UITableViewStyle UITableViewStyleInsetGrouped = 2;

// Changes happen at once: the animation is accepted and not played.
using UITableViewRowAnimation = long;
inline constexpr UITableViewRowAnimation UITableViewRowAnimationFade = 0;
inline constexpr UITableViewRowAnimation UITableViewRowAnimationNone = 5;
inline constexpr UITableViewRowAnimation UITableViewRowAnimationAutomatic = 100;

// Nothing scrolls: the position is accepted and has no effect.
using UITableViewScrollPosition = long;
inline constexpr UITableViewScrollPosition UITableViewScrollPositionNone = 0;

// A height that leaves the choice to the table (the default row, header or
// footer height, or what the cell asks for).
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// A list of rows in sections, drawn as the phone's settings draw it: every
// group of rows full width on the grouped background, with hairlines between
// the rows and around each group, and optional titles above and below it.
// Every style is laid out this way.
//
// Data. The data source and the delegate are held weakly and asked by
// selector, so any object will do (a controller of a library loaded later);
// an optional method is sent only to an object that answers it, and what it
// does not answer takes the default. With the exact C++ types an object's
// methods must have (an object result may be of any class the caller names):
//   data source
//     numberOfSectionsInTableView:              long(UITableView*)        default 1
//     tableView:numberOfRowsInSection:          long(UITableView*, long)  default 0
//     tableView:cellForRowAtIndexPath:          Ref<UITableViewCell>(UITableView*, NSIndexPath*)
//                                               none gives an empty default cell
//     tableView:titleForHeaderInSection:        Ref<NSString>(UITableView*, long)
//     tableView:titleForFooterInSection:        Ref<NSString>(UITableView*, long)
//   delegate
//     tableView:heightForRowAtIndexPath:        CGFloat(UITableView*, NSIndexPath*)
//     tableView:viewForHeaderInSection:         Ref<UIView>(UITableView*, long)
//     tableView:heightForHeaderInSection:       CGFloat(UITableView*, long)
//     tableView:viewForFooterInSection:         Ref<UIView>(UITableView*, long)
//     tableView:heightForFooterInSection:       CGFloat(UITableView*, long)
//     tableView:willDisplayCell:forRowAtIndexPath:
//                                               void(UITableView*, UITableViewCell*, NSIndexPath*)
//     tableView:didSelectRowAtIndexPath:        void(UITableView*, NSIndexPath*)
//     tableView:didDeselectRowAtIndexPath:      void(UITableView*, NSIndexPath*)
//     tableView:accessoryButtonTappedForRowWithIndexPath:
//                                               void(UITableView*, NSIndexPath*)
// A table loads its data when first laid out or asked about its rows, and
// again on `reloadData`, which asks everything anew and makes every cell
// anew (there is no reuse: `dequeueReusableCellWithIdentifier:` answers
// none). Once the data source is gone the table is empty.
//
// Updates. Rows and sections inserted or deleted are applied at once, or
// together at `endUpdates` when between `beginUpdates` and `endUpdates`:
// deletions by the indexes before the update, insertions by those after it;
// only the inserted cells are asked for, the other cells stay. When the data
// source's counts then disagree with the table's, the table reloads.
//
// Layout (`layoutSubviews`, at the table's width; everything is laid out):
// each section is its header, its rows and its
// footer, top to bottom. A header with no title is 35 points of background;
// a header title, upper-cased in 13-point secondary text at the margin
// (16 points, 20 from 414 wide), ends 7 points above its group. A footer
// title, 13-point secondary text wrapped at the margins, starts 7 points
// under its group and leaves 7 under it; a footer without one takes no room.
// Views from the delegate replace titles, as high as the delegate says, else
// as high as they are. Rows are as high as the delegate says, else
// `rowHeight` when set, else as the cell asks (`sizeThatFits:`, 44 points at
// least for the system's cells). 35 points of background end the list; the
// whole height is `contentSize`, and `sizeThatFits:` answers it.
//
// Scrolling. The rows are placed `contentOffset` points higher than the list
// puts them, and the table clips them to its bounds. The offset stays
// between 0 and what keeps the list's end at the table's bottom (0 for a
// list that fits). A finger that moves more than 10 points up or down
// scrolls instead of choosing: the row it held is let go, and the list
// follows the finger from where it landed.
//
// Touches. A finger that lands on a row and lifts on it, unless something in
// the row took the touch (a control in its accessory view, say), highlights
// the row while down and then selects it, telling the delegate
// (`tableView:didSelectRowAtIndexPath:`, after `didDeselect` for a row that
// was selected before); a finger that leaves the row drops it. A tap on the
// info button of a detail accessory tells the delegate
// (`accessoryButtonTappedForRowWithIndexPath:`) instead. Touches that land
// outside the rows go up the responder chain. Cells inherit the table's
// tint colour.
class UITableView : public UIView {
    LUMIN_OBJECT(UITableView, UIView)
public:
    UITableView();

    // Made with alloc and `initWithFrame:style:`.
    static Ref<UITableView> create(CGRect frame, UITableViewStyle style = UITableViewStyleGrouped);

    // `init` and `initWithFrame:` make the plain style, as on the phone.
    Ref<NSObject> initWithFrameStyle(CGRect frame, UITableViewStyle style);
    UITableViewStyle style() const;

    Ref<NSObject> dataSource() const;
    void setDataSource(Borrowed<NSObject> dataSource);
    Ref<NSObject> delegate() const;
    void setDelegate(Borrowed<NSObject> delegate);
    // Automatic by default.
    CGFloat rowHeight() const;
    void setRowHeight(CGFloat height);

    void reloadData();
    long numberOfSections() const;
    // Zero for a section that does not exist.
    long numberOfRowsInSection(long section) const;
    // None for a row that does not exist.
    Ref<UITableViewCell> cellForRowAtIndexPath(Borrowed<NSIndexPath> indexPath) const;
    Ref<NSIndexPath> indexPathForCell(Borrowed<UITableViewCell> cell) const;
    // In the table's coordinates, at its current width; none between rows.
    Ref<NSIndexPath> indexPathForRowAtPoint(CGPoint point) const;
    // Zero for a row that does not exist.
    CGRect rectForRowAtIndexPath(Borrowed<NSIndexPath> indexPath) const;
    // The header's or footer's view: the delegate's, or the title label;
    // none when the section has neither.
    Ref<UIView> headerViewForSection(long section) const;
    Ref<UIView> footerViewForSection(long section) const;
    // Every cell, in order.
    Ref<NSArray> visibleCells() const;
    // Always none: cells are not reused.
    Ref<UITableViewCell> dequeueReusableCellWithIdentifier(Borrowed<NSString> identifier);
    // The size of everything laid out, as of the last layout.
    CGSize contentSize() const;
    // Only the vertical part counts: the list does not scroll sideways.
    CGPoint contentOffset() const;
    void setContentOffset(CGPoint offset);

    void beginUpdates();
    void endUpdates();
    // Index paths (NSIndexPath) and section indexes out of range are ignored.
    void insertRowsAtIndexPaths(Borrowed<NSArray> indexPaths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(Borrowed<NSArray> indexPaths, UITableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(Borrowed<NSArray> indexPaths, UITableViewRowAnimation animation);
    void insertSections(Borrowed<NSIndexSet> sections, UITableViewRowAnimation animation);
    void deleteSections(Borrowed<NSIndexSet> sections, UITableViewRowAnimation animation);
    void reloadSections(Borrowed<NSIndexSet> sections, UITableViewRowAnimation animation);

    // Selection, by the program: the delegate is not told.
    Ref<NSIndexPath> indexPathForSelectedRow() const;
    void selectRowAtIndexPath(Borrowed<NSIndexPath> indexPath, bool animated,
                              UITableViewScrollPosition position);
    void deselectRowAtIndexPath(Borrowed<NSIndexPath> indexPath, bool animated);

protected:
    ~UITableView() override;

private:
    // A section as shown: its header and footer views (a title label each,
    // or the delegate's view) and its cells; a cell is told it is displayed
    // once, at its first layout.
    struct Row {
        Ref<UITableViewCell> cell;
        bool displayed = false;
    };
    struct Section {
        Ref<UIView> header;
        Ref<UIView> footer;
        bool headerIsTitle = false;
        bool footerIsTitle = false;
        std::vector<Row> rows;
    };
    // Where everything goes at a width.
    struct SectionFrames {
        CGRect header;
        CGRect footer;
        std::vector<CGRect> rows;
    };
    struct Frames {
        std::vector<SectionFrames> sections;
        CGFloat height = 0;
    };
    struct RowUpdate {
        long section = 0;
        long row = 0;
    };
    enum class TouchState { none, tracking, passedOn, scrolling };

    UITableViewStyle style_ = UITableViewStylePlain;
    WeakRef<NSObject> dataSource_;
    WeakRef<NSObject> delegate_;
    CGFloat rowHeight_ = UITableViewAutomaticDimension;
    std::vector<Section> sections_;
    bool needsReload_ = true;
    CGSize contentSize_ = CGSizeZero;
    Ref<UITableViewCell> selectedCell_;
    // The row under the finger, and what became of the finger's touch.
    Ref<UITableViewCell> trackedCell_;
    TouchState touchState_ = TouchState::none;
    CGFloat contentOffsetY_ = 0;
    // Where the finger landed, and the offset then.
    CGFloat touchStartY_ = 0;
    CGFloat touchStartOffsetY_ = 0;
    // The changes of the update under way.
    int updateDepth_ = 0;
    std::vector<RowUpdate> deletedRows_;
    std::vector<RowUpdate> insertedRows_;
    std::vector<unsigned long> deletedSections_;
    std::vector<unsigned long> insertedSections_;

    void loadIfNeeded();
    void clear();
    Section makeSection(long section);
    Ref<UITableViewCell> makeCell(long section, long row);
    Ref<UILabel> makeTitleLabel(Borrowed<NSString> title, bool header) const;
    void recolourTitles();
    const Row* rowAt(long section, long row) const;
    Frames framesAt(CGFloat width);
    CGFloat headerHeight(long section, CGFloat width);
    CGFloat footerHeight(long section, CGFloat width);
    CGFloat rowHeightAt(long section, long row, CGFloat width);
    void applyUpdates();
    bool countsAgree();
    Ref<UITableViewCell> cellAtPoint(CGPoint point) const;
    void select(const Ref<UITableViewCell>& cell, bool byUser);
    bool hitsInfoButton(const Ref<UITableViewCell>& cell, CGPoint point) const;
    void tellDelegate(SEL selector, const Ref<UITableViewCell>& cell);

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSObject> initWithFrameStyleImpl(CGRect frame, UITableViewStyle style);
    UITableViewStyle styleImpl() const { return style_; }
    Ref<NSObject> dataSourceImpl() const { return dataSource_.lock(); }
    void setDataSourceImpl(NSObject* dataSource);
    Ref<NSObject> delegateImpl() const { return delegate_.lock(); }
    void setDelegateImpl(NSObject* delegate);
    CGFloat rowHeightImpl() const { return rowHeight_; }
    void setRowHeightImpl(CGFloat height);
    void reloadDataImpl();
    long numberOfSectionsImpl();
    long numberOfRowsInSectionImpl(long section);
    Ref<UITableViewCell> cellForRowImpl(NSIndexPath* indexPath);
    Ref<NSIndexPath> indexPathForCellImpl(UITableViewCell* cell) const;
    Ref<NSIndexPath> indexPathForRowAtPointImpl(CGPoint point);
    CGRect rectForRowImpl(NSIndexPath* indexPath);
    Ref<UIView> headerViewImpl(long section);
    Ref<UIView> footerViewImpl(long section);
    Ref<NSArray> visibleCellsImpl();
    Ref<UITableViewCell> dequeueImpl(NSString*) { return nullptr; }
    CGSize contentSizeImpl() const { return contentSize_; }
    CGPoint contentOffsetImpl() const { return CGPoint{0, contentOffsetY_}; }
    void setContentOffsetImpl(CGPoint offset);
    CGFloat clampedOffset(CGFloat y) const;
    bool startsScrolling(NSArray* touches, UIEvent* event);
    void beginUpdatesImpl() { ++updateDepth_; }
    void endUpdatesImpl();
    void insertRowsImpl(NSArray* indexPaths, UITableViewRowAnimation animation);
    void deleteRowsImpl(NSArray* indexPaths, UITableViewRowAnimation animation);
    void reloadRowsImpl(NSArray* indexPaths, UITableViewRowAnimation animation);
    void insertSectionsImpl(NSIndexSet* sections, UITableViewRowAnimation animation);
    void deleteSectionsImpl(NSIndexSet* sections, UITableViewRowAnimation animation);
    void reloadSectionsImpl(NSIndexSet* sections, UITableViewRowAnimation animation);
    Ref<NSIndexPath> indexPathForSelectedRowImpl() const;
    void selectRowImpl(NSIndexPath* indexPath, bool animated, UITableViewScrollPosition position);
    void deselectRowImpl(NSIndexPath* indexPath, bool animated);
    void layoutSubviewsImpl();
    CGSize sizeThatFitsImpl(CGSize size);
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    void touchesBeganImpl(NSArray* touches, UIEvent* event);
    void touchesMovedImpl(NSArray* touches, UIEvent* event);
    void touchesEndedImpl(NSArray* touches, UIEvent* event);
    void touchesCancelledImpl(NSArray* touches, UIEvent* event);

public:
    // Its messages and named fields.
    using InitWithFrame = objc::Override<UIView::InitWithFrame, &UITableView::initWithFrameImpl>;
    using InitWithFrameStyle =
        objc::Message<"initWithFrame:style:", &UITableView::initWithFrameStyleImpl>;
    using Style = objc::Message<"style", &UITableView::styleImpl>;
    using DataSource = objc::Message<"dataSource", &UITableView::dataSourceImpl>;
    using SetDataSource = objc::Message<"setDataSource:", &UITableView::setDataSourceImpl>;
    using Delegate = objc::Message<"delegate", &UITableView::delegateImpl>;
    using SetDelegate = objc::Message<"setDelegate:", &UITableView::setDelegateImpl>;
    using RowHeight = objc::Message<"rowHeight", &UITableView::rowHeightImpl>;
    using SetRowHeight = objc::Message<"setRowHeight:", &UITableView::setRowHeightImpl>;
    using ReloadData = objc::Message<"reloadData", &UITableView::reloadDataImpl>;
    using NumberOfSections = objc::Message<"numberOfSections", &UITableView::numberOfSectionsImpl>;
    using NumberOfRowsInSection =
        objc::Message<"numberOfRowsInSection:", &UITableView::numberOfRowsInSectionImpl>;
    using CellForRowAtIndexPath =
        objc::Message<"cellForRowAtIndexPath:", &UITableView::cellForRowImpl>;
    using IndexPathForCell = objc::Message<"indexPathForCell:", &UITableView::indexPathForCellImpl>;
    using IndexPathForRowAtPoint =
        objc::Message<"indexPathForRowAtPoint:", &UITableView::indexPathForRowAtPointImpl>;
    using RectForRowAtIndexPath =
        objc::Message<"rectForRowAtIndexPath:", &UITableView::rectForRowImpl>;
    using HeaderViewForSection =
        objc::Message<"headerViewForSection:", &UITableView::headerViewImpl>;
    using FooterViewForSection =
        objc::Message<"footerViewForSection:", &UITableView::footerViewImpl>;
    using VisibleCells = objc::Message<"visibleCells", &UITableView::visibleCellsImpl>;
    using DequeueReusableCellWithIdentifier =
        objc::Message<"dequeueReusableCellWithIdentifier:", &UITableView::dequeueImpl>;
    using ContentSize = objc::Message<"contentSize", &UITableView::contentSizeImpl>;
    using ContentOffset = objc::Message<"contentOffset", &UITableView::contentOffsetImpl>;
    using SetContentOffset = objc::Message<"setContentOffset:", &UITableView::setContentOffsetImpl>;
    using BeginUpdates = objc::Message<"beginUpdates", &UITableView::beginUpdatesImpl>;
    using EndUpdates = objc::Message<"endUpdates", &UITableView::endUpdatesImpl>;
    using InsertRowsAtIndexPaths =
        objc::Message<"insertRowsAtIndexPaths:withRowAnimation:", &UITableView::insertRowsImpl>;
    using DeleteRowsAtIndexPaths =
        objc::Message<"deleteRowsAtIndexPaths:withRowAnimation:", &UITableView::deleteRowsImpl>;
    using ReloadRowsAtIndexPaths =
        objc::Message<"reloadRowsAtIndexPaths:withRowAnimation:", &UITableView::reloadRowsImpl>;
    using InsertSections =
        objc::Message<"insertSections:withRowAnimation:", &UITableView::insertSectionsImpl>;
    using DeleteSections =
        objc::Message<"deleteSections:withRowAnimation:", &UITableView::deleteSectionsImpl>;
    using ReloadSections =
        objc::Message<"reloadSections:withRowAnimation:", &UITableView::reloadSectionsImpl>;
    using IndexPathForSelectedRow =
        objc::Message<"indexPathForSelectedRow", &UITableView::indexPathForSelectedRowImpl>;
    using SelectRowAtIndexPath =
        objc::Message<"selectRowAtIndexPath:animated:scrollPosition:", &UITableView::selectRowImpl>;
    using DeselectRowAtIndexPath =
        objc::Message<"deselectRowAtIndexPath:animated:", &UITableView::deselectRowImpl>;
    using LayoutSubviews = objc::Override<UIView::LayoutSubviews, &UITableView::layoutSubviewsImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UITableView::sizeThatFitsImpl>;
    using TraitCollectionDidChange = objc::Override<UIView::TraitCollectionDidChange,
                                                    &UITableView::traitCollectionDidChangeImpl>;
    using TouchesBegan = objc::Override<UIResponder::TouchesBegan, &UITableView::touchesBeganImpl>;
    using TouchesMoved = objc::Override<UIResponder::TouchesMoved, &UITableView::touchesMovedImpl>;
    using TouchesEnded = objc::Override<UIResponder::TouchesEnded, &UITableView::touchesEndedImpl>;
    using TouchesCancelled =
        objc::Override<UIResponder::TouchesCancelled, &UITableView::touchesCancelledImpl>;
};
