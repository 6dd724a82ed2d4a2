/*
 * Implements an action that carries a bundle ID to launch and a callback. The C++ factory sends
 * the class message, and the Impl builds the object and fills both fields directly.
 */
#include "platform/springboard/BBAction.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <utility>

LUMIN_IMPLEMENT_CLASS(BBAction, ActionWithLaunchBundleIDCallblock, LaunchBundleID, HasCallblock)

Ref<BBAction> BBAction::actionWithLaunchBundleID(Borrowed<NSString> bundleID,
                                                 std::function<void()> callblock) {
    // The cast gives null if the class message answers anything other than a BBAction.
    return objc::cast<BBAction>(ActionWithLaunchBundleIDCallblock::send(
        staticClass(), bundleID.get(), std::move(callblock)));
}
Ref<NSString> BBAction::launchBundleID() const {
    return LaunchBundleID::send(this);
}
bool BBAction::hasCallblock() const {
    return HasCallblock::send(this);
}

Ref<NSObject> BBAction::actionWithLaunchBundleIDImpl(NSString* bundleID,
                                                     std::function<void()> callblock) {
    auto action = objc::make<BBAction>();
    // Keeps a retained reference to the bundle ID, which may be null.
    action->launchBundleID_ = Ref<NSString>::retaining(bundleID);
    // The callback is moved in, and it may be empty.
    action->callblock_ = std::move(callblock);
    return action;
}
