#pragma once

#include "apps/settings/PreferenceLoaderEntries.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/render/UITableView.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class UIImage;

// The Settings app's first page: one row per preference-loader entry, by
// label, with its icon where it names one, each leading to the entry's page. What a tap opens is
// the host's business (`onOpen`).
class SettingsRootList : public UIViewController {
    LUMIN_OBJECT(SettingsRootList, UIViewController)
public:
    SettingsRootList();

    // Each entry's icon is looked up as it is set (see iconOf).
    void setEntries(std::vector<lumin::apps::PreferenceLoaderEntry> entries);
    const std::vector<lumin::apps::PreferenceLoaderEntry>& entries() const { return entries_; }
    // The row of the entry with the label: the first exactly so, else the
    // first whatever the case.
    std::optional<std::size_t> indexOfLabel(std::string_view label) const;
    // An entry's icon as the row shows it: a name is looked up (with its
    // scales) in the entry's bundle, or beside the entry file for one that
    // carries its page; a path from "/" is a file of the device. None when
    // no file gives an image.
    static Ref<UIImage> iconOf(const lumin::apps::PreferenceLoaderEntry& entry);
    std::function<void(const lumin::apps::PreferenceLoaderEntry&)> onOpen;
    Ref<UITableView> table();

protected:
    ~SettingsRootList() override;

private:
    std::vector<lumin::apps::PreferenceLoaderEntry> entries_;
    std::vector<Ref<UIImage>> icons_; // one per entry, none where there is none
    Ref<UITableView> table_;

    void loadViewImpl();
    long numberOfRowsImpl(UITableView* table, long section);
    Ref<UITableViewCell> cellForRowImpl(UITableView* table, NSIndexPath* indexPath);
    void didSelectRowImpl(UITableView* table, NSIndexPath* indexPath);

public:
    using LoadView = objc::Override<UIViewController::LoadView, &SettingsRootList::loadViewImpl>;
    using NumberOfRows =
        objc::Message<"tableView:numberOfRowsInSection:", &SettingsRootList::numberOfRowsImpl>;
    using CellForRow =
        objc::Message<"tableView:cellForRowAtIndexPath:", &SettingsRootList::cellForRowImpl>;
    using DidSelectRow =
        objc::Message<"tableView:didSelectRowAtIndexPath:", &SettingsRootList::didSelectRowImpl>;
};
