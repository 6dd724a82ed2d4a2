#include "apps/springboard/Scene.h"

#include "apps/common/StandardInput.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/ResourceLimits.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace lumin::apps {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The oldest a notification's time can be: a year before the clock.
constexpr long long maximumMinutesBefore = 365LL * 24 * 60;

// Walks the JSON tree of one scene. Each read answers false once a problem
// is recorded; the first problem ends the walk.
class SceneParser {
public:
    explicit SceneParser(const fs::path& file) : file_(file), folder_(file.parent_path()) {}

    SceneRead parse(std::string_view text) {
        SceneRead read;
        Scene scene;
        if (parseInto(text, scene)) {
            read.scene = std::move(scene);
        } else {
            read.problem = std::move(problem_);
        }
        read.warnings = std::move(warnings_);
        return read;
    }

private:
    const fs::path& file_;
    fs::path folder_;
    std::string problem_;
    std::vector<std::string> warnings_;

    bool fail(const std::string& what) {
        problem_ = file_.string() + ": " + what;
        return false;
    }

    static std::string at(const std::string& where, std::string_view key) {
        return where.empty() ? std::string(key) : where + "." + std::string(key);
    }

    void warnAboutUnknownKeys(const json& object, std::initializer_list<std::string_view> known,
                              const std::string& where) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                warnings_.push_back(file_.string() + ": unknown key \"" + key + "\"" +
                                    (where.empty() ? "" : " in " + where) + ", ignored");
            }
        }
    }

    // The member, or null when it is absent; null counts as absent.
    static const json* member(const json& object, const char* key) {
        const auto found = object.find(key);
        return found == object.end() || found->is_null() ? nullptr : &*found;
    }

    bool readString(const json& object, const char* key, const std::string& where, std::string& out,
                    bool required = false) {
        const json* value = member(object, key);
        if (!value) {
            return !required || fail(at(where, key) + " is missing");
        }
        if (!value->is_string()) {
            return fail(at(where, key) + " must be a string");
        }
        out = value->get<std::string>();
        return true;
    }

    bool readImagePath(const json& object, const char* key, const std::string& where,
                       std::optional<fs::path>& out) {
        std::string text;
        if (!readString(object, key, where, text)) {
            return false;
        }
        if (member(object, key)) {
            if (text.empty()) {
                return fail(at(where, key) + " must name an image file");
            }
            // No file name holds a NUL: the system would read the path only
            // up to it, so another file than the one written would be used.
            if (text.find('\0') != std::string::npos) {
                return fail(at(where, key) + " must not hold a NUL character");
            }
            out = (folder_ / text).lexically_normal();
        }
        return true;
    }

    bool readStyle(const json& root, Scene& scene) {
        std::string style;
        if (!readString(root, "style", "", style)) {
            return false;
        }
        if (!member(root, "style")) {
            return true;
        }
        if (style == "light") {
            scene.style = UIUserInterfaceStyleLight;
        } else if (style == "dark") {
            scene.style = UIUserInterfaceStyleDark;
        } else {
            return fail("style must be \"light\" or \"dark\", not \"" + style + "\"");
        }
        return true;
    }

    // The entries of a list of objects, each handed to `readEntry` with its
    // place ("notifications[2]").
    template <class Entry, class ReadEntry>
    bool readList(const json& root, const char* key, std::vector<Entry>& out, ReadEntry readEntry) {
        const json* list = member(root, key);
        if (!list) {
            return true;
        }
        if (!list->is_array()) {
            return fail(std::string(key) + " must be a list");
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            const json& item = (*list)[i];
            if (!item.is_object()) {
                return fail(where + " must be an object");
            }
            Entry entry;
            if (!readEntry(item, where, entry)) {
                return false;
            }
            out.push_back(std::move(entry));
        }
        return true;
    }

    bool readNotification(const json& item, const std::string& where,
                          Scene::Notification& notification) {
        warnAboutUnknownKeys(
            item, {"app", "icon", "name", "time", "title", "message", "actions", "swiped"}, where);
        if (!readString(item, "app", where, notification.app, true) ||
            !readImagePath(item, "icon", where, notification.icon) ||
            !readName(item, where, notification.name) ||
            !readTime(item, where, notification.time) ||
            !readSwiped(item, where, notification.swiped) ||
            !readString(item, "title", where, notification.title) ||
            !readString(item, "message", where, notification.message)) {
            return false;
        }
        const json* actions = member(item, "actions");
        if (!actions) {
            return true;
        }
        if (!actions->is_array() ||
            !std::all_of(actions->begin(), actions->end(),
                         [](const json& action) { return action.is_string(); })) {
            return fail(at(where, "actions") + " must be a list of strings");
        }
        for (const json& action : *actions) {
            notification.actions.push_back(action.get<std::string>());
        }
        return true;
    }

    bool readName(const json& item, const std::string& where, std::string& name) {
        if (!readString(item, "name", where, name)) {
            return false;
        }
        return !member(item, "name") || !name.empty() ||
               fail(at(where, "name") + " must not be empty (leave it out for the app's own)");
    }

    // Minutes before the clock, or "HH:MM" on it.
    bool readTime(const json& item, const std::string& where, Scene::Notification::Time& time) {
        const json* value = member(item, "time");
        if (!value) {
            return true;
        }
        const std::string problem = at(where, "time") + " must be minutes before the clock (0 to " +
                                    std::to_string(maximumMinutesBefore) +
                                    ") or a time of day \"HH:MM\", not " + value->dump();
        if (value->is_number_integer()) {
            const auto minutes = value->get<long long>();
            if (minutes < 0 || minutes > maximumMinutesBefore) {
                return fail(problem);
            }
            time = {Scene::Notification::Time::Kind::MinutesBefore, static_cast<int>(minutes)};
            return true;
        }
        if (value->is_string()) {
            if (const auto minuteOfDay = timeOfDay(value->get<std::string>())) {
                time = {Scene::Notification::Time::Kind::TimeOfDay, *minuteOfDay};
                return true;
            }
        }
        return fail(problem);
    }

    // "9:05" or "09:05" to "23:59": minutes after midnight.
    static std::optional<int> timeOfDay(std::string_view text) {
        const auto colon = text.find(':');
        if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3) {
            return std::nullopt;
        }
        auto number = [](std::string_view digits) -> std::optional<int> {
            int value = 0;
            for (const char c : digits) {
                if (c < '0' || c > '9') {
                    return std::nullopt;
                }
                value = value * 10 + (c - '0');
            }
            return value;
        };
        const auto hour = number(text.substr(0, colon));
        const auto minute = number(text.substr(colon + 1));
        if (!hour || !minute || *hour > 23 || *minute > 59) {
            return std::nullopt;
        }
        return *hour * 60 + *minute;
    }

    bool readSwiped(const json& item, const std::string& where, bool& swiped) {
        const json* value = member(item, "swiped");
        if (!value) {
            return true;
        }
        if (!value->is_boolean()) {
            return fail(at(where, "swiped") + " must be true or false");
        }
        swiped = value->get<bool>();
        return true;
    }

    // One row at most is swiped open: the first asked for. One without
    // actions has nothing to show beside it and stays closed.
    void settleSwiped(Scene& scene) {
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < scene.notifications.size(); ++i) {
            Scene::Notification& notification = scene.notifications[i];
            if (!notification.swiped) {
                continue;
            }
            const std::string where = "notifications[" + std::to_string(i) + "]";
            if (first) {
                warnings_.push_back(file_.string() + ": " + where +
                                    " is swiped too; only one row is swiped open, notifications[" +
                                    std::to_string(*first) + "]");
                notification.swiped = false;
            } else if (notification.actions.empty()) {
                warnings_.push_back(file_.string() + ": " + where +
                                    " is swiped but has no actions; it is shown closed");
                notification.swiped = false;
            } else {
                first = i;
            }
        }
    }

    bool readWidget(const json& item, const std::string& where, Scene::Widget& widget) {
        warnAboutUnknownKeys(item, {"name", "icon"}, where);
        return readString(item, "name", where, widget.name, true) &&
               readImagePath(item, "icon", where, widget.icon);
    }

    bool readSeconds(const json& item, const char* key, std::optional<double>& seconds) {
        const json* value = member(item, key);
        if (!value) {
            return true;
        }
        if (!value->is_number() || !std::isfinite(value->get<double>()) ||
            value->get<double>() < 0) {
            return fail(at("nowPlaying", key) + " must be a number of seconds, 0 or more, not " +
                        value->dump());
        }
        seconds = value->get<double>();
        return true;
    }

    bool readNowPlaying(const json& root, Scene& scene) {
        const json* item = member(root, "nowPlaying");
        if (!item) {
            return true;
        }
        if (!item->is_object()) {
            return fail("nowPlaying must be an object or null");
        }
        warnAboutUnknownKeys(*item, {"title", "artist", "artwork", "duration", "elapsed"},
                             "nowPlaying");
        Scene::Track track;
        if (!readString(*item, "title", "nowPlaying", track.title) ||
            !readString(*item, "artist", "nowPlaying", track.artist) ||
            !readImagePath(*item, "artwork", "nowPlaying", track.artwork) ||
            !readSeconds(*item, "duration", track.duration) ||
            !readSeconds(*item, "elapsed", track.elapsed)) {
            return false;
        }
        if (track.duration && track.elapsed && *track.elapsed > *track.duration) {
            return fail(at("nowPlaying", "elapsed") + " must not be more than its duration");
        }
        scene.nowPlaying = std::move(track);
        return true;
    }

    bool parseInto(std::string_view text, Scene& scene) {
        json root;
        try {
            root = json::parse(text.begin(), text.end());
        } catch (const json::exception& error) {
            // "[json.exception.parse_error.101] parse error at line 1, ...": the
            // words after the library's tag say where and what.
            std::string what = error.what();
            if (const auto tagEnd = what.find("] ");
                what.starts_with("[json.") && tagEnd != std::string::npos) {
                what.erase(0, tagEnd + 2);
            }
            return fail("not JSON: " + what);
        }
        if (!root.is_object()) {
            return fail("the scene must be a JSON object");
        }
        warnAboutUnknownKeys(root, {"style", "wallpaper", "notifications", "widgets", "nowPlaying"},
                             "");
        if (!(readStyle(root, scene) && readImagePath(root, "wallpaper", "", scene.wallpaper) &&
              readList(root, "notifications", scene.notifications,
                       [this](const json& item, const std::string& where, auto& entry) {
                           return readNotification(item, where, entry);
                       }) &&
              readList(root, "widgets", scene.widgets,
                       [this](const json& item, const std::string& where, auto& entry) {
                           return readWidget(item, where, entry);
                       }) &&
              readNowPlaying(root, scene))) {
            return false;
        }
        settleSwiped(scene);
        return true;
    }
};

} // namespace

SceneRead parseScene(std::string_view json, const fs::path& file) {
    return SceneParser(file).parse(json);
}

SceneRead readSceneFile(const fs::path& file) {
    lumin::foundation::RegularFileRead read =
        lumin::foundation::readRegularFile(file, lumin::limits::sceneFileBytes);
    if (!read) {
        SceneRead failed;
        failed.problem = std::move(read.message);
        return failed;
    }
    return parseScene(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
        file);
}

SceneRead readSceneStandardInput() {
    const fs::path name = "standard input"; // no folder: image paths start in the current one
    auto read = readStandardInput(lumin::limits::sceneFileBytes);
    if (!read) {
        SceneRead failed;
        failed.problem =
            name.string() + ": " + read.error().message + " (a scene is at most 16 MiB)";
        return failed;
    }
    return parseScene(read.value(), name);
}

} // namespace lumin::apps
