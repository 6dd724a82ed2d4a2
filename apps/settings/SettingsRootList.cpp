#include "apps/settings/SettingsRootList.h"

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/render/UILabel.h"

// Named as the Settings app names its own list.
LUMIN_DEFINE_CLASS_NAMED(SettingsRootList, "PSUIPrefsListController", SettingsRootList::LoadView,
                         SettingsRootList::NumberOfRows, SettingsRootList::CellForRow,
                         SettingsRootList::DidSelectRow)

SettingsRootList::SettingsRootList() = default;
SettingsRootList::~SettingsRootList() = default;

void SettingsRootList::setEntries(std::vector<lumin::apps::PreferenceLoaderEntry> entries) {
    entries_ = std::move(entries);
    if (table_) {
        table_->reloadData();
    }
}

Ref<UITableView> SettingsRootList::table() {
    view();
    return table_;
}

void SettingsRootList::loadViewImpl() {
    table_ = UITableView::create(UIScreen::shared().bounds(), UITableViewStyleGrouped);
    table_->setDataSource(this);
    table_->setDelegate(this);
    setView(table_);
}

long SettingsRootList::numberOfRowsImpl(UITableView*, long) {
    return static_cast<long>(entries_.size());
}

Ref<UITableViewCell> SettingsRootList::cellForRowImpl(UITableView*, NSIndexPath* indexPath) {
    const auto& entry = entries_.at(static_cast<std::size_t>(indexPath->row()));
    Ref<UITableViewCell> cell = UITableViewCell::create(UITableViewCellStyleDefault, nullptr);
    cell->textLabel()->setText(NSString::from(entry.label));
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    return cell;
}

void SettingsRootList::didSelectRowImpl(UITableView* table, NSIndexPath* indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const std::size_t row = static_cast<std::size_t>(indexPath->row());
    if (row < entries_.size() && onOpen) {
        onOpen(entries_[row]);
    }
}
