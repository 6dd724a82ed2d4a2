/*
 * Gives the fakeNotification module its own PreviewBulletinModule, created on first call, and
 * hooks BBServer for it so it holds the server. Each call picks an app section at random, builds
 * the bulletin for it, adds an action that launches that app and publishes the bulletin through
 * the module.
 */
#include "tweak/FakeNotificationModule.h"

#include "platform/foundation/NSString.h"

#include <array>
#include <cstdlib>

namespace lumin::tweak {
namespace {

// The apps a preview may be shown for, each as likely as the others.
constexpr std::array<const char*, 6> previewSections{
    "com.apple.MobileSMS", "com.apple.Preferences", "com.apple.Music",
    "com.apple.AppStore",  "com.apple.mobilemail",  "com.apple.mobileslideshow",
};

} // namespace

PreviewBulletinModule& fakeNotificationModule() {
    static PreviewBulletinModule module;
    return module;
}

void startFakeNotificationHooks() {
    BulletinServerHooks<&fakeNotificationModule>::install();
}

} // namespace lumin::tweak

extern "C" [[gnu::visibility("default")]] void fakeNotification(const char* title,
                                                                const char* message) noexcept {
    using namespace lumin::tweak;
    PreviewBulletinModule& module = fakeNotificationModule();
    // arc4random_uniform(6) returns 0 to 5 uniformly, so each of the six sections has a one-in-six
    // chance.
    Ref<NSString> section = NSString::from(
        previewSections[arc4random_uniform(static_cast<std::uint32_t>(previewSections.size()))]);
    Ref<NSObject> bulletin = module.makeBulletin(title, message, section);
    // The same section string serves as the bulletin's section and as the bundle the action
    // launches.
    bulletinboard::setDefaultAction(bulletin.get(),
                                    bulletinboard::launchAction(module.actionClass(), section));
    module.publish(bulletin);
}
