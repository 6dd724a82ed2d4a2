// Reading lock-screen scenes: the issue's form, what may be left out, and
// clear problems for what is wrong.

#include "apps/springboard/Scene.h"

#include "tests/apps/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace lumin::apps;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const fs::path sceneFile = "/scenes/demo/scene.json";

TEST(Scene, ReadsEveryKeyWithImagePathsFromTheScenesFolder) {
    const SceneRead read = parseScene(R"({
        "style": "dark",
        "wallpaper": "wallpaper.png",
        "notifications": [
            {"app": "com.apple.MobileSMS", "icon": "icons/messages.png", "title": "Anna",
             "message": "Lunch?", "actions": ["Reply", "Mark as Read"]},
            {"app": "com.example.quiet"}
        ],
        "widgets": [{"name": "Weather", "icon": "../shared/weather@2x.png"}, {"name": "Notes"}],
        "nowPlaying": {"title": "Song", "artist": "Band", "artwork": "/art/cover.jpg",
                       "duration": 225.5, "elapsed": 83}
    })",
                                      sceneFile);
    ASSERT_TRUE(read.scene) << read.problem;
    EXPECT_THAT(read.warnings, IsEmpty());
    const Scene& scene = *read.scene;
    EXPECT_EQ(scene.style, UIUserInterfaceStyleDark);
    EXPECT_EQ(scene.wallpaper, fs::path("/scenes/demo/wallpaper.png"));

    ASSERT_EQ(scene.notifications.size(), 2u);
    EXPECT_EQ(scene.notifications[0].app, "com.apple.MobileSMS");
    EXPECT_EQ(scene.notifications[0].icon, fs::path("/scenes/demo/icons/messages.png"));
    EXPECT_EQ(scene.notifications[0].title, "Anna");
    EXPECT_EQ(scene.notifications[0].message, "Lunch?");
    EXPECT_THAT(scene.notifications[0].actions, ElementsAre("Reply", "Mark as Read"));
    // Everything but the app may be left out.
    EXPECT_EQ(scene.notifications[1].app, "com.example.quiet");
    EXPECT_FALSE(scene.notifications[1].icon);
    EXPECT_EQ(scene.notifications[1].title, "");
    EXPECT_THAT(scene.notifications[1].actions, IsEmpty());

    ASSERT_EQ(scene.widgets.size(), 2u);
    EXPECT_EQ(scene.widgets[0].name, "Weather");
    EXPECT_EQ(scene.widgets[0].icon, fs::path("/scenes/shared/weather@2x.png"));
    EXPECT_FALSE(scene.widgets[1].icon);

    ASSERT_TRUE(scene.nowPlaying);
    EXPECT_EQ(scene.nowPlaying->title, "Song");
    EXPECT_EQ(scene.nowPlaying->artist, "Band");
    EXPECT_EQ(scene.nowPlaying->artwork, fs::path("/art/cover.jpg")) << "absolute stays";
    EXPECT_EQ(scene.nowPlaying->duration, 225.5);
    EXPECT_EQ(scene.nowPlaying->elapsed, 83);
}

TEST(Scene, EveryTopLevelKeyMayBeLeftOutAndNullIsNone) {
    for (const char* json : {"{}", R"({"nowPlaying": null, "wallpaper": null, "style": null})"}) {
        const SceneRead read = parseScene(json, sceneFile);
        ASSERT_TRUE(read.scene) << json << ": " << read.problem;
        EXPECT_EQ(read.scene->style, UIUserInterfaceStyleUnspecified);
        EXPECT_FALSE(read.scene->wallpaper);
        EXPECT_THAT(read.scene->notifications, IsEmpty());
        EXPECT_THAT(read.scene->widgets, IsEmpty());
        EXPECT_FALSE(read.scene->nowPlaying);
    }
    const SceneRead track = parseScene(R"({"nowPlaying": {"title": "No art"}})", sceneFile);
    ASSERT_TRUE(track.scene);
    ASSERT_TRUE(track.scene->nowPlaying);
    EXPECT_FALSE(track.scene->nowPlaying->artwork);
    EXPECT_FALSE(track.scene->nowPlaying->duration) << "unknown unless given";
    EXPECT_FALSE(track.scene->nowPlaying->elapsed);
}

TEST(Scene, UnknownKeysAreWarnedAboutWhereTheyAreAndIgnored) {
    const SceneRead read = parseScene(R"({
        "style": "light", "theme": "sunny",
        "notifications": [{"app": "a", "colour": "red"}],
        "widgets": [{"name": "W", "size": 2}],
        "nowPlaying": {"title": "T", "album": "A"}
    })",
                                      sceneFile);
    ASSERT_TRUE(read.scene) << read.problem;
    EXPECT_EQ(read.scene->notifications.size(), 1u);
    EXPECT_THAT(read.warnings,
                ElementsAre(sceneFile.string() + ": unknown key \"theme\", ignored",
                            sceneFile.string() + ": unknown key \"colour\" in notifications[0], "
                                                 "ignored",
                            sceneFile.string() + ": unknown key \"size\" in widgets[0], ignored",
                            sceneFile.string() + ": unknown key \"album\" in nowPlaying, ignored"));
}

TEST(Scene, AProblemNamesTheFileAndWhereInItAndWhat) {
    const struct {
        const char* json;
        const char* problem; // after "FILE: "
    } cases[] = {
        {"", "not JSON: parse error at line 1, column 1"},
        {"{\"style\": \"dark\",}", "not JSON: parse error at line 1, column 18"},
        {"[1, 2]", "the scene must be a JSON object"},
        {R"({"style": "sepia"})", "style must be \"light\" or \"dark\", not \"sepia\""},
        {R"({"style": 2})", "style must be a string"},
        {R"({"wallpaper": ""})", "wallpaper must name an image file"},
        {R"({"wallpaper": "w.png\u0000.txt"})", "wallpaper must not hold a NUL character"},
        {R"({"widgets": [{"name": "W", "icon": "\u0000"}]})",
         "widgets[0].icon must not hold a NUL character"},
        {R"({"notifications": {}})", "notifications must be a list"},
        {R"({"notifications": ["a"]})", "notifications[0] must be an object"},
        {R"({"notifications": [{"app": "a"}, {"title": "t"}]})", "notifications[1].app is missing"},
        {R"({"notifications": [{"app": 5}]})", "notifications[0].app must be a string"},
        {R"({"notifications": [{"app": "a", "actions": "Reply"}]})",
         "notifications[0].actions must be a list of strings"},
        {R"({"notifications": [{"app": "a", "actions": ["Reply", 2]}]})",
         "notifications[0].actions must be a list of strings"},
        {R"({"notifications": [{"app": "a", "icon": 1}]})",
         "notifications[0].icon must be a string"},
        {R"({"widgets": [{"icon": "w.png"}]})", "widgets[0].name is missing"},
        {R"({"nowPlaying": "Song"})", "nowPlaying must be an object or null"},
        {R"({"nowPlaying": {"artwork": 3}})", "nowPlaying.artwork must be a string"},
        {R"({"nowPlaying": {"duration": -1}})",
         "nowPlaying.duration must be a number of seconds, 0 or more, not -1"},
        {R"({"nowPlaying": {"duration": "3:45"}})",
         "nowPlaying.duration must be a number of seconds, 0 or more, not \"3:45\""},
        {R"({"nowPlaying": {"elapsed": -0.5}})",
         "nowPlaying.elapsed must be a number of seconds, 0 or more, not -0.5"},
        {R"({"nowPlaying": {"elapsed": true}})",
         "nowPlaying.elapsed must be a number of seconds, 0 or more, not true"},
        {R"({"nowPlaying": {"duration": 60, "elapsed": 61}})",
         "nowPlaying.elapsed must not be more than its duration"},
        {R"({"notifications": [{"app": "a", "name": ""}]})",
         "notifications[0].name must not be empty"},
        {R"({"notifications": [{"app": "a", "name": 3}]})",
         "notifications[0].name must be a string"},
        {R"({"notifications": [{"app": "a", "swiped": "yes"}]})",
         "notifications[0].swiped must be true or false"},
        {R"({"notifications": [{"app": "a", "swiped": 1}]})",
         "notifications[0].swiped must be true or false"},
    };
    for (const auto& c : cases) {
        const SceneRead read = parseScene(c.json, sceneFile);
        EXPECT_FALSE(read.scene) << c.json;
        EXPECT_THAT(read.problem, HasSubstr(sceneFile.string() + ": " + c.problem)) << c.json;
    }
}

TEST(Scene, ANotificationsNameTimeAndSwipeAreRead) {
    const SceneRead read = parseScene(R"({"notifications": [
        {"app": "a", "name": "Anna's App", "time": 5, "actions": ["Reply"], "swiped": true},
        {"app": "b", "time": "08:15", "swiped": false},
        {"app": "c"}
    ]})",
                                      sceneFile);
    ASSERT_TRUE(read.scene) << read.problem;
    EXPECT_THAT(read.warnings, IsEmpty());
    using Time = Scene::Notification::Time;
    const auto& n = read.scene->notifications;
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].name, "Anna's App");
    EXPECT_EQ(n[0].time, (Time{Time::Kind::MinutesBefore, 5}));
    EXPECT_TRUE(n[0].swiped);
    EXPECT_EQ(n[1].time, (Time{Time::Kind::TimeOfDay, 8 * 60 + 15}));
    EXPECT_FALSE(n[1].swiped);
    // Left out: no name of its own, now, and closed.
    EXPECT_EQ(n[2].name, "");
    EXPECT_EQ(n[2].time, (Time{Time::Kind::MinutesBefore, 0}));
    EXPECT_FALSE(n[2].swiped);
}

TEST(Scene, ATimeIsMinutesBeforeTheClockOrATimeOfDay) {
    using Time = Scene::Notification::Time;
    const struct {
        const char* time; // as JSON
        std::optional<Time> read;
    } cases[] = {
        {"0", Time{Time::Kind::MinutesBefore, 0}},
        {"120", Time{Time::Kind::MinutesBefore, 120}},
        {"525600", Time{Time::Kind::MinutesBefore, 525600}},
        {R"("9:05")", Time{Time::Kind::TimeOfDay, 9 * 60 + 5}},
        {R"("00:00")", Time{Time::Kind::TimeOfDay, 0}},
        {R"("23:59")", Time{Time::Kind::TimeOfDay, 23 * 60 + 59}},
        {"-1", std::nullopt},
        {"525601", std::nullopt},
        {"99999999999", std::nullopt},
        {"2.5", std::nullopt},
        {"true", std::nullopt},
        {R"("24:00")", std::nullopt},
        {R"("8:60")", std::nullopt},
        {R"("8.15")", std::nullopt},
        {R"("815")", std::nullopt},
        {R"(":15")", std::nullopt},
        {R"("08:15pm")", std::nullopt},
        {R"("5m ago")", std::nullopt},
        {R"("")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const SceneRead read =
            parseScene(std::string(R"({"notifications": [{"app": "a"}, {"app": "b", "time": )") +
                           c.time + "}]}",
                       sceneFile);
        if (c.read) {
            ASSERT_TRUE(read.scene) << read.problem;
            EXPECT_EQ(read.scene->notifications[1].time, *c.read);
        } else {
            EXPECT_FALSE(read.scene);
            EXPECT_EQ(read.problem, sceneFile.string() +
                                        ": notifications[1].time must be minutes before the "
                                        "clock (0 to 525600) or a time of day \"HH:MM\", not " +
                                        c.time);
        }
    }
}

TEST(Scene, AtMostOneNotificationIsSwipedOpenAndOnlyOneWithActions) {
    const struct {
        std::string name;
        std::vector<std::pair<bool, bool>> notifications; // swiped, has actions
        std::vector<bool> swiped;
        std::vector<std::string> warnings; // after "FILE: "
    } cases[] = {
        {"none", {{false, true}, {false, true}}, {false, false}, {}},
        {"one", {{false, true}, {true, true}}, {false, true}, {}},
        {"the first of several",
         {{false, true}, {true, true}, {true, true}, {true, true}},
         {false, true, false, false},
         {"notifications[2] is swiped too; only one row is swiped open, notifications[1]",
          "notifications[3] is swiped too; only one row is swiped open, notifications[1]"}},
        {"none without actions",
         {{true, false}, {true, true}},
         {false, true},
         {"notifications[0] is swiped but has no actions; it is shown closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = R"({"notifications": [)";
        for (std::size_t i = 0; i < c.notifications.size(); ++i) {
            const auto [swiped, actions] = c.notifications[i];
            json += std::string(i ? ", " : "") + R"({"app": "a", "swiped": )" +
                    (swiped ? "true" : "false") + (actions ? R"(, "actions": ["Done"]})" : "}");
        }
        json += "]}";
        const SceneRead read = parseScene(json, sceneFile);
        ASSERT_TRUE(read.scene) << read.problem;
        std::vector<bool> swiped;
        for (const auto& notification : read.scene->notifications) {
            swiped.push_back(notification.swiped);
        }
        EXPECT_EQ(swiped, c.swiped);
        std::vector<std::string> warnings;
        for (const auto& warning : c.warnings) {
            warnings.push_back(sceneFile.string() + ": " + warning);
        }
        EXPECT_EQ(read.warnings, warnings);
    }
}

TEST(Scene, AFileThatCannotBeReadIsNamed) {
    lumin::testing::TemporaryFolder folder;
    const SceneRead missing = readSceneFile(folder.path() / "absent.json");
    EXPECT_FALSE(missing.scene);
    EXPECT_EQ(missing.problem, (folder.path() / "absent.json").string() + ": no such file");

    const SceneRead directory = readSceneFile(folder.path());
    EXPECT_FALSE(directory.scene);
    EXPECT_EQ(directory.problem, folder.path().string() + ": is a folder, not a file");

    const fs::path fifo = folder.path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const SceneRead fromFifo = readSceneFile(fifo);
    EXPECT_FALSE(fromFifo.scene);
    EXPECT_EQ(fromFifo.problem, fifo.string() + ": is not a regular file");

    const fs::path file = folder.write("scene.json", R"({"widgets": [{"name": "W"}]})");
    const SceneRead read = readSceneFile(file);
    ASSERT_TRUE(read.scene) << read.problem;
    EXPECT_EQ(read.scene->widgets.size(), 1u);
}

} // namespace
