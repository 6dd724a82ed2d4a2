/*
 * The page a list row opens builds its rows once: a group, then one row per title, each paired
 * with the value at the same index of the list row's "validValues". Before the page shows and
 * after each tap, it reads the list row's current value through its getter and puts a checkmark on
 * the cell whose value equals it, clearing the rest. A tap writes the tapped row's value through
 * the list row's setter.
 */
#include "platform/preferences/PSListItemsController.h"

#include "platform/objc/MessageSend.h"

LUMIN_IMPLEMENT_CLASS(PSListItemsController, Specifiers, ViewWillAppear, DidSelectRow)

namespace {

// The array the row holds under `key`, or none when there is no row.
Ref<NSArray> arrayProperty(PSSpecifier* row, std::string_view key) {
    return row ? objc::cast<NSArray>(row->properties()->objectForKey(key)) : nullptr;
}

} // namespace

PSListItemsController::PSListItemsController() = default;
PSListItemsController::~PSListItemsController() = default;

// One group, then a row per title, each carrying its value.
Ref<NSArray> PSListItemsController::specifiersImpl() {
    // The rows are built once and kept in `_specifiers`, so a later change to the list row's
    // titles or values is not picked up by this page.
    if (specifiersField()) {
        return specifiersField();
    }
    Ref<NSMutableArray> rows = NSMutableArray::array();
    rows->addObject(PSSpecifier::emptyGroupSpecifier());
    Ref<PSSpecifier> list = specifier();
    Ref<NSArray> titles = arrayProperty(list.get(), "validTitles");
    Ref<NSArray> values = arrayProperty(list.get(), "validValues");
    if (titles && values) {
        // Pairs stop at the shorter array: three titles and two values give two item rows.
        for (std::size_t i = 0; i < titles->count() && i < values->count(); ++i) {
            Ref<PSSpecifier> item = PSSpecifier::make(
                objc::cast<NSString>(titles->objectAtIndex(i)), this, PSListItemCell);
            item->setPropertyForKey(values->objectAtIndex(i), NSString::from("value"));
            rows->addObject(item);
        }
    }
    setSpecifiersField(rows);
    return rows;
}

void PSListItemsController::markChosen() {
    Ref<PSSpecifier> list = specifier();
    // With no list row nothing is chosen, so every cell is left unchecked.
    Ref<NSObject> chosen = list ? list->performGetter() : nullptr;
    for (const Ref<PSSpecifier>& item : displayedSpecifiers()) {
        Ref<UITableViewCell> cell = cellForSpecifier(item);
        if (!cell) {
            continue;
        }
        Ref<NSObject> value = item->properties()->objectForKey("value");
        // Compared with isEqual, so a stored number matches an equal item value even when it is a
        // different object.
        const bool isChosen = chosen && value && value->isEqual(chosen);
        cell->setAccessoryType(isChosen ? UITableViewCellAccessoryCheckmark
                                        : UITableViewCellAccessoryNone);
    }
}

void PSListItemsController::viewWillAppearImpl(bool animated) {
    ViewWillAppear::sendSuper(this, animated);
    // Laying out first lets the cells exist, since cellForSpecifier answers none for a row not
    // shown and markChosen skips those.
    table()->layoutIfNeeded();
    markChosen();
}

void PSListItemsController::didSelectRowImpl(UITableView* table, NSIndexPath* indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    Ref<PSSpecifier> list = specifier();
    std::vector<Ref<PSSpecifier>> rows = displayedSpecifiers();
    // Rows are counted past the one group row.
    const std::size_t at = static_cast<std::size_t>(indexPath->row()) + 1;
    if (!list || at >= rows.size()) {
        return;
    }
    list->performSetterWithValue(rows[at]->properties()->objectForKey("value"));
    markChosen();
}
