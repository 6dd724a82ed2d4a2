#pragma once

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSIndexPath.h"
#include "platform/objc/Message.h"
#include "platform/preferences/PSSpecifier.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/render/UITableView.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// A settings page: a grouped table of rows built from the page's specifier
// list. Subclasses answer `specifiers` (typically from a page description
// in their bundle, `loadSpecifiersFromPlistName:target:`); the list is kept
// in the field `_specifiers`, none until `specifiers` fills it.
//
// Rows: a group row (PSGroupCell) starts a section, its "label" the header
// and its "footerText" the footer, or a view of its "headerCellClass". Every
// other row is a cell: of its "cellClass" when it names one, else of the
// framework's class for its kind; each is made with
// `initWithStyle:reuseIdentifier:specifier:`, filled in with
// `refreshCellContentsWithSpecifier:` and shown the value the row's getter
// answers (`setValue:`). A tap on a link row pushes the controller its
// "detail" names onto the navigation controller; a tap on a button row sends
// its "action" to its target with the row. A class a row names that no
// loaded library defines (a package's own cell, header or page) is said once
// on standard error and the framework's own view stands in; a link to no
// page and an action the target does not answer do nothing and say so.
//
// The base getter and setter keep a row's value in the preferences domain
// its "defaults" names, under the key "key" (its "default" while the domain
// has none), and post its "PostNotification" after a write.
class PSListController : public UIViewController {
    LUMIN_OBJECT(PSListController, UIViewController)
public:
    PSListController();

    Ref<NSArray> specifiers();
    Ref<NSMutableArray> loadSpecifiersFromPlistName(Borrowed<NSString> name,
                                                    Borrowed<NSObject> target);
    Ref<PSSpecifier> specifierForID(Borrowed<NSString> identifier) const;
    void insertContiguousSpecifiersAfterSpecifierID(Borrowed<NSArray> specifiers,
                                                    Borrowed<NSString> identifier, bool animated);
    void removeContiguousSpecifiers(Borrowed<NSArray> specifiers, bool animated);
    void reloadSpecifiers();
    // Fills the row's cell in again.
    void reloadSpecifier(Borrowed<PSSpecifier> specifier);
    Ref<NSObject> readPreferenceValue(Borrowed<PSSpecifier> specifier);
    void setPreferenceValue(Borrowed<NSObject> value, Borrowed<PSSpecifier> specifier);
    Ref<NSBundle> bundle() const;
    Ref<UITableView> table();
    // The row that led to this page, none for a root page.
    Ref<PSSpecifier> specifier() const;
    void setSpecifier(Borrowed<PSSpecifier> specifier);

    // ---- C++ only ----------------------------------------------------------------
    // The field `_specifiers`, as a subclass reads and writes it.
    Ref<NSMutableArray> specifiersField() const { return specifiers_; }
    void setSpecifiersField(Ref<NSMutableArray> specifiers) { specifiers_ = std::move(specifiers); }
    // The rows as the table shows them, groups included, in display order.
    std::vector<Ref<PSSpecifier>> displayedSpecifiers() const;
    // The cell that shows a row, none for a group or a row not shown.
    Ref<UITableViewCell> cellForSpecifier(Borrowed<PSSpecifier> specifier);

protected:
    ~PSListController() override;

private:
    struct Section {
        Ref<PSSpecifier> group; // none for rows above the first group
        std::vector<Ref<PSSpecifier>> rows;
    };

    Ref<NSMutableArray> specifiers_;
    Ref<PSSpecifier> specifier_;
    Ref<UITableView> table_;
    std::vector<Section> sections_;
    std::set<std::string> warnedClasses_; // classes a row named that are not here, said once

    // The class a row names under `key`, when it is one of `base`'s kind;
    // else none, said once per class with what is done `instead`.
    Class namedClass(PSSpecifier* row, std::string_view key, Class base, std::string_view instead);

    void rebuildSections();
    void reloadTable();
    const Section* sectionAt(long section) const;
    Ref<PSSpecifier> rowAt(NSIndexPath* indexPath) const;
    Ref<UITableViewCell> makeCell(PSSpecifier* row);
    void fillCell(UITableViewCell* cell, PSSpecifier* row);
    void openLink(PSSpecifier* row);

    Ref<NSArray> specifiersImpl();
    Ref<NSMutableArray> loadImpl(NSString* name, NSObject* target);
    Ref<PSSpecifier> specifierForIDImpl(NSString* identifier) const;
    void insertAfterIDImpl(NSArray* specifiers, NSString* identifier, bool animated);
    void removeImpl(NSArray* specifiers, bool animated);
    void reloadSpecifiersImpl();
    void reloadSpecifierImpl(PSSpecifier* specifier);
    Ref<NSObject> readPreferenceValueImpl(PSSpecifier* specifier);
    void setPreferenceValueImpl(NSObject* value, PSSpecifier* specifier);
    Ref<NSBundle> bundleImpl() const;
    Ref<UITableView> tableImpl();
    Ref<PSSpecifier> specifierImpl() const { return specifier_; }
    void setSpecifierImpl(PSSpecifier* specifier);
    void loadViewImpl();
    void viewDidLoadImpl();
    void viewWillAppearImpl(bool animated);

    // The table's data source and delegate.
    long numberOfSectionsImpl(UITableView* table);
    long numberOfRowsImpl(UITableView* table, long section);
    Ref<UITableViewCell> cellForRowImpl(UITableView* table, NSIndexPath* indexPath);
    Ref<NSString> titleForHeaderImpl(UITableView* table, long section);
    Ref<NSString> titleForFooterImpl(UITableView* table, long section);
    Ref<UIView> viewForHeaderImpl(UITableView* table, long section);
    CGFloat heightForHeaderImpl(UITableView* table, long section);
    CGFloat heightForRowImpl(UITableView* table, NSIndexPath* indexPath);
    void didSelectRowImpl(UITableView* table, NSIndexPath* indexPath);

public:
    using Specifiers = objc::Message<"specifiers", &PSListController::specifiersImpl>;
    using LoadSpecifiersFromPlistName =
        objc::Message<"loadSpecifiersFromPlistName:target:", &PSListController::loadImpl>;
    using SpecifierForID = objc::Message<"specifierForID:", &PSListController::specifierForIDImpl>;
    using InsertContiguousSpecifiersAfterSpecifierID =
        objc::Message<"insertContiguousSpecifiers:afterSpecifierID:animated:",
                      &PSListController::insertAfterIDImpl>;
    using RemoveContiguousSpecifiers =
        objc::Message<"removeContiguousSpecifiers:animated:", &PSListController::removeImpl>;
    using ReloadSpecifiers =
        objc::Message<"reloadSpecifiers", &PSListController::reloadSpecifiersImpl>;
    using ReloadSpecifier =
        objc::Message<"reloadSpecifier:", &PSListController::reloadSpecifierImpl>;
    using ReadPreferenceValue =
        objc::Message<"readPreferenceValue:", &PSListController::readPreferenceValueImpl>;
    using SetPreferenceValue =
        objc::Message<"setPreferenceValue:specifier:", &PSListController::setPreferenceValueImpl>;
    using Bundle = objc::Message<"bundle", &PSListController::bundleImpl>;
    using Table = objc::Message<"table", &PSListController::tableImpl>;
    using Specifier = objc::Message<"specifier", &PSListController::specifierImpl>;
    using SetSpecifier = objc::Message<"setSpecifier:", &PSListController::setSpecifierImpl>;
    using LoadView = objc::Override<UIViewController::LoadView, &PSListController::loadViewImpl>;
    using ViewDidLoad =
        objc::Override<UIViewController::ViewDidLoad, &PSListController::viewDidLoadImpl>;
    using ViewWillAppear =
        objc::Override<UIViewController::ViewWillAppear, &PSListController::viewWillAppearImpl>;
    using NumberOfSections =
        objc::Message<"numberOfSectionsInTableView:", &PSListController::numberOfSectionsImpl>;
    using NumberOfRows =
        objc::Message<"tableView:numberOfRowsInSection:", &PSListController::numberOfRowsImpl>;
    using CellForRow =
        objc::Message<"tableView:cellForRowAtIndexPath:", &PSListController::cellForRowImpl>;
    using TitleForHeader =
        objc::Message<"tableView:titleForHeaderInSection:", &PSListController::titleForHeaderImpl>;
    using TitleForFooter =
        objc::Message<"tableView:titleForFooterInSection:", &PSListController::titleForFooterImpl>;
    using ViewForHeader =
        objc::Message<"tableView:viewForHeaderInSection:", &PSListController::viewForHeaderImpl>;
    using HeightForHeader = objc::Message<"tableView:heightForHeaderInSection:",
                                          &PSListController::heightForHeaderImpl>;
    using HeightForRow =
        objc::Message<"tableView:heightForRowAtIndexPath:", &PSListController::heightForRowImpl>;
    using DidSelectRow =
        objc::Message<"tableView:didSelectRowAtIndexPath:", &PSListController::didSelectRowImpl>;
    using SpecifiersField = objc::Field<"_specifiers", &PSListController::specifiers_>;
};
