#include "apps/springboard/LockScreenStage.h"

#include "apps/springboard/DefaultWallpaper.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/NotificationDates.h"
#include "platform/springboard/SBIcon.h"
#include "platform/springboard/SBIconController.h"
#include "platform/springboard/SBIconModel.h"
#include "platform/uikit/SBIconImageInfo.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <ranges>
#include <string_view>
#include <utility>

namespace lumin::apps {
namespace {

// A home-screen icon: 60 points square with corners of radius 12, at the
// screen's scale.
constexpr double iconSidePoints = 60;
constexpr double iconCornerRadiusPoints = 12;

SBIconImageInfo homeScreenIconInfo() {
    return {iconSidePoints, iconSidePoints, UIScreen::mainScreen()->scale(),
            iconCornerRadiusPoints};
}

// The names the phone shows for its own apps (iOS 13), whose identifiers say
// little ("MobileSMS"); any other app is shown by the last part of its
// identifier. Identifiers compare without regard to case, as the system's do.
std::string displayNameOf(std::string_view app) {
    static constexpr std::pair<std::string_view, std::string_view> systemApps[] = {
        {"com.apple.AppStore", "App Store"},
        {"com.apple.Bridge", "Watch"},
        {"com.apple.calculator", "Calculator"},
        {"com.apple.camera", "Camera"},
        {"com.apple.compass", "Compass"},
        {"com.apple.DocumentsApp", "Files"},
        {"com.apple.facetime", "FaceTime"},
        {"com.apple.findmy", "Find My"},
        {"com.apple.Fitness", "Activity"},
        {"com.apple.Health", "Health"},
        {"com.apple.Home", "Home"},
        {"com.apple.iBooks", "Books"},
        {"com.apple.Maps", "Maps"},
        {"com.apple.measure", "Measure"},
        {"com.apple.MobileAddressBook", "Contacts"},
        {"com.apple.mobilecal", "Calendar"},
        {"com.apple.mobilemail", "Mail"},
        {"com.apple.mobilenotes", "Notes"},
        {"com.apple.mobilephone", "Phone"},
        {"com.apple.mobilesafari", "Safari"},
        {"com.apple.mobileslideshow", "Photos"},
        {"com.apple.MobileSMS", "Messages"},
        {"com.apple.MobileStore", "iTunes Store"},
        {"com.apple.mobiletimer", "Clock"},
        {"com.apple.Music", "Music"},
        {"com.apple.news", "News"},
        {"com.apple.Passbook", "Wallet"},
        {"com.apple.podcasts", "Podcasts"},
        {"com.apple.Preferences", "Settings"},
        {"com.apple.reminders", "Reminders"},
        {"com.apple.shortcuts", "Shortcuts"},
        {"com.apple.stocks", "Stocks"},
        {"com.apple.tips", "Tips"},
        {"com.apple.tv", "TV"},
        {"com.apple.VoiceMemos", "Voice Memos"},
        {"com.apple.weather", "Weather"},
    };
    auto sameLetters = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const auto& [identifier, name] : systemApps) {
        if (sameLetters(identifier, app)) {
            return std::string(name);
        }
    }
    return {};
}

// The moment a scene's notification came, on the lock screen's clock.
Ref<NSDate> dateOf(const Scene::Notification::Time& time) {
    using Kind = Scene::Notification::Time::Kind;
    return NSDate::from(time.kind == Kind::TimeOfDay
                            ? springboard::lastTimeOfDayBeforeLockScreenNow(time.minutes)
                            : springboard::minutesBeforeLockScreenNow(time.minutes));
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
    // The artwork each app's icon was last installed from: a notification
    // showing that artwork shows the icon model's image of it.
    std::map<std::string, Ref<UIImage>, std::less<>> installed;
    for (const Scene::Notification& notification : scene.notifications) {
        if (Ref<UIImage> icon = images.image(notification.icon)) {
            icons->addApplicationIcon(notification.app, icon);
            installed[notification.app] = icon;
        }
    }
    // SpringBoard hands its platters the icon as its icon cache renders it,
    // never the file as it was decoded: a palette or grey file is then RGBA
    // like any other, and tinted like any other.
    auto platterIcon = [&](const std::string& app, const Ref<UIImage>& artwork) -> Ref<UIImage> {
        if (!artwork) {
            return nullptr;
        }
        const auto found = installed.find(app);
        if (found != installed.end() && found->second == artwork) {
            return installedIcon(app);
        }
        return renderedIcon(app, artwork);
    };
    // Each new notification goes on top: the scene's last goes in first.
    for (const Scene::Notification& notification : std::views::reverse(scene.notifications)) {
        lockScreen_.addNotification({
            .appIdentifier = notification.app,
            .icon = platterIcon(notification.app, images.image(notification.icon)),
            .title = notification.title,
            .message = notification.message,
            .actionTitles = notification.actions,
            .appName =
                notification.name.empty() ? displayNameOf(notification.app) : notification.name,
            .date = dateOf(notification.time),
        });
    }
    // The cells are in the scene's order, top to bottom.
    const auto cells = lockScreen_.notificationCells();
    for (std::size_t i = 0; i < scene.notifications.size() && i < cells.size(); ++i) {
        if (scene.notifications[i].swiped) {
            cells[i]->setActionsRevealed(true);
        }
    }
    for (const Scene::Widget& widget : scene.widgets) {
        lockScreen_.addWidget(
            {.name = widget.name, .icon = renderedIcon(widget.name, images.image(widget.icon))});
    }
    if (scene.nowPlaying) {
        setTrack(
            mediaremote::Track{
                .title = scene.nowPlaying->title,
                .artist = scene.nowPlaying->artist,
                .artwork = images.bytes(scene.nowPlaying->artwork),
            },
            {.duration = scene.nowPlaying->duration, .elapsed = scene.nowPlaying->elapsed});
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

void LockScreenStage::setTrack(std::optional<mediaremote::Track> track,
                               mediaremote::PlaybackTimes times) {
    const bool plays = track.has_value();
    mediaremote::NowPlaying::setTrack(std::move(track), times);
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
    return objc::cast<SBIcon>(found)->generateIconImageWithInfo(homeScreenIconInfo());
}

Ref<UIImage> LockScreenStage::renderedIcon(std::string_view app, Ref<UIImage> artwork) {
    if (!artwork) {
        return nullptr;
    }
    return SBIcon::applicationIcon(app, std::move(artwork))
        ->generateIconImageWithInfo(homeScreenIconInfo());
}

} // namespace lumin::apps
