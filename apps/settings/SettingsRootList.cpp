/*
 * The first Settings page: a grouped table with one row per preference-loader entry, showing its
 * label, its icon if found, and a disclosure arrow. setEntries keeps entries_ and icons_ aligned
 * by index and reloads the table if it exists. The table is made lazily by loadViewImpl, with this
 * list as its data source and delegate. Tapping a row hands its entry to onOpen, and indexOfLabel
 * finds an entry's row by label.
 */
#include "apps/settings/SettingsRootList.h"

#include "apps/settings/PreferenceBundleInfo.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/render/UILabel.h"

#include <cctype>

// Named as the Settings app names its own list.
LUMIN_DEFINE_CLASS_NAMED(SettingsRootList, "PSUIPrefsListController", SettingsRootList::LoadView,
                         SettingsRootList::NumberOfRows, SettingsRootList::CellForRow,
                         SettingsRootList::DidSelectRow)

SettingsRootList::SettingsRootList() = default;
SettingsRootList::~SettingsRootList() = default;

void SettingsRootList::setEntries(std::vector<lumin::apps::PreferenceLoaderEntry> entries) {
    entries_ = std::move(entries);
    // Rebuilt in step with entries_, so icons_[i] belongs to entries_[i]; cellForRowImpl reads
    // both with the same row number.
    icons_.clear();
    for (const auto& entry : entries_) {
        icons_.push_back(iconOf(entry));
    }
    // Before the view is loaded there is no table, and it reads the entries once it is created.
    if (table_) {
        table_->reloadData();
    }
}

// An exact match is tried first, then an ASCII case-insensitive one, and the earliest entry wins
// each pass. With entries "Lumin" and "lumin", "lumin" finds the second and "LUMIN" finds the
// first.
std::optional<std::size_t> SettingsRootList::indexOfLabel(std::string_view label) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].label == label) {
            return i;
        }
    }
    auto lower = [](std::string_view text) {
        std::string folded(text);
        for (char& c : folded) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return folded;
    };
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (lower(entries_[i].label) == lower(label)) {
            return i;
        }
    }
    return std::nullopt;
}

Ref<UIImage> SettingsRootList::iconOf(const lumin::apps::PreferenceLoaderEntry& entry) {
    const auto root = lumin::foundation::DeviceRoot::current();
    // Without a device root no icon is looked up at all, not even one with an absolute path.
    if (!entry.icon || entry.icon->empty() || !root) {
        return nullptr;
    }
    // An absolute icon path is read as a file, not looked up in a bundle.
    if (entry.icon->front() == '/') {
        return UIImage::imageWithContentsOfFile(NSString::from(*entry.icon));
    }
    // An entry that carries its own page looks in the folder of its file, written as a path from
    // the device root with a leading "/". Any other entry looks in its named bundle under
    // preferenceBundleFolder.
    const std::string folder =
        entry.carriesPage
            ? "/" + entry.file.parent_path().lexically_relative(*root).generic_string()
            : std::string(lumin::apps::preferenceBundleFolder) + "/" + entry.bundle + ".bundle";
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(folder));
    // A bundle that does not open, or lacks the image, leaves the row without an icon.
    return bundle ? UIImage::imageNamedInBundle(NSString::from(*entry.icon), bundle, nullptr)
                  : nullptr;
}

Ref<UITableView> SettingsRootList::table() {
    // Asking for the view first loads it when it is not yet loaded, which runs loadViewImpl and
    // sets table_.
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
    // at() throws for a row beyond entries_ or icons_ rather than reading past them.
    const auto& entry = entries_.at(static_cast<std::size_t>(indexPath->row()));
    Ref<UITableViewCell> cell = UITableViewCell::create(UITableViewCellStyleDefault, nullptr);
    cell->textLabel()->setText(NSString::from(entry.label));
    if (const Ref<UIImage>& icon = icons_.at(static_cast<std::size_t>(indexPath->row()))) {
        cell->imageView()->setImage(icon);
    }
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    return cell;
}

void SettingsRootList::didSelectRowImpl(UITableView* table, NSIndexPath* indexPath) {
    // The row's highlight is cleared, animated, before the entry is handed on.
    table->deselectRowAtIndexPath(indexPath, true);
    const std::size_t row = static_cast<std::size_t>(indexPath->row());
    // A row past the entries, or no onOpen handler, makes the tap do nothing beyond the
    // deselection.
    if (row < entries_.size() && onOpen) {
        onOpen(entries_[row]);
    }
}
