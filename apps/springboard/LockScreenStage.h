#pragma once

#include "apps/springboard/LockScreenReport.h"
#include "apps/springboard/Scene.h"
#include "apps/springboard/SceneImages.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/springboard/LockScreen.h"
#include "platform/uikit/UITraitCollection.h"

#include <optional>
#include <string>
#include <string_view>

class UIImage;

namespace lumin::apps {

// The lock screen that the stand-in shows, built from a scene the way
// SpringBoard fills it, and changed while it runs. The views are made here,
// so libraries injected before it is built see them made.
//
// Main thread only, as the views are.
class LockScreenStage {
public:
    // Sets the display's style and the wallpaper (the default one when the
    // scene names none), installs each
    // notification's icon as its app's icon in SpringBoard's icon model (so
    // whatever asks SpringBoard for that app's icon gets it), shows the
    // notifications with the scene's first on top, each with its app's name
    // and its time (the one the scene swipes open with its buttons beside
    // it), adds the widget platters, and starts the track with the media
    // item. Platters get their icons as SpringBoard renders them (see
    // renderedIcon).
    LockScreenStage(const Scene& scene, const SceneImages& images);

    const springboard::LockScreen& lockScreen() const { return lockScreen_; }

    // The display's interface style.
    void setStyle(UIUserInterfaceStyle style);
    // Shows a notification of the app on top of the list, with the icon
    // installed for the app, if any.
    void showNotification(const std::string& app, const std::string& title,
                          const std::string& message);
    // What plays now; none: nothing. The media item shows from the first
    // track on, and stays (empty) when nothing plays any more.
    void setTrack(std::optional<mediaremote::Track> track, mediaremote::PlaybackTimes times = {});

    // Runs the main loop until every layout pass has run and nothing is left
    // queued. The pages are then as tall as the screen, or taller when their
    // platters run longer (as a capture scrolled through the whole page).
    void settle();

    // The colours the views hold now.
    LockScreenReport report() const;

    // The icon SpringBoard has for the app, as it draws it on the home screen;
    // none if it has none.
    static Ref<UIImage> installedIcon(const std::string& app);
    // The image SpringBoard's icon cache makes of an artwork for the app:
    // premultiplied RGBA (8 bits per component, sRGB) at the home-screen
    // icon's size in points and the screen's scale, whatever colour model
    // the artwork's file holds. None for no artwork or one without pixels.
    static Ref<UIImage> renderedIcon(std::string_view app, Ref<UIImage> artwork);

private:
    springboard::LockScreen lockScreen_;
};

} // namespace lumin::apps
