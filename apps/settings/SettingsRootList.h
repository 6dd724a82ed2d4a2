#pragma once

#include "apps/settings/PreferenceLoaderEntries.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/render/UITableView.h"

#include <functional>
#include <vector>

// The Settings app's first page: one row per preference-loader entry, by
// label, each leading to the entry's page. What a tap opens is the host's
// business (`onOpen`).
class SettingsRootList : public UIViewController {
    LUMIN_OBJECT(SettingsRootList, UIViewController)
public:
    SettingsRootList();

    void setEntries(std::vector<lumin::apps::PreferenceLoaderEntry> entries);
    const std::vector<lumin::apps::PreferenceLoaderEntry>& entries() const { return entries_; }
    std::function<void(const lumin::apps::PreferenceLoaderEntry&)> onOpen;
    Ref<UITableView> table();

protected:
    ~SettingsRootList() override;

private:
    std::vector<lumin::apps::PreferenceLoaderEntry> entries_;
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
