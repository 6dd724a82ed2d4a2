#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

class NSString;
class SBIcon;
class UIImage;

// SpringBoard's icons by app: the bundle identifier of each installed app
// and its icon. The host installs apps' icons through `addApplicationIcon`.
//
// Safe from any thread: one lock guards the table (the host fills it on the
// main thread, and a lookup may come from anywhere).
class SBIconModel : public NSObject {
    LUMIN_OBJECT(SBIconModel, NSObject)
public:
    SBIconModel();

    // The icon of the app with that bundle identifier (an SBIcon), or none.
    Ref<NSObject> expectedIconForDisplayIdentifier(Borrowed<NSString> identifier) const;

    // Installs the app's icon, drawn from `artwork`, in place of any earlier
    // one; none removes the app's icon (C++ only, for hosts).
    void addApplicationIcon(std::string_view bundleIdentifier, Ref<UIImage> artwork);

protected:
    ~SBIconModel() override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Ref<SBIcon>, std::less<>> icons_; // guarded by mutex_

    Ref<NSObject> expectedIconForDisplayIdentifierImpl(NSString* identifier) const;

public:
    // Its messages and named fields.
    using ExpectedIconForDisplayIdentifier =
        objc::Message<"expectedIconForDisplayIdentifier:",
                      &SBIconModel::expectedIconForDisplayIdentifierImpl>;
};
