#include "apps/springboard/LockScreenStage.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/SBIcon.h"
#include "platform/springboard/SBIconController.h"
#include "platform/springboard/SBIconModel.h"
#include "platform/uikit/SBIconImageInfo.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"

#include <ranges>

namespace lumin::apps {
namespace {

// A home-screen icon: 60 points square with corners of radius 12.
constexpr double iconSidePoints = 60;
constexpr double iconCornerRadiusPoints = 12;

} // namespace

LockScreenStage::LockScreenStage(const Scene& scene, const SceneImages& images)
    : wallpaper_(images.image(scene.wallpaper)) {
    if (scene.style != UIUserInterfaceStyleUnspecified) {
        setStyle(scene.style);
    }
    const Ref<SBIconModel> icons = SBIconController::sharedInstance()->iconModel();
    for (const Scene::Notification& notification : scene.notifications) {
        if (Ref<UIImage> icon = images.image(notification.icon)) {
            icons->addApplicationIcon(notification.app, icon);
        }
    }
    // Each new notification goes on top: the scene's last goes in first.
    for (const Scene::Notification& notification : std::views::reverse(scene.notifications)) {
        lockScreen_.addNotification({
            .appIdentifier = notification.app,
            .icon = images.image(notification.icon),
            .title = notification.title,
            .message = notification.message,
            .actionTitles = notification.actions,
        });
    }
    for (const Scene::Widget& widget : scene.widgets) {
        lockScreen_.addWidget({.name = widget.name, .icon = images.image(widget.icon)});
    }
    if (scene.nowPlaying) {
        setTrack(mediaremote::Track{
            .title = scene.nowPlaying->title,
            .artist = scene.nowPlaying->artist,
            .artwork = images.bytes(scene.nowPlaying->artwork),
        });
    }
}

void LockScreenStage::setStyle(UIUserInterfaceStyle style) {
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(style);
}

void LockScreenStage::showNotification(const std::string& app, const std::string& title,
                                       const std::string& message) {
    lockScreen_.addNotification({
        .appIdentifier = app,
        .icon = installedIcon(app),
        .title = title,
        .message = message,
    });
}

void LockScreenStage::setTrack(std::optional<mediaremote::Track> track) {
    mediaremote::NowPlaying::setTrack(std::move(track));
}

LockScreenReport LockScreenStage::report() const {
    return reportLockScreen(lockScreen_);
}

Ref<UIImage> LockScreenStage::installedIcon(const std::string& app) {
    Ref<NSObject> found =
        SBIconController::sharedInstance()->iconModel()->expectedIconForDisplayIdentifier(
            NSString::from(app));
    const double scale = UIScreen::mainScreen()->scale();
    return objc::cast<SBIcon>(found)->generateIconImageWithInfo(
        SBIconImageInfo{iconSidePoints, iconSidePoints, scale, iconCornerRadiusPoints});
}

} // namespace lumin::apps
