/*
 * Gives the divaNotification module its own PreviewBulletinModule, created on first call, hooks
 * BBServer for it so it holds the server, and builds a Settings bulletin that it publishes.
 */
#include "tweak/DivaNotificationModule.h"

#include "platform/foundation/NSString.h"

namespace lumin::tweak {

PreviewBulletinModule& divaNotificationModule() {
    static PreviewBulletinModule module;
    return module;
}

void startDivaNotificationHooks() {
    BulletinServerHooks<&divaNotificationModule>::install();
}

} // namespace lumin::tweak

extern "C" [[gnu::visibility("default")]] void divaNotification(const char* title,
                                                                const char* message) noexcept {
    using namespace lumin::tweak;
    PreviewBulletinModule& module = divaNotificationModule();
    Ref<NSObject> bulletin =
        module.makeBulletin(title, message, NSString::from("com.apple.Preferences"));
    // Set explicitly to none, unlike the fake module, which gives its bulletin a launch action.
    bulletinboard::setDefaultAction(bulletin.get(), nullptr);
    module.publish(bulletin);
}
