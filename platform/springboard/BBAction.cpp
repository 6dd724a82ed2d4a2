#include "platform/springboard/BBAction.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"

#include <utility>

using objc::sel;
using objc::send;

Class BBAction::staticClass() {
    static const Class cls =
        objc::registerClass<BBAction>("BBAction", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&BBAction::actionWithLaunchBundleIDImpl>(
                 "actionWithLaunchBundleID:callblock:")
                .template method<&BBAction::launchBundleIDImpl>("launchBundleID")
                .template method<&BBAction::hasCallblockImpl>("hasCallblock");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(BBAction)

Ref<BBAction> BBAction::actionWithLaunchBundleID(Borrowed<NSString> bundleID,
                                                 std::function<void()> callblock) {
    return objc::cast<BBAction>(send<Ref<NSObject>(NSString*, std::function<void()>)>(
        staticClass(), sel<"actionWithLaunchBundleID:callblock:">(), bundleID.get(),
        std::move(callblock)));
}
Ref<NSString> BBAction::launchBundleID() const {
    return send<Ref<NSString>()>(this, sel<"launchBundleID">());
}
bool BBAction::hasCallblock() const {
    return send<bool()>(this, sel<"hasCallblock">());
}

Ref<NSObject> BBAction::actionWithLaunchBundleIDImpl(NSString* bundleID,
                                                     std::function<void()> callblock) {
    auto action = objc::make<BBAction>();
    action->launchBundleID_ = Ref<NSString>::retaining(bundleID);
    action->callblock_ = std::move(callblock);
    return action;
}
