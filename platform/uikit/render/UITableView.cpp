#include "platform/uikit/render/UITableView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSIndexSet.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/TableAppearance.h"
#include "platform/uikit/render/TextCase.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace table = lumin::uikit::table;
using objc::sel;
using objc::sendIfImplemented;

LUMIN_IMPLEMENT_CLASS(UITableView, InitWithFrame, InitWithFrameStyle, Style, DataSource,
                      SetDataSource, Delegate, SetDelegate, RowHeight, SetRowHeight, ReloadData,
                      NumberOfSections, NumberOfRowsInSection, CellForRowAtIndexPath,
                      IndexPathForCell, IndexPathForRowAtPoint, RectForRowAtIndexPath,
                      HeaderViewForSection, FooterViewForSection, VisibleCells,
                      DequeueReusableCellWithIdentifier, ContentSize, BeginUpdates, EndUpdates,
                      InsertRowsAtIndexPaths, DeleteRowsAtIndexPaths, ReloadRowsAtIndexPaths,
                      InsertSections, DeleteSections, ReloadSections, IndexPathForSelectedRow,
                      SelectRowAtIndexPath, DeselectRowAtIndexPath, LayoutSubviews, SizeThatFits,
                      TraitCollectionDidChange, TouchesBegan, TouchesMoved, TouchesEnded,
                      TouchesCancelled, ContentOffset, SetContentOffset)

namespace {

bool answers(const Ref<NSObject>& object, SEL selector) {
    return object && object->respondsToSelector(selector);
}

bool contains(CGRect rect, CGPoint point) {
    return point.x >= rect.origin.x && point.y >= rect.origin.y &&
           point.x < rect.origin.x + rect.size.width && point.y < rect.origin.y + rect.size.height;
}

void removeIfOurs(const Ref<UIView>& view, const UIView* table) {
    if (view && view->superview().get() == table) {
        view->removeFromSuperview();
    }
}

} // namespace

UITableView::UITableView() = default;
UITableView::~UITableView() = default;

Ref<UITableView> UITableView::create(CGRect frame, UITableViewStyle style) {
    return objc::cast<UITableView>(objc::alloc<UITableView>()->initWithFrameStyle(frame, style));
}

// ---- faces -------------------------------------------------------------------

Ref<NSObject> UITableView::initWithFrameStyle(CGRect frame, UITableViewStyle style) {
    return InitWithFrameStyle::send(this, frame, style);
}
UITableViewStyle UITableView::style() const {
    return Style::send(this);
}
Ref<NSObject> UITableView::dataSource() const {
    return DataSource::send(this);
}
void UITableView::setDataSource(Borrowed<NSObject> dataSource) {
    SetDataSource::send(this, dataSource.get());
}
Ref<NSObject> UITableView::delegate() const {
    return Delegate::send(this);
}
void UITableView::setDelegate(Borrowed<NSObject> delegate) {
    SetDelegate::send(this, delegate.get());
}
CGFloat UITableView::rowHeight() const {
    return RowHeight::send(this);
}
void UITableView::setRowHeight(CGFloat height) {
    SetRowHeight::send(this, height);
}
void UITableView::reloadData() {
    ReloadData::send(this);
}
long UITableView::numberOfSections() const {
    return NumberOfSections::send(this);
}
long UITableView::numberOfRowsInSection(long section) const {
    return NumberOfRowsInSection::send(this, section);
}
Ref<UITableViewCell> UITableView::cellForRowAtIndexPath(Borrowed<NSIndexPath> indexPath) const {
    return CellForRowAtIndexPath::send(this, indexPath.get());
}
Ref<NSIndexPath> UITableView::indexPathForCell(Borrowed<UITableViewCell> cell) const {
    return IndexPathForCell::send(this, cell.get());
}
Ref<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) const {
    return IndexPathForRowAtPoint::send(this, point);
}
CGRect UITableView::rectForRowAtIndexPath(Borrowed<NSIndexPath> indexPath) const {
    return RectForRowAtIndexPath::send(this, indexPath.get());
}
Ref<UIView> UITableView::headerViewForSection(long section) const {
    return HeaderViewForSection::send(this, section);
}
Ref<UIView> UITableView::footerViewForSection(long section) const {
    return FooterViewForSection::send(this, section);
}
Ref<NSArray> UITableView::visibleCells() const {
    return VisibleCells::send(this);
}
Ref<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(Borrowed<NSString> identifier) {
    return DequeueReusableCellWithIdentifier::send(this, identifier.get());
}
CGPoint UITableView::contentOffset() const {
    return ContentOffset::send(this);
}
void UITableView::setContentOffset(CGPoint offset) {
    SetContentOffset::send(this, offset);
}

CGFloat UITableView::clampedOffset(CGFloat y) const {
    const CGFloat furthest = std::max<CGFloat>(0, contentSize_.height - bounds().size.height);
    return std::isfinite(y) ? std::clamp<CGFloat>(y, 0, furthest) : 0;
}

void UITableView::setContentOffsetImpl(CGPoint offset) {
    // Clamped again at layout, when the list's height is known.
    contentOffsetY_ = std::isfinite(offset.y) ? std::max<CGFloat>(0, offset.y) : 0;
    setNeedsLayout();
}

CGSize UITableView::contentSize() const {
    return ContentSize::send(this);
}
void UITableView::beginUpdates() {
    BeginUpdates::send(this);
}
void UITableView::endUpdates() {
    EndUpdates::send(this);
}
void UITableView::insertRowsAtIndexPaths(Borrowed<NSArray> indexPaths,
                                         UITableViewRowAnimation animation) {
    InsertRowsAtIndexPaths::send(this, indexPaths.get(), animation);
}
void UITableView::deleteRowsAtIndexPaths(Borrowed<NSArray> indexPaths,
                                         UITableViewRowAnimation animation) {
    DeleteRowsAtIndexPaths::send(this, indexPaths.get(), animation);
}
void UITableView::reloadRowsAtIndexPaths(Borrowed<NSArray> indexPaths,
                                         UITableViewRowAnimation animation) {
    ReloadRowsAtIndexPaths::send(this, indexPaths.get(), animation);
}
void UITableView::insertSections(Borrowed<NSIndexSet> sections, UITableViewRowAnimation animation) {
    InsertSections::send(this, sections.get(), animation);
}
void UITableView::deleteSections(Borrowed<NSIndexSet> sections, UITableViewRowAnimation animation) {
    DeleteSections::send(this, sections.get(), animation);
}
void UITableView::reloadSections(Borrowed<NSIndexSet> sections, UITableViewRowAnimation animation) {
    ReloadSections::send(this, sections.get(), animation);
}
Ref<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    return IndexPathForSelectedRow::send(this);
}
void UITableView::selectRowAtIndexPath(Borrowed<NSIndexPath> indexPath, bool animated,
                                       UITableViewScrollPosition position) {
    SelectRowAtIndexPath::send(this, indexPath.get(), animated, position);
}
void UITableView::deselectRowAtIndexPath(Borrowed<NSIndexPath> indexPath, bool animated) {
    DeselectRowAtIndexPath::send(this, indexPath.get(), animated);
}

// ---- initialisers and properties ------------------------------------------------

Ref<NSObject> UITableView::initWithFrameImpl(CGRect frame) {
    // Through the message, so that a subclass's initWithFrame:style: runs.
    return InitWithFrameStyle::send(this, frame, UITableViewStylePlain);
}

Ref<NSObject> UITableView::initWithFrameStyleImpl(CGRect frame, UITableViewStyle style) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (self) {
        style_ = style;
        // Rows scrolled out of the table are out of sight.
        setClipsToBounds(true);
    }
    return self;
}

void UITableView::setDataSourceImpl(NSObject* dataSource) {
    dataSource_ = dataSource;
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setDelegateImpl(NSObject* delegate) {
    delegate_ = delegate;
    setNeedsLayout(); // heights and header views may differ
}

void UITableView::setRowHeightImpl(CGFloat height) {
    rowHeight_ = height;
    setNeedsLayout();
}

// ---- loading ---------------------------------------------------------------------

namespace {

long sectionCountOf(const Ref<NSObject>& dataSource, UITableView* table) {
    if (!dataSource) {
        return 0;
    }
    const SEL sections = sel<"numberOfSectionsInTableView:">();
    if (!answers(dataSource, sections)) {
        return 1;
    }
    return std::max(0L, objc::send<long(UITableView*)>(dataSource.get(), sections, table));
}

long rowCountOf(const Ref<NSObject>& dataSource, UITableView* table, long section) {
    return std::max(
        0L, sendIfImplemented<long(UITableView*, long)>(
                dataSource.get(), sel<"tableView:numberOfRowsInSection:">(), table, section));
}

} // namespace

void UITableView::loadIfNeeded() {
    if (needsReload_) {
        reloadData();
    }
}

void UITableView::reloadDataImpl() {
    needsReload_ = false;
    clear();
    const Ref<NSObject> source = dataSource_.lock();
    const long count = sectionCountOf(source, this);
    for (long section = 0; section < count; ++section) {
        sections_.push_back(makeSection(section));
    }
    setNeedsLayout();
}

void UITableView::clear() {
    for (const Section& section : sections_) {
        removeIfOurs(section.header, this);
        removeIfOurs(section.footer, this);
        for (const Row& row : section.rows) {
            removeIfOurs(row.cell, this);
        }
    }
    sections_.clear();
    selectedCell_ = nullptr;
    trackedCell_ = nullptr;
    deletedRows_.clear();
    insertedRows_.clear();
    deletedSections_.clear();
    insertedSections_.clear();
}

UITableView::Section UITableView::makeSection(long index) {
    const Ref<NSObject> source = dataSource_.lock();
    const Ref<NSObject> delegate = delegate_.lock();
    Section section;
    if (Ref<UIView> header = sendIfImplemented<Ref<UIView>(UITableView*, long)>(
            delegate.get(), sel<"tableView:viewForHeaderInSection:">(), this, index)) {
        section.header = std::move(header);
    } else if (Ref<NSString> title = sendIfImplemented<Ref<NSString>(UITableView*, long)>(
                   source.get(), sel<"tableView:titleForHeaderInSection:">(), this, index);
               title && title->length() > 0) {
        section.header = makeTitleLabel(title, true);
        section.headerIsTitle = true;
    }
    if (Ref<UIView> footer = sendIfImplemented<Ref<UIView>(UITableView*, long)>(
            delegate.get(), sel<"tableView:viewForFooterInSection:">(), this, index)) {
        section.footer = std::move(footer);
    } else if (Ref<NSString> title = sendIfImplemented<Ref<NSString>(UITableView*, long)>(
                   source.get(), sel<"tableView:titleForFooterInSection:">(), this, index);
               title && title->length() > 0) {
        section.footer = makeTitleLabel(title, false);
        section.footerIsTitle = true;
    }
    addSubview(section.header);
    addSubview(section.footer);
    const long rows = rowCountOf(source, this, index);
    for (long row = 0; row < rows; ++row) {
        section.rows.push_back(Row{makeCell(index, row)});
    }
    return section;
}

Ref<UITableViewCell> UITableView::makeCell(long section, long row) {
    const Ref<NSObject> source = dataSource_.lock();
    Ref<UITableViewCell> cell = sendIfImplemented<Ref<UITableViewCell>(UITableView*, NSIndexPath*)>(
        source.get(), sel<"tableView:cellForRowAtIndexPath:">(), this,
        NSIndexPath::indexPathForRowInSection(row, section).get());
    if (!cell) {
        // The phone would stop here; an empty row keeps the indexes right.
        cell = UITableViewCell::create(UITableViewCellStyleDefault);
    }
    addSubview(cell);
    return cell;
}

Ref<UILabel> UITableView::makeTitleLabel(Borrowed<NSString> title, bool header) const {
    Ref<UILabel> label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(table::headerFooterFontSize));
    label->setNumberOfLines(0);
    label->setTextColor(table::secondaryLabelColor(traitCollection()->userInterfaceStyle()));
    label->setText(header ? NSString::from(lumin::uikit::upperCased(title->utf8()))
                          : Ref<NSString>::retaining(title.get()));
    return label;
}

void UITableView::recolourTitles() {
    const Ref<UIColor> colour = table::secondaryLabelColor(traitCollection()->userInterfaceStyle());
    for (const Section& section : sections_) {
        if (section.headerIsTitle) {
            objc::cast<UILabel>(section.header)->setTextColor(colour);
        }
        if (section.footerIsTitle) {
            objc::cast<UILabel>(section.footer)->setTextColor(colour);
        }
    }
}

const UITableView::Row* UITableView::rowAt(long section, long row) const {
    if (section < 0 || row < 0 || static_cast<std::size_t>(section) >= sections_.size()) {
        return nullptr;
    }
    const std::vector<Row>& rows = sections_[static_cast<std::size_t>(section)].rows;
    return static_cast<std::size_t>(row) < rows.size() ? &rows[static_cast<std::size_t>(row)]
                                                       : nullptr;
}

// ---- questions about the rows --------------------------------------------------------

long UITableView::numberOfSectionsImpl() {
    loadIfNeeded();
    return static_cast<long>(sections_.size());
}

long UITableView::numberOfRowsInSectionImpl(long section) {
    loadIfNeeded();
    if (section < 0 || static_cast<std::size_t>(section) >= sections_.size()) {
        return 0;
    }
    return static_cast<long>(sections_[static_cast<std::size_t>(section)].rows.size());
}

Ref<UITableViewCell> UITableView::cellForRowImpl(NSIndexPath* indexPath) {
    loadIfNeeded();
    if (!indexPath) {
        return nullptr;
    }
    const Row* row = rowAt(indexPath->section(), indexPath->row());
    return row ? row->cell : nullptr;
}

Ref<NSIndexPath> UITableView::indexPathForCellImpl(UITableViewCell* cell) const {
    if (!cell) {
        return nullptr;
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const std::vector<Row>& rows = sections_[s].rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].cell.get() == cell) {
                return NSIndexPath::indexPathForRowInSection(static_cast<long>(r),
                                                             static_cast<long>(s));
            }
        }
    }
    return nullptr;
}

Ref<NSIndexPath> UITableView::indexPathForRowAtPointImpl(CGPoint point) {
    loadIfNeeded();
    const Frames frames = framesAt(bounds().size.width);
    for (std::size_t s = 0; s < frames.sections.size(); ++s) {
        const std::vector<CGRect>& rows = frames.sections[s].rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (contains(rows[r], point)) {
                return NSIndexPath::indexPathForRowInSection(static_cast<long>(r),
                                                             static_cast<long>(s));
            }
        }
    }
    return nullptr;
}

CGRect UITableView::rectForRowImpl(NSIndexPath* indexPath) {
    loadIfNeeded();
    if (!indexPath || !rowAt(indexPath->section(), indexPath->row())) {
        return CGRectZero;
    }
    const Frames frames = framesAt(bounds().size.width);
    return frames.sections[static_cast<std::size_t>(indexPath->section())]
        .rows[static_cast<std::size_t>(indexPath->row())];
}

Ref<UIView> UITableView::headerViewImpl(long section) {
    loadIfNeeded();
    if (section < 0 || static_cast<std::size_t>(section) >= sections_.size()) {
        return nullptr;
    }
    return sections_[static_cast<std::size_t>(section)].header;
}

Ref<UIView> UITableView::footerViewImpl(long section) {
    loadIfNeeded();
    if (section < 0 || static_cast<std::size_t>(section) >= sections_.size()) {
        return nullptr;
    }
    return sections_[static_cast<std::size_t>(section)].footer;
}

Ref<NSArray> UITableView::visibleCellsImpl() {
    loadIfNeeded();
    std::vector<Ref<NSObject>> cells;
    for (const Section& section : sections_) {
        for (const Row& row : section.rows) {
            cells.push_back(row.cell);
        }
    }
    return NSArray::from(std::move(cells));
}

// ---- layout ---------------------------------------------------------------------------

namespace {

CGFloat titleHeight(const Ref<UIView>& title, CGFloat width) {
    const CGFloat margin = table::layoutMargin(width);
    return title->sizeThatFits(CGSize{std::max<CGFloat>(0, width - 2 * margin), 0}).height;
}

} // namespace

CGFloat UITableView::headerHeight(long index, CGFloat width) {
    const Ref<NSObject> delegate = delegate_.lock();
    const SEL asked = sel<"tableView:heightForHeaderInSection:">();
    if (answers(delegate, asked)) {
        const CGFloat height =
            objc::send<CGFloat(UITableView*, long)>(delegate.get(), asked, this, index);
        if (height >= 0) {
            return height;
        }
    }
    const Section& section = sections_[static_cast<std::size_t>(index)];
    if (!section.header) {
        return table::headerHeight;
    }
    if (section.headerIsTitle) {
        return std::max(table::headerHeight, table::headerTitleTopGap +
                                                 titleHeight(section.header, width) +
                                                 table::headerTitleBottomGap);
    }
    const CGFloat own = section.header->frame().size.height;
    return own > 0 ? own : table::headerHeight;
}

CGFloat UITableView::footerHeight(long index, CGFloat width) {
    const Ref<NSObject> delegate = delegate_.lock();
    const SEL asked = sel<"tableView:heightForFooterInSection:">();
    if (answers(delegate, asked)) {
        const CGFloat height =
            objc::send<CGFloat(UITableView*, long)>(delegate.get(), asked, this, index);
        if (height >= 0) {
            return height;
        }
    }
    const Section& section = sections_[static_cast<std::size_t>(index)];
    if (!section.footer) {
        return 0;
    }
    if (section.footerIsTitle) {
        return 2 * table::footerTitleGap + titleHeight(section.footer, width);
    }
    return std::max<CGFloat>(0, section.footer->frame().size.height);
}

CGFloat UITableView::rowHeightAt(long section, long row, CGFloat width) {
    const Ref<NSObject> delegate = delegate_.lock();
    const SEL asked = sel<"tableView:heightForRowAtIndexPath:">();
    if (answers(delegate, asked)) {
        const CGFloat height = objc::send<CGFloat(UITableView*, NSIndexPath*)>(
            delegate.get(), asked, this, NSIndexPath::indexPathForRowInSection(row, section).get());
        if (height >= 0) {
            return height;
        }
    }
    if (rowHeight_ >= 0) {
        return rowHeight_;
    }
    return sections_[static_cast<std::size_t>(section)]
        .rows[static_cast<std::size_t>(row)]
        .cell->sizeThatFits(CGSize{width, 0})
        .height;
}

UITableView::Frames UITableView::framesAt(CGFloat width) {
    const CGFloat margin = table::layoutMargin(width);
    const CGFloat textWidth = std::max<CGFloat>(0, width - 2 * margin);
    Frames frames;
    CGFloat y = 0;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const long index = static_cast<long>(s);
        const Section& section = sections_[s];
        SectionFrames placed;

        const CGFloat header = headerHeight(index, width);
        if (section.headerIsTitle) {
            const CGFloat text = titleHeight(section.header, width);
            const CGFloat top =
                y + std::max<CGFloat>(0, header - table::headerTitleBottomGap - text);
            placed.header = CGRectMake(margin, top, textWidth, std::min(text, y + header - top));
        } else {
            placed.header = CGRectMake(0, y, width, header);
        }
        y += header;

        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            const CGFloat height = rowHeightAt(index, static_cast<long>(r), width);
            placed.rows.push_back(CGRectMake(0, y, width, height));
            y += height;
        }

        const CGFloat footer = footerHeight(index, width);
        if (section.footerIsTitle) {
            const CGFloat text = titleHeight(section.footer, width);
            const CGFloat room = std::max<CGFloat>(0, footer - table::footerTitleGap);
            placed.footer = CGRectMake(margin, y + std::min(table::footerTitleGap, footer),
                                       textWidth, std::min(text, room));
        } else {
            placed.footer = CGRectMake(0, y, width, footer);
        }
        y += footer;
        frames.sections.push_back(std::move(placed));
    }
    frames.height = sections_.empty() ? 0 : y + table::bottomPadding;
    return frames;
}

void UITableView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    loadIfNeeded();
    const CGFloat width = bounds().size.width;
    const Frames frames = framesAt(width);
    contentSize_ = CGSize{width, frames.height};
    contentOffsetY_ = clampedOffset(contentOffsetY_);
    const auto scrolled = [this](CGRect frame) {
        frame.origin.y -= contentOffsetY_;
        return frame;
    };
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        Section& section = sections_[s];
        const SectionFrames& placed = frames.sections[s];
        section.header->setFrame(scrolled(placed.header));
        section.footer->setFrame(scrolled(placed.footer));
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            const Ref<UITableViewCell>& cell = section.rows[r].cell;
            cell->setFrame(scrolled(placed.rows[r]));
            cell->setGroupPosition(r == 0, r + 1 == section.rows.size());
        }
    }

    // Told once every row has its place; what the delegate does to the
    // table from here is its own business, so we look the rows up again.
    const Ref<NSObject> delegate = delegate_.lock();
    const SEL willDisplay = sel<"tableView:willDisplayCell:forRowAtIndexPath:">();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        for (std::size_t r = 0; r < sections_[s].rows.size(); ++r) {
            Row& row = sections_[s].rows[r];
            if (row.displayed) {
                continue;
            }
            row.displayed = true;
            const Ref<UITableViewCell> cell = row.cell;
            sendIfImplemented<void(UITableView*, UITableViewCell*, NSIndexPath*)>(
                delegate.get(), willDisplay, this, cell.get(),
                NSIndexPath::indexPathForRowInSection(static_cast<long>(r), static_cast<long>(s))
                    .get());
            if (s >= sections_.size() || r >= sections_[s].rows.size()) {
                return;
            }
        }
    }
}

CGSize UITableView::sizeThatFitsImpl(CGSize size) {
    loadIfNeeded();
    const CGFloat width = size.width > 0 ? size.width : bounds().size.width;
    return CGSize{width, framesAt(width).height};
}

void UITableView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    recolourTitles();
}

// ---- updates ----------------------------------------------------------------------------

namespace {

template <class Add>
void eachIndexPath(NSArray* indexPaths, Add add) {
    if (!indexPaths) {
        return;
    }
    const Ref<NSArray> held = Ref<NSArray>::retaining(indexPaths);
    for (const Ref<NSObject>& object : held->objects()) {
        if (const auto path = objc::cast<NSIndexPath>(object.get())) {
            add(path->section(), path->row());
        }
    }
}

void appendIndexes(std::vector<unsigned long>& into, NSIndexSet* sections) {
    if (sections) {
        into.insert(into.end(), sections->indexes().begin(), sections->indexes().end());
    }
}

} // namespace

void UITableView::endUpdatesImpl() {
    if (updateDepth_ > 0 && --updateDepth_ == 0) {
        applyUpdates();
    }
}

void UITableView::insertRowsImpl(NSArray* indexPaths, UITableViewRowAnimation) {
    eachIndexPath(indexPaths, [this](long section, long row) {
        insertedRows_.push_back({section, row});
    });
    if (updateDepth_ == 0) {
        applyUpdates();
    }
}

void UITableView::deleteRowsImpl(NSArray* indexPaths, UITableViewRowAnimation) {
    eachIndexPath(indexPaths, [this](long section, long row) {
        deletedRows_.push_back({section, row});
    });
    if (updateDepth_ == 0) {
        applyUpdates();
    }
}

void UITableView::reloadRowsImpl(NSArray* indexPaths, UITableViewRowAnimation) {
    eachIndexPath(indexPaths, [this](long section, long row) {
        deletedRows_.push_back({section, row});
        insertedRows_.push_back({section, row});
    });
    if (updateDepth_ == 0) {
        applyUpdates();
    }
}

void UITableView::insertSectionsImpl(NSIndexSet* sections, UITableViewRowAnimation) {
    appendIndexes(insertedSections_, sections);
    if (updateDepth_ == 0) {
        applyUpdates();
    }
}

void UITableView::deleteSectionsImpl(NSIndexSet* sections, UITableViewRowAnimation) {
    appendIndexes(deletedSections_, sections);
    if (updateDepth_ == 0) {
        applyUpdates();
    }
}

void UITableView::reloadSectionsImpl(NSIndexSet* sections, UITableViewRowAnimation) {
    appendIndexes(deletedSections_, sections);
    appendIndexes(insertedSections_, sections);
    if (updateDepth_ == 0) {
        applyUpdates();
    }
}

void UITableView::applyUpdates() {
    std::vector<RowUpdate> deletedRows = std::exchange(deletedRows_, {});
    std::vector<RowUpdate> insertedRows = std::exchange(insertedRows_, {});
    std::vector<unsigned long> deletedSections = std::exchange(deletedSections_, {});
    std::vector<unsigned long> insertedSections = std::exchange(insertedSections_, {});
    if (needsReload_) {
        reloadData(); // nothing shown yet: loading reads the new state anyway
        return;
    }
    const auto before = [](const RowUpdate& a, const RowUpdate& b) {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    };
    const auto same = [](const RowUpdate& a, const RowUpdate& b) {
        return a.section == b.section && a.row == b.row;
    };
    // A view that leaves the table is no longer selected or under the finger.
    const auto forget = [this](const Ref<UIView>& view) {
        if (view && view == selectedCell_.get()) {
            selectedCell_ = nullptr;
        }
        if (view && view == trackedCell_.get()) {
            trackedCell_ = nullptr;
        }
        removeIfOurs(view, this);
    };

    // Deletions by the indexes before the update, last first so that the
    // indexes still to go stay valid.
    std::sort(deletedRows.begin(), deletedRows.end(), before);
    deletedRows.erase(std::unique(deletedRows.begin(), deletedRows.end(), same), deletedRows.end());
    for (auto it = deletedRows.rbegin(); it != deletedRows.rend(); ++it) {
        if (rowAt(it->section, it->row)) {
            std::vector<Row>& rows = sections_[static_cast<std::size_t>(it->section)].rows;
            forget(rows[static_cast<std::size_t>(it->row)].cell);
            rows.erase(rows.begin() + it->row);
        }
    }
    std::sort(deletedSections.begin(), deletedSections.end());
    deletedSections.erase(std::unique(deletedSections.begin(), deletedSections.end()),
                          deletedSections.end());
    for (auto it = deletedSections.rbegin(); it != deletedSections.rend(); ++it) {
        if (*it < sections_.size()) {
            Section& section = sections_[*it];
            forget(section.header);
            forget(section.footer);
            for (const Row& row : section.rows) {
                forget(row.cell);
            }
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    }

    // Insertions by the indexes after it, first first.
    std::sort(insertedSections.begin(), insertedSections.end());
    insertedSections.erase(std::unique(insertedSections.begin(), insertedSections.end()),
                           insertedSections.end());
    std::vector<unsigned long> made;
    for (unsigned long index : insertedSections) {
        if (index <= sections_.size()) {
            sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(index),
                             makeSection(static_cast<long>(index)));
            made.push_back(index);
        }
    }
    std::sort(insertedRows.begin(), insertedRows.end(), before);
    insertedRows.erase(std::unique(insertedRows.begin(), insertedRows.end(), same),
                       insertedRows.end());
    std::vector<RowUpdate> placed;
    for (const RowUpdate& update : insertedRows) {
        // A section made just now has asked for its rows already.
        const bool madeNow =
            update.section >= 0 && std::binary_search(made.begin(), made.end(),
                                                      static_cast<unsigned long>(update.section));
        if (madeNow || update.section < 0 || update.row < 0 ||
            static_cast<std::size_t>(update.section) >= sections_.size()) {
            continue;
        }
        std::vector<Row>& rows = sections_[static_cast<std::size_t>(update.section)].rows;
        if (static_cast<std::size_t>(update.row) <= rows.size()) {
            rows.insert(rows.begin() + update.row, Row{});
            placed.push_back(update);
        }
    }
    // Asked for once every new row has its final index.
    for (const RowUpdate& update : placed) {
        sections_[static_cast<std::size_t>(update.section)]
            .rows[static_cast<std::size_t>(update.row)]
            .cell = makeCell(update.section, update.row);
    }

    if (!countsAgree()) {
        std::fputs("UITableView: the data source's counts disagree with the update; reloading\n",
                   stderr);
        reloadData();
        return;
    }
    setNeedsLayout();
}

bool UITableView::countsAgree() {
    const Ref<NSObject> source = dataSource_.lock();
    if (sectionCountOf(source, this) != static_cast<long>(sections_.size())) {
        return false;
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (rowCountOf(source, this, static_cast<long>(s)) !=
            static_cast<long>(sections_[s].rows.size())) {
            return false;
        }
    }
    return true;
}

// ---- selection ----------------------------------------------------------------------------

Ref<NSIndexPath> UITableView::indexPathForSelectedRowImpl() const {
    return selectedCell_ ? indexPathForCellImpl(selectedCell_.get()) : nullptr;
}

void UITableView::selectRowImpl(NSIndexPath* indexPath, bool, UITableViewScrollPosition) {
    loadIfNeeded();
    const Row* row = indexPath ? rowAt(indexPath->section(), indexPath->row()) : nullptr;
    if (!row) {
        if (selectedCell_) {
            std::exchange(selectedCell_, nullptr)->setSelected(false);
        }
        return;
    }
    select(row->cell, false);
}

void UITableView::deselectRowImpl(NSIndexPath* indexPath, bool animated) {
    if (!indexPath || !selectedCell_) {
        return;
    }
    const Row* row = rowAt(indexPath->section(), indexPath->row());
    if (row && row->cell == selectedCell_) {
        std::exchange(selectedCell_, nullptr)->setSelectedAnimated(false, animated);
    }
}

void UITableView::select(const Ref<UITableViewCell>& cell, bool byUser) {
    if (selectedCell_ && selectedCell_ != cell) {
        const Ref<UITableViewCell> previous = std::exchange(selectedCell_, nullptr);
        previous->setSelected(false);
        if (byUser) {
            tellDelegate(sel<"tableView:didDeselectRowAtIndexPath:">(), previous);
        }
    }
    selectedCell_ = cell;
    cell->setSelected(true);
    if (byUser) {
        tellDelegate(sel<"tableView:didSelectRowAtIndexPath:">(), cell);
    }
}

void UITableView::tellDelegate(SEL selector, const Ref<UITableViewCell>& cell) {
    const Ref<NSObject> delegate = delegate_.lock();
    const Ref<NSIndexPath> path = indexPathForCellImpl(cell.get());
    if (path) {
        sendIfImplemented<void(UITableView*, NSIndexPath*)>(delegate.get(), selector, this,
                                                            path.get());
    }
}

// ---- touches ------------------------------------------------------------------------------

namespace {

CGPoint locationOf(NSArray* touches, const UIView* view) {
    const Ref<NSArray> held = Ref<NSArray>::retaining(touches);
    const auto touch = objc::cast<UITouch>(held->firstObject());
    return touch ? touch->locationInView(const_cast<UIView*>(view)) : CGPoint{-1, -1};
}

} // namespace

Ref<UITableViewCell> UITableView::cellAtPoint(CGPoint point) const {
    for (const Section& section : sections_) {
        for (const Row& row : section.rows) {
            if (!row.cell->isHidden() && contains(row.cell->frame(), point)) {
                return row.cell;
            }
        }
    }
    return nullptr;
}

bool UITableView::hitsInfoButton(const Ref<UITableViewCell>& cell, CGPoint point) const {
    const UITableViewCellAccessoryType type = cell->accessoryType();
    if (cell->accessoryView() || (type != UITableViewCellAccessoryDetailButton &&
                                  type != UITableViewCellAccessoryDetailDisclosureButton)) {
        return false;
    }
    const Ref<UIView> glyph = cell->shownAccessoryView();
    if (!glyph) {
        return false;
    }
    // The button takes a little more than it shows, as a fingertip is wide.
    constexpr CGFloat slop = 8;
    const CGRect cellFrame = cell->frame();
    const CGRect glyphFrame = glyph->frame();
    const CGRect target = CGRectMake(glyphFrame.origin.x - slop, 0,
                                     table::infoButtonSide + 2 * slop, cellFrame.size.height);
    return contains(target, CGPoint{point.x - cellFrame.origin.x, point.y - cellFrame.origin.y});
}

// A finger that has moved far enough up or down turns into a scroll: the
// row it held is let go (and those the touch was passed on to are told it
// was cancelled), and from then on the list follows it.
bool UITableView::startsScrolling(NSArray* touches, UIEvent* event) {
    constexpr CGFloat scrollSlop = 10;
    const CGFloat y = locationOf(touches, this).y;
    if (touchState_ != TouchState::scrolling) {
        if (std::abs(y - touchStartY_) <= scrollSlop) {
            return false;
        }
        if (touchState_ == TouchState::passedOn) {
            UIResponder::TouchesCancelled::sendSuper(this, touches, event);
        }
        if (trackedCell_) {
            std::exchange(trackedCell_, nullptr)->setHighlighted(false);
        }
        touchState_ = TouchState::scrolling;
    }
    const CGFloat offset = clampedOffset(touchStartOffsetY_ - (y - touchStartY_));
    if (offset != contentOffsetY_) {
        setContentOffset(CGPoint{0, offset});
        layoutIfNeeded();
    }
    return true;
}

void UITableView::touchesBeganImpl(NSArray* touches, UIEvent* event) {
    if (trackedCell_) {
        std::exchange(trackedCell_, nullptr)->setHighlighted(false);
    }
    touchStartY_ = locationOf(touches, this).y;
    touchStartOffsetY_ = contentOffsetY_;
    const Ref<UITableViewCell> cell = cellAtPoint(locationOf(touches, this));
    if (!cell) {
        touchState_ = TouchState::passedOn;
        UIResponder::TouchesBegan::sendSuper(this, touches, event);
        return;
    }
    touchState_ = TouchState::tracking;
    trackedCell_ = cell;
    cell->setHighlighted(true);
}

void UITableView::touchesMovedImpl(NSArray* touches, UIEvent* event) {
    if (touchState_ == TouchState::none || startsScrolling(touches, event)) {
        return;
    }
    if (touchState_ == TouchState::passedOn) {
        UIResponder::TouchesMoved::sendSuper(this, touches, event);
        return;
    }
    if (trackedCell_ && !contains(trackedCell_->frame(), locationOf(touches, this))) {
        std::exchange(trackedCell_, nullptr)->setHighlighted(false);
    }
}

void UITableView::touchesEndedImpl(NSArray* touches, UIEvent* event) {
    const TouchState state = std::exchange(touchState_, TouchState::none);
    if (state == TouchState::passedOn) {
        UIResponder::TouchesEnded::sendSuper(this, touches, event);
        return;
    }
    if (state == TouchState::scrolling) {
        return;
    }
    const Ref<UITableViewCell> cell = std::exchange(trackedCell_, nullptr);
    if (!cell) {
        return;
    }
    cell->setHighlighted(false);
    const CGPoint point = locationOf(touches, this);
    if (!contains(cell->frame(), point) || !indexPathForCellImpl(cell.get())) {
        return;
    }
    if (hitsInfoButton(cell, point)) {
        tellDelegate(sel<"tableView:accessoryButtonTappedForRowWithIndexPath:">(), cell);
        return;
    }
    select(cell, true);
}

void UITableView::touchesCancelledImpl(NSArray* touches, UIEvent* event) {
    const TouchState state = std::exchange(touchState_, TouchState::none);
    if (state == TouchState::passedOn) {
        UIResponder::TouchesCancelled::sendSuper(this, touches, event);
        return;
    }
    if (trackedCell_) {
        std::exchange(trackedCell_, nullptr)->setHighlighted(false);
    }
}

// ---- drawing ------------------------------------------------------------------------------

namespace {

// The grouped background, unless a background colour was set.
void paintTable(const UIView& view, const lumin::uikit::PaintCanvas& canvas) {
    if (view.backgroundColor() || !(canvas.size.width > 0 && canvas.size.height > 0)) {
        return;
    }
    const auto colour = lumin::uikit::rgbaOf(
        table::groupedBackgroundColor(view.traitCollection()->userInterfaceStyle()));
    if (!colour) {
        return;
    }
    lumin::uikit::setSource(canvas.cairo, *colour, canvas.alpha);
    cairo_rectangle(canvas.cairo, 0, 0, canvas.size.width, canvas.size.height);
    cairo_fill(canvas.cairo);
}

} // namespace

LUMIN_REGISTER_PAINTER(UITableView, &paintTable)
