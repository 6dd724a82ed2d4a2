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
        "nowPlaying": {"title": "Song", "artist": "Band", "artwork": "/art/cover.jpg"}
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
    };
    for (const auto& c : cases) {
        const SceneRead read = parseScene(c.json, sceneFile);
        EXPECT_FALSE(read.scene) << c.json;
        EXPECT_THAT(read.problem, HasSubstr(sceneFile.string() + ": " + c.problem)) << c.json;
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
