#pragma once

#include "platform/uikit/UITraitCollection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumin::apps {

// A lock-screen scene as a person writes it, in JSON:
//
//   {"style": "light" | "dark",
//    "wallpaper": "wallpaper.png",
//    "notifications": [{"app": "com.apple.MobileSMS", "icon": "icons/messages.png",
//                       "name": "Messages", "time": 5 | "08:15",
//                       "title": "Anna", "message": "Lunch?",
//                       "actions": ["Reply", "Mark as Read"], "swiped": true}, ...],
//    "widgets": [{"name": "Weather", "icon": "icons/weather.png"}, ...],
//    "nowPlaying": {"title": "...", "artist": "...", "artwork": "art/cover.png",
//                   "duration": 225, "elapsed": 83} | null}
//
// Every top-level key may be left out. A notification needs its "app" and a
// widget its "name"; everything else of theirs may be left out (no "icon":
// no icon). A notification's "name" is the app's name in its header (none:
// the phone's name for its own apps, else the identifier's last word); its
// "time" when it came, as minutes before the scene's clock (0 to 525600,
// a year) or a time of day "HH:MM" (the last one up to the clock: a time
// later than the clock's is the day before); none: now. "swiped": true shows
// it swiped open, its first actions beside it; only one can be: of several,
// the first is, with a warning for the others. The track's "duration" and
// "elapsed" are seconds (non-negative, the elapsed no more than the
// duration); none: unknown. Image paths are relative to the scene file's folder;
// here they are already resolved against it. Plain values only: the images are not read here.
struct Scene {
    struct Notification {
        std::string app;
        std::optional<std::filesystem::path> icon;
        std::string title;
        std::string message;
        std::vector<std::string> actions;
        std::string name; // empty: none given
        // When it came: minutes before the scene's clock, or the time of
        // day (minutes after midnight) on it.
        struct Time {
            enum class Kind { MinutesBefore, TimeOfDay };
            Kind kind = Kind::MinutesBefore;
            int minutes = 0;
            bool operator==(const Time&) const = default;
        };
        Time time{};
        bool swiped = false;
    };
    struct Widget {
        std::string name;
        std::optional<std::filesystem::path> icon;
    };
    struct Track {
        std::string title;
        std::string artist;
        std::optional<std::filesystem::path> artwork;
        std::optional<double> duration; // seconds; none: unknown
        std::optional<double> elapsed;  // seconds
    };

    // Unspecified: the display's own.
    UIUserInterfaceStyle style = UIUserInterfaceStyleUnspecified;
    std::optional<std::filesystem::path> wallpaper;
    // In the scene's order, which is the order on screen, top to bottom.
    std::vector<Notification> notifications;
    std::vector<Widget> widgets;
    std::optional<Track> nowPlaying; // none: nothing plays
};

// What reading a scene gave: the scene, or the problem that stopped it; and
// the warnings about what was ignored on the way (unknown keys, a second
// notification swiped, a swiped one without actions). Every
// problem and warning starts with the scene file's name.
struct SceneRead {
    std::optional<Scene> scene;
    std::string problem;
    std::vector<std::string> warnings;
};

// Reads the scene file.
SceneRead readSceneFile(const std::filesystem::path& file);

// Reads the scene on standard input, named "standard input" in messages;
// its image paths start in the current folder.
SceneRead readSceneStandardInput();

// Reads a scene from its JSON text; `file` names it in messages, and its
// folder is where image paths start.
SceneRead parseScene(std::string_view json, const std::filesystem::path& file);

} // namespace lumin::apps
