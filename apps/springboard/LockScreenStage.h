#pragma once

#include "apps/springboard/LockScreenReport.h"
#include "apps/springboard/Scene.h"
#include "apps/springboard/SceneImages.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/springboard/LockScreen.h"
#include "platform/uikit/UITraitCollection.h"

#include <optional>
#include <string>

class UIImage;

namespace lumin::apps {

// The lock screen that the stand-in shows, built from a scene the way
// SpringBoard fills it, and changed while it runs. The views are made here,
// so libraries injected before it is built see them made.
//
// Main thread only, as the views are.
class LockScreenStage {
public:
    // Sets the display's style, installs each notification's icon as its
    // app's icon in SpringBoard's icon model (so whatever asks SpringBoard
    // for that app's icon gets it), shows the notifications with the scene's
    // first on top, adds the widget platters and starts the track.
    LockScreenStage(const Scene& scene, const SceneImages& images);

    const springboard::LockScreen& lockScreen() const { return lockScreen_; }
    // The wallpaper, or none.
    const Ref<UIImage>& wallpaper() const { return wallpaper_; }

    // The display's interface style.
    void setStyle(UIUserInterfaceStyle style);
    // Shows a notification of the app on top of the list, with the icon
    // installed for the app, if any.
    void showNotification(const std::string& app, const std::string& title,
                          const std::string& message);
    // What plays now; none: nothing.
    void setTrack(std::optional<mediaremote::Track> track);

    // The colours the views hold now.
    LockScreenReport report() const;

    // The icon SpringBoard has for the app, as it draws it on the home screen;
    // none if it has none.
    static Ref<UIImage> installedIcon(const std::string& app);

private:
    springboard::LockScreen lockScreen_;
    Ref<UIImage> wallpaper_;
};

} // namespace lumin::apps
