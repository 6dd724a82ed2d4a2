/*
 * Runs a settings page. It reads rows (specifiers) from a page description in its bundle, groups
 * them into table sections, makes and fills a cell for each row, and keeps row values in
 * preferences domains. It also opens link pages and runs button actions on a tap. Each public face
 * sends its message through the runtime to the matching Impl method. specifiers_ is the flat row
 * list, and sections_ is derived from it. Every change to specifiers_ must be followed by
 * reloadTable, which rebuilds sections_ before the table asks for counts. The table view is made
 * lazily, when the view is first asked for.
 */
#include "platform/preferences/PSListController.h"

#include "platform/foundation/CFNotificationCenter.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/PreferencesDomain.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/Runtime.h"
#include "platform/preferences/PSHeaderFooterView.h"
#include "platform/preferences/PSListItemsController.h"
#include "platform/preferences/PSSliderTableCell.h"
#include "platform/preferences/PSSwitchTableCell.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/preferences/PageDescription.h"
#include "platform/preferences/PropertyValues.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>
#include <iostream>

LUMIN_IMPLEMENT_CLASS(PSListController, Specifiers, LoadSpecifiersFromPlistName, SpecifierForID,
                      InsertContiguousSpecifiersAfterSpecifierID, RemoveContiguousSpecifiers,
                      ReloadSpecifiers, ReloadSpecifier, ReadPreferenceValue, SetPreferenceValue,
                      Bundle, Table, Specifier, SetSpecifier, LoadView, ViewDidLoad, ViewWillAppear,
                      NumberOfSections, NumberOfRows, CellForRow, TitleForHeader, TitleForFooter,
                      ViewForHeader, HeightForHeader, HeightForRow, DidSelectRow, SpecifiersField)

namespace {

using lumin::preferences::boolFrom;
using lumin::preferences::numberFrom;

// "the row \"Enabled\"" (by its id, else its label), or "a row without a
// label", as a message names it.
std::string rowNameOf(PSSpecifier* row) {
    // The identifier is tried before the label, and an empty string counts as missing. For
    // example, an identifier of "" and a label of "Enabled" give the row "Enabled".
    for (Ref<NSString> name : {row->identifier(), row->name()}) {
        if (name && !name->utf8().empty()) {
            return "the row \"" + name->utf8() + "\"";
        }
    }
    return "a row without a label";
}

// A class is itself an object whose metaclass holds the class methods, so `alloc` is sent straight
// to the class pointer.
Ref<NSObject> allocate(Class cls) {
    return objc::send<Ref<NSObject>()>(reinterpret_cast<const NSObject*>(cls),
                                       objc::sel<"alloc">());
}

// The preferences domain a row keeps its value in, or none (with the reason
// on standard error) when its "defaults" is no plain domain name.
std::optional<lumin::foundation::PreferencesDomain> domainOf(PSSpecifier* row) {
    // A row without "defaults", or a device without a current root, gives none silently. Only a
    // domain name that fails to open is reported.
    Ref<NSString> defaults = row->textProperty("defaults");
    auto root = lumin::foundation::DeviceRoot::current();
    if (!defaults || !root) {
        return std::nullopt;
    }
    auto domain = lumin::foundation::PreferencesDomain::open(*root, defaults->utf8());
    if (!domain) {
        std::cerr << "Preferences: the row \""
                  << (row->identifier() ? row->identifier()->utf8() : "")
                  << "\": " << domain.error().message << "\n";
        return std::nullopt;
    }
    return std::move(domain).value();
}

} // namespace

PSListController::PSListController() = default;

// A page names classes of libraries that may not be here (a package's own
// cells and headers); the page is still shown, with the framework's own
// views, and each missing class is said once, not at every cell.
Class PSListController::namedClass(PSSpecifier* row, std::string_view key, Class base,
                                   std::string_view instead) {
    // No entry under the key means no class and no warning; callers then use the framework's own
    // view.
    Ref<NSString> name = row->textProperty(key);
    if (!name) {
        return nullptr;
    }
    Class cls = objc_getClass(name->UTF8String());
    // The class must both be loaded and descend from base. A loaded class of the wrong kind is
    // refused like a missing one, but the message names the difference.
    if (cls && objc::isSubclass(cls, base)) {
        return cls;
    }
    // insert reports true only for a name not seen before on this controller. A name missing at
    // every table reload, or named under several keys, is therefore printed once.
    if (warnedClasses_.insert(name->utf8()).second) {
        std::cerr << "Preferences: " << rowNameOf(row) << " names the class \"" << name->utf8()
                  << "\" under \"" << key << "\", "
                  << (cls ? "which is not a " + std::string(class_getName(base))
                          : std::string("which no loaded library defines"))
                  << "; " << instead << "\n";
    }
    return nullptr;
}
PSListController::~PSListController() = default;

// ---- faces -------------------------------------------------------------------------

Ref<NSArray> PSListController::specifiers() {
    // Each face sends its selector rather than calling the Impl, so a subclass override or a hook
    // on that selector takes effect for callers here too.
    return Specifiers::send(this);
}
Ref<NSMutableArray> PSListController::loadSpecifiersFromPlistName(Borrowed<NSString> name,
                                                                  Borrowed<NSObject> target) {
    return LoadSpecifiersFromPlistName::send(this, name.get(), target.get());
}
Ref<PSSpecifier> PSListController::specifierForID(Borrowed<NSString> identifier) const {
    return SpecifierForID::send(this, identifier.get());
}
void PSListController::insertContiguousSpecifiersAfterSpecifierID(Borrowed<NSArray> specifiers,
                                                                  Borrowed<NSString> identifier,
                                                                  bool animated) {
    InsertContiguousSpecifiersAfterSpecifierID::send(this, specifiers.get(), identifier.get(),
                                                     animated);
}
void PSListController::removeContiguousSpecifiers(Borrowed<NSArray> specifiers, bool animated) {
    RemoveContiguousSpecifiers::send(this, specifiers.get(), animated);
}
void PSListController::reloadSpecifiers() {
    ReloadSpecifiers::send(this);
}
void PSListController::reloadSpecifier(Borrowed<PSSpecifier> specifier) {
    ReloadSpecifier::send(this, specifier.get());
}
Ref<NSObject> PSListController::readPreferenceValue(Borrowed<PSSpecifier> specifier) {
    return ReadPreferenceValue::send(this, specifier.get());
}
void PSListController::setPreferenceValue(Borrowed<NSObject> value,
                                          Borrowed<PSSpecifier> specifier) {
    SetPreferenceValue::send(this, value.get(), specifier.get());
}
Ref<NSBundle> PSListController::bundle() const {
    return Bundle::send(this);
}
Ref<UITableView> PSListController::table() {
    return Table::send(this);
}
Ref<PSSpecifier> PSListController::specifier() const {
    return Specifier::send(this);
}
void PSListController::setSpecifier(Borrowed<PSSpecifier> specifier) {
    SetSpecifier::send(this, specifier.get());
}

std::vector<Ref<PSSpecifier>> PSListController::displayedSpecifiers() const {
    std::vector<Ref<PSSpecifier>> rows;
    // Each section gives its group row first, then its rows. A leading section without a group row
    // adds only its rows, and list entries that are not specifiers are absent because
    // rebuildSections dropped them.
    for (const Section& section : sections_) {
        if (section.group) {
            rows.push_back(section.group);
        }
        rows.insert(rows.end(), section.rows.begin(), section.rows.end());
    }
    return rows;
}

Ref<UITableViewCell> PSListController::cellForSpecifier(Borrowed<PSSpecifier> specifier) {
    // Only section rows are searched. Group rows have no cell, so asking for one gives none, and
    // the index path's row is the position within its section.
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& rows = sections_[s].rows;
        auto found = std::find_if(rows.begin(), rows.end(), [&](const Ref<PSSpecifier>& row) {
            return row.get() == specifier.get();
        });
        if (found != rows.end()) {
            return table()->cellForRowAtIndexPath(
                NSIndexPath::indexPathForRowInSection(found - rows.begin(), static_cast<long>(s)));
        }
    }
    return nullptr;
}

// ---- the specifier list ------------------------------------------------------------------

Ref<NSArray> PSListController::specifiersImpl() {
    // This only answers the stored list, which may be null. It never loads a page description
    // itself.
    return specifiers_;
}

// The answer is always an array, empty on any failure, and it is not stored in specifiers_; the
// caller decides what to do with the rows.
Ref<NSMutableArray> PSListController::loadImpl(NSString* name, NSObject* target) {
    Ref<NSMutableArray> loaded = NSMutableArray::array();
    Ref<NSBundle> pageBundle = bundle();
    Ref<NSString> path = pageBundle && name
                             ? pageBundle->pathForResourceOfType(name, NSString::from("plist"))
                             : nullptr;
    if (!path) {
        std::cerr << "Preferences: no page description \"" << (name ? name->utf8() : "")
                  << ".plist\" in "
                  << (pageBundle ? pageBundle->bundlePath()->utf8() : std::string("no bundle"))
                  << "\n";
        return loaded;
    }
    // The bundle path is mapped through the device root before the file is read.
    lumin::preferences::PageDescriptionRead read =
        lumin::preferences::readPageDescription(lumin::foundation::DeviceRoot::map(path->utf8()));
    if (!read.page) {
        std::cerr << "Preferences: " << read.problem << "\n";
        return loaded;
    }
    for (const std::string& warning : read.page->warnings) {
        std::cerr << "Preferences: " << warning << "\n";
    }
    // A title from the page description applies only when the controller has no title yet, so a
    // title set earlier (for example from the row that opened the page) wins.
    if (read.page->title && !title()) {
        setTitle(NSString::from(*read.page->title));
    }
    for (const lumin::plist::Dictionary& item : read.page->items) {
        Ref<PSSpecifier> row = objc::make<PSSpecifier>();
        row->setProperties(
            objc::cast<NSDictionary>(lumin::foundation::objectFromPropertyList(item)));
        row->setName(row->textProperty("label"));
        Ref<NSString> cell = row->textProperty("cell");
        // Both an absent "cell" and a name the framework does not know become PSDefaultCell.
        row->setCellType(
            cell ? lumin::preferences::cellTypeNamed(cell->utf8()).value_or(PSDefaultCell)
                 : PSDefaultCell);
        // Every row gets the same target, which is what getters, setters and button actions are
        // sent to.
        row->setTarget(target);
        Ref<NSString> getter = row->textProperty("get");
        Ref<NSString> setter = row->textProperty("set");
        // Only a page that names "get" or "set" changes the pair; the half it leaves out keeps the
        // row's current selector.
        if (getter || setter) {
            row->setGetterAndSetter(getter ? sel_registerName(getter->UTF8String()) : row->getter(),
                                    setter ? sel_registerName(setter->UTF8String())
                                           : row->setter());
        }
        loaded->addObject(row);
    }
    return loaded;
}

Ref<PSSpecifier> PSListController::specifierForIDImpl(NSString* identifier) const {
    // The flat list includes group rows, so a group row can be found by its id too. The first row
    // with the id wins.
    if (!identifier || !specifiers_) {
        return nullptr;
    }
    for (const Ref<NSObject>& object : specifiers_->objects()) {
        auto row = objc::cast<PSSpecifier>(object);
        if (row && row->identifier() && row->identifier()->isEqualToString(identifier)) {
            return row;
        }
    }
    return nullptr;
}

// The animated flag is ignored, and the table is reloaded whole.
void PSListController::insertAfterIDImpl(NSArray* specifiers, NSString* identifier, bool) {
    if (!specifiers || !specifiers_) {
        return;
    }
    const auto& current = specifiers_->objects();
    std::size_t at = current.size(); // after a row not on the page: at the end, nothing lost
    // The anchor's position plus one is the insertion point. For example, with [A, B, C] and
    // anchor B at 1, inserting [X, Y] gives [A, B, X, Y, C].
    if (Ref<PSSpecifier> anchor = specifierForID(identifier)) {
        at = static_cast<std::size_t>(
                 std::find(current.begin(), current.end(), Ref<NSObject>(anchor)) -
                 current.begin()) +
             1;
    }
    for (const Ref<NSObject>& row : specifiers->objects()) {
        // A row is on a page once: putting back a row that is there already
        // would show it twice.
        if (specifiers_->containsObject(row)) {
            continue;
        }
        // at advances only for rows actually inserted, so the inserted rows keep their order after
        // the anchor.
        specifiers_->insertObjectAtIndex(row, at++);
    }
    reloadTable();
}

// The animated flag is ignored, and the table is reloaded once after all removals.
void PSListController::removeImpl(NSArray* specifiers, bool) {
    if (!specifiers || !specifiers_) {
        return;
    }
    for (const Ref<NSObject>& row : specifiers->objects()) {
        specifiers_->removeObject(row);
    }
    reloadTable();
}

void PSListController::reloadSpecifiersImpl() {
    // Clearing first and then sending specifiers through dispatch lets an overriding
    // implementation fill specifiers_ again. With only the base implementation, the page is left
    // with no rows.
    specifiers_ = nullptr;
    specifiers();
    reloadTable();
}

void PSListController::reloadSpecifierImpl(PSSpecifier* specifier) {
    // An existing cell is filled in place; a row with no cell is left alone.
    if (Ref<UITableViewCell> cell = cellForSpecifier(specifier)) {
        fillCell(cell.get(), specifier);
    }
}

// ---- values ------------------------------------------------------------------------------

Ref<NSObject> PSListController::readPreferenceValueImpl(PSSpecifier* specifier) {
    if (!specifier) {
        return nullptr;
    }
    // The row's "default" is answered when there is no key, no usable domain, an unreadable
    // domain, or no stored value. For example, a row with key "Enabled" and default true, whose
    // domain lacks "Enabled", reads true.
    Ref<NSObject> fallback = specifier->properties()->objectForKey("default");
    Ref<NSString> key = specifier->textProperty("key");
    auto domain = domainOf(specifier);
    if (!key || !domain) {
        return fallback;
    }
    auto settings = domain->read();
    if (!settings) {
        return fallback;
    }
    auto found = settings.value().find(key->utf8());
    // A stored value is converted back to an object; it is not compared with the default.
    return found == settings.value().end()
               ? fallback
               : lumin::foundation::objectFromPropertyList(found->second);
}

void PSListController::setPreferenceValueImpl(NSObject* value, PSSpecifier* specifier) {
    if (!specifier) {
        return;
    }
    // Without a key or a usable domain, nothing is written and no notification is posted.
    Ref<NSString> key = specifier->textProperty("key");
    auto domain = domainOf(specifier);
    if (!key || !domain) {
        return;
    }
    std::string problem;
    // A null value removes the key. A value that cannot be a property list becomes a failed result
    // carrying the conversion's problem text.
    std::optional<lumin::plist::Value> stored =
        value ? lumin::foundation::propertyListFrom(value, problem) : std::nullopt;
    lumin::Result<void> written = !value   ? domain->removeKey(key->utf8())
                                  : stored ? domain->write(key->utf8(), std::move(*stored))
                                           : lumin::Result<void>(lumin::invalid(problem));
    // Only a failed write of a value stops here. A removal goes on to the notification whatever
    // its result.
    if (!written && value) {
        std::cerr << "Preferences: " << written.error().message << "\n";
        // Refilling the cell puts back what the domain holds, so the control does not keep showing
        // a value that was not saved.
        reloadSpecifier(specifier); // show what is on disk
        return;
    }
    if (Ref<NSString> note = specifier->textProperty("PostNotification")) {
        // The row names the notification; it goes to the Darwin center, which carries no object or
        // user info.
        CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                             note.get(), nullptr, nullptr, true);
    }
}

Ref<NSBundle> PSListController::bundleImpl() const {
    // The bundle is looked up for the object's own class, so a subclass from a package library
    // finds the page descriptions in its own bundle.
    return NSBundle::bundleForClass(object_getClass(this));
}

void PSListController::setSpecifierImpl(PSSpecifier* specifier) {
    // The row is retained. A link page receives it from openLink, and its label becomes the page
    // title unless one is set already.
    specifier_ = Ref<PSSpecifier>::retaining(specifier);
    if (specifier && specifier->name() && !title()) {
        setTitle(specifier->name());
    }
}

// ---- the view --------------------------------------------------------------------------

Ref<UITableView> PSListController::tableImpl() {
    // Asking for the view loads it first, and loadView is what sets table_.
    view();
    return table_;
}

void PSListController::loadViewImpl() {
    // The controller answers the table itself, through the data source and delegate methods below.
    table_ = UITableView::create(UIScreen::shared().bounds(), UITableViewStyleGrouped);
    table_->setDataSource(this);
    table_->setDelegate(this);
    setView(table_);
}

void PSListController::viewDidLoadImpl() {
    // The super call runs first. Rows are then fetched through dispatch, so a subclass's override
    // can supply them, and the sections are built before the first draw.
    ViewDidLoad::sendSuper(this);
    specifiers();
    reloadTable();
}

// Values may have changed on a page further in (a list row's choice): each
// cell is filled in again as the page comes back.
void PSListController::viewWillAppearImpl(bool animated) {
    // Cells are made again from current values on every appearance, at the cost of a full reload.
    ViewWillAppear::sendSuper(this, animated);
    reloadTable();
}

void PSListController::rebuildSections() {
    // Sections are always rebuilt from scratch out of specifiers_, never patched.
    sections_.clear();
    if (!specifiers_) {
        return;
    }
    for (const Ref<NSObject>& object : specifiers_->objects()) {
        auto row = objc::cast<PSSpecifier>(object);
        if (!row) {
            continue;
        }
        // A group row opens a new section and is not itself a row of it. For example, [A, G1, B,
        // C, G2] gives a headerless section [A], then G1 with [B, C], then G2 with no rows.
        if (row->cellType() == PSGroupCell) {
            sections_.push_back(Section{row, {}});
            continue;
        }
        if (sections_.empty()) {
            sections_.push_back(Section{});
        }
        sections_.back().rows.push_back(row);
    }
}

void PSListController::reloadTable() {
    rebuildSections();
    // Before the view loads there is no table, but the sections are still rebuilt so the first
    // counts are right.
    if (table_) {
        table_->reloadData();
    }
}

const PSListController::Section* PSListController::sectionAt(long section) const {
    // Negative and past-the-end indexes both give none, so the data source answers zero rows or no
    // title instead of reading out of range.
    if (section < 0 || static_cast<std::size_t>(section) >= sections_.size()) {
        return nullptr;
    }
    return &sections_[static_cast<std::size_t>(section)];
}

Ref<PSSpecifier> PSListController::rowAt(NSIndexPath* indexPath) const {
    const Section* section = indexPath ? sectionAt(indexPath->section()) : nullptr;
    if (!section || indexPath->row() < 0 ||
        static_cast<std::size_t>(indexPath->row()) >= section->rows.size()) {
        return nullptr;
    }
    return section->rows[static_cast<std::size_t>(indexPath->row())];
}

Ref<UITableViewCell> PSListController::makeCell(PSSpecifier* row) {
    // A "cellClass" must descend from PSTableCell. Otherwise the warning says the row is shown as
    // a plain cell of its type.
    Class cls = namedClass(row, "cellClass", PSTableCell::staticClass(),
                           "shown as a plain " +
                               std::string(lumin::preferences::cellTypeName(row->cellType())));
    if (!cls) {
        switch (row->cellType()) {
        case PSSwitchCell:
            cls = PSSwitchTableCell::staticClass();
            break;
        case PSSliderCell:
            cls = PSSliderTableCell::staticClass();
            break;
        default:
            cls = PSTableCell::staticClass();
            break;
        }
    }
    // The cell is allocated and then initialised with the style for its type and the row's
    // identifier as reuse identifier. A made object that is not a table cell casts to none.
    Ref<NSObject> made = objc::send<Ref<NSObject>(long, NSString*, PSSpecifier*)>(
        allocate(cls).get(), PSTableCell::InitWithStyleReuseIdentifierSpecifier::selector(),
        PSTableCell::cellStyleForType(row->cellType()), row->identifier().get(), row);
    return objc::cast<UITableViewCell>(made);
}

// What the framework does whenever it fills a cell in: the row's contents,
// then the value its getter answers.
void PSListController::fillCell(UITableViewCell* cell, PSSpecifier* row) {
    // Both steps are skipped by a cell that does not answer them. The getter is run again at every
    // fill, so the cell shows the current stored value.
    objc::sendIfImplemented<void(PSSpecifier*)>(
        cell, PSTableCell::RefreshCellContentsWithSpecifier::selector(), row);
    switch (row->cellType()) {
    case PSSwitchCell:
    case PSSliderCell:
    case PSLinkListCell:
    case PSEditTextCell:
    case PSSecureEditTextCell:
    case PSSegmentCell:
    case PSTitleValueCell:
        objc::sendIfImplemented<void(NSObject*)>(cell, PSTableCell::SetValue::selector(),
                                                 row->performGetter().get());
        break;
    default:
        break;
    }
}

// ---- the table's data source and delegate ------------------------------------------------

long PSListController::numberOfSectionsImpl(UITableView*) {
    // Group rows are section headers, not rows, so a section's row count leaves them out.
    return static_cast<long>(sections_.size());
}

long PSListController::numberOfRowsImpl(UITableView*, long section) {
    const Section* found = sectionAt(section);
    return found ? static_cast<long>(found->rows.size()) : 0;
}

Ref<UITableViewCell> PSListController::cellForRowImpl(UITableView*, NSIndexPath* indexPath) {
    Ref<PSSpecifier> row = rowAt(indexPath);
    if (!row) {
        return nullptr;
    }
    // A fresh cell is made for every request, with no reuse from the table, and a missing row
    // gives no cell.
    Ref<UITableViewCell> cell = makeCell(row.get());
    if (cell) {
        fillCell(cell.get(), row.get());
    }
    return cell;
}

Ref<NSString> PSListController::titleForHeaderImpl(UITableView*, long section) {
    const Section* found = sectionAt(section);
    // The header title is the group row's label, and the footer is its "footerText"; a headerless
    // section gets neither.
    return found && found->group ? found->group->name() : nullptr;
}

Ref<NSString> PSListController::titleForFooterImpl(UITableView*, long section) {
    const Section* found = sectionAt(section);
    return found && found->group ? found->group->textProperty("footerText") : nullptr;
}

Ref<UIView> PSListController::viewForHeaderImpl(UITableView*, long section) {
    const Section* found = sectionAt(section);
    if (!found || !found->group) {
        return nullptr;
    }
    // Only a "headerCellClass" that descends from UIView gives a custom header. The view is
    // initialised with the group row, and a new one is made at each request.
    Class cls = namedClass(found->group.get(), "headerCellClass", UIView::staticClass(),
                           "shown as a plain group header");
    if (!cls) {
        return nullptr;
    }
    Ref<NSObject> made = objc::sendIfImplemented<PSHeaderFooterView::InitWithSpecifier>(
        allocate(cls).get(), PSHeaderFooterView::initWithSpecifier(), found->group.get());
    return objc::cast<UIView>(made);
}

CGFloat PSListController::heightForHeaderImpl(UITableView* table, long section) {
    Ref<UIView> header = table ? table->headerViewForSection(section) : nullptr;
    const Section* found = sectionAt(section);
    // Headers not named by "headerCellClass" keep the table's own height.
    if (!header || !found || !found->group || !found->group->textProperty("headerCellClass")) {
        return UITableViewAutomaticDimension;
    }
    // A header view that does not answer preferredHeightForWidth: keeps the automatic height. One
    // that does answer is given the table's current width.
    if (class_respondsToSelector(object_getClass(header.get()),
                                 PSHeaderFooterView::preferredHeightForWidth())) {
        return objc::send<PSHeaderFooterView::PreferredHeightForWidth>(
            header.get(), PSHeaderFooterView::preferredHeightForWidth(),
            table->bounds().size.width);
    }
    return UITableViewAutomaticDimension;
}

CGFloat PSListController::heightForRowImpl(UITableView*, NSIndexPath* indexPath) {
    Ref<PSSpecifier> row = rowAt(indexPath);
    // Only a positive number is taken. A "height" of 0, a negative one, or a value that is not a
    // number gives the automatic height; 44 gives 44.
    std::optional<double> height =
        row ? numberFrom(row->properties()->objectForKey("height").get()) : std::nullopt;
    return height && *height > 0 ? *height : UITableViewAutomaticDimension;
}

void PSListController::didSelectRowImpl(UITableView* table, NSIndexPath* indexPath) {
    Ref<PSSpecifier> row = rowAt(indexPath);
    // The tap's highlight is cleared first, even for a row that cannot be found.
    if (table) {
        table->deselectRowAtIndexPath(indexPath, true);
    }
    if (!row) {
        return;
    }
    switch (row->cellType()) {
    case PSLinkCell:
    case PSLinkListCell:
        openLink(row.get());
        break;
    case PSButtonCell:
        if (Ref<NSString> action = row->textProperty("action")) {
            // The action is sent to the row's target only if the target's class answers it. A name
            // with a colon gets the row as its argument: "reset:" receives the row, while
            // "resetAll" receives nothing.
            SEL selector = sel_registerName(action->UTF8String());
            Ref<NSObject> target = row->target();
            // A package's action lives in its own library; without it the
            // tap does nothing, and that is said rather than kept quiet.
            if (!target || !class_respondsToSelector(object_getClass(target.get()), selector)) {
                std::cerr << "Preferences: " << rowNameOf(row.get()) << " asks for the action \""
                          << action->utf8() << "\", which "
                          << (target
                                  ? "its target (" +
                                        std::string(class_getName(object_getClass(target.get()))) +
                                        ") does not answer"
                                  : std::string("has no target to answer it"))
                          << "; the tap does nothing\n";
            } else if (action->utf8().find(':') == std::string::npos) {
                objc::send<void()>(target.get(), selector);
            } else {
                objc::send<void(PSSpecifier*)>(target.get(), selector, row.get());
            }
        }
        break;
    default:
        break;
    }
}

// A link row's page: the controller its "detail" names, pushed onto this
// page's navigation controller with the row as its specifier.
void PSListController::openLink(PSSpecifier* row) {
    // A "detail" must name a view controller class.
    Class cls = namedClass(row, "detail", UIViewController::staticClass(), "the tap opens nothing");
    // A list row with no "detail" at all opens the framework's list-of-choices page.
    if (!cls && row->cellType() == PSLinkListCell && !row->textProperty("detail")) {
        cls = PSListItemsController::staticClass();
    }
    // A "detail" that names a missing class has already been reported by namedClass. Only rows
    // naming no detail at all are reported here.
    if (!cls && !row->textProperty("detail")) {
        Ref<NSString> bundle = row->textProperty("bundle");
        std::cerr << "Preferences: " << rowNameOf(row) << " links to no page ("
                  << (bundle ? "it names the bundle \"" + bundle->utf8() +
                                   "\", which the framework does not load for a row"
                             : std::string("it names no \"detail\" controller"))
                  << "); the tap opens nothing\n";
    }
    if (!cls) {
        return;
    }
    // The page is made with plain alloc and init, then given the row if it answers setSpecifier:.
    auto page = objc::cast<UIViewController>(
        objc::send<Ref<NSObject>()>(allocate(cls).get(), objc::sel<"init">()));
    if (!page) {
        return;
    }
    objc::sendIfImplemented<void(PSSpecifier*)>(page.get(), SetSpecifier::selector(), row);
    // A page outside a navigation controller has nowhere to push, so the new page is dropped.
    if (Ref<UINavigationController> navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}
