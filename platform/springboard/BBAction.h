#pragma once

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <functional>

// What happens when the user opens a bulletin: launching an app, with an
// optional block to call.
//
// Like every class of SpringBoard's bulletin board, its messages take and
// answer the board's own objects as `NSObject`, so a library that finds the
// class by name can send them without SpringBoard's headers.
class BBAction : public NSObject {
    LUMIN_OBJECT(BBAction, NSObject)
public:
    // An action that opens the app of `bundleID`, calling `callblock` (if
    // any) as it does.
    static Ref<BBAction> actionWithLaunchBundleID(Borrowed<NSString> bundleID,
                                                  std::function<void()> callblock);

    Ref<NSString> launchBundleID() const;
    // Whether the action was made with a block to call.
    bool hasCallblock() const;

private:
    Ref<NSString> launchBundleID_;
    std::function<void()> callblock_;

    static Ref<NSObject> actionWithLaunchBundleIDImpl(NSString* bundleID,
                                                      std::function<void()> callblock);
    Ref<NSString> launchBundleIDImpl() const { return launchBundleID_; }
    bool hasCallblockImpl() const { return static_cast<bool>(callblock_); }

public:
    // Its messages and named fields.
    using ActionWithLaunchBundleIDCallblock =
        objc::ClassMessage<"actionWithLaunchBundleID:callblock:",
                           &BBAction::actionWithLaunchBundleIDImpl>;
    using LaunchBundleID = objc::Message<"launchBundleID", &BBAction::launchBundleIDImpl>;
    using HasCallblock = objc::Message<"hasCallblock", &BBAction::hasCallblockImpl>;
};
