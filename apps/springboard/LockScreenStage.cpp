#include "apps/springboard/LockScreenStage.h"

#include "apps/springboard/DefaultWallpaper.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/SBIcon.h"
#include "platform/springboard/SBIconController.h"
#include "platform/springboard/SBIconModel.h"
#include "platform/uikit/SBIconImageInfo.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"

#include <algorithm>
#include <ranges>
#include <string_view>
#include <utility>

namespace lumin::apps {
namespace {

// A home-screen icon: 60 points square with corners of radius 12.
constexpr double iconSidePoints = 60;
constexpr double iconCornerRadiusPoints = 12;

// The names the phone shows for its own apps, whose identifiers say little
// ("MobileSMS"); any other app is shown by the last part of its identifier.
std::string displayNameOf(std::string_view app) {
    static constexpr std::pair<std::string_view, std::string_view> systemApps[] = {
        {"com.apple.AppStore", "App Store"},     {"com.apple.MobileAddressBook", "Contacts"},
        {"com.apple.MobileSMS", "Messages"},     {"com.apple.Music", "Music"},
        {"com.apple.Preferences", "Settings"},   {"com.apple.mobilecal", "Calendar"},
        {"com.apple.mobilemail", "Mail"},        {"com.apple.mobilenotes", "Notes"},
        {"com.apple.mobilephone", "Phone"},      {"com.apple.mobilesafari", "Safari"},
        {"com.apple.mobileslideshow", "Photos"}, {"com.apple.reminders", "Reminders"},
        {"com.apple.weather", "Weather"},
    };
    for (const auto& [identifier, name] : systemApps) {
        if (identifier == app) {
            return std::string(name);
        }
    }
    return {};
}

} // namespace

LockScreenStage::LockScreenStage(const Scene& scene, const SceneImages& images) {
    if (scene.style != UIUserInterfaceStyleUnspecified) {
        setStyle(scene.style);
    }
    Ref<UIImage> wallpaper = images.image(scene.wallpaper);
    if (!wallpaper) {
        const Ref<UIScreen> screen = UIScreen::mainScreen();
        wallpaper = defaultWallpaper(screen->bounds().size, screen->scale());
    }
    lockScreen_.setWallpaper(wallpaper);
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
            .appName = displayNameOf(notification.app),
        });
    }
    // The lowest notification with actions is shown swiped open, as a person
    // leaves one to choose an action, so that a picture shows its buttons
    // while the notifications above it read as they came.
    for (const Ref<NCNotificationListCell>& cell :
         std::views::reverse(lockScreen_.notificationCells())) {
        if (cell->actionButtonsView()->actionTitles()->count() > 0) {
            cell->setActionsRevealed(true);
            break;
        }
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
        .appName = displayNameOf(app),
    });
}

void LockScreenStage::setTrack(std::optional<mediaremote::Track> track) {
    const bool plays = track.has_value();
    mediaremote::NowPlaying::setTrack(std::move(track));
    // Once something has played, SpringBoard keeps the item on the page.
    if (plays) {
        lockScreen_.showMediaItem();
    }
}

void LockScreenStage::settle() {
    dispatch::RunLoop& loop = dispatch::RunLoop::main();
    loop.runUntilIdle();
    // The pages are as tall as the screen, or as their content when that
    // runs longer, so that a picture of them shows every platter.
    const CGFloat height =
        std::max(UIScreen::mainScreen()->bounds().size.height, lockScreen_.heightForContent());
    if (lockScreen_.coverSheet()->frame().size.height != height) {
        lockScreen_.setPageHeight(height);
        loop.runUntilIdle();
    }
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
