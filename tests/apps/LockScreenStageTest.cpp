// The lock screen a scene builds: each notification's header name and time,
// and the one row the scene swipes open.

#include "apps/springboard/LockScreenStage.h"

#include "apps/springboard/Scene.h"
#include "apps/springboard/SceneImages.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/uikit/render/UILabel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace lumin::apps;

// The stage of a scene without images.
LockScreenStage stageOf(const std::string& json) {
    const SceneRead read = parseScene(json, "scene.json");
    EXPECT_TRUE(read.scene) << read.problem;
    auto images = SceneImages::load(*read.scene);
    EXPECT_TRUE(images);
    return LockScreenStage(*read.scene, images.value());
}

TEST(LockScreenStage, NamesEachAppAsItsHeaderShowsIt) {
    const struct {
        const char* notification; // JSON
        const char* name;
    } cases[] = {
        {R"({"app": "com.apple.MobileSMS", "name": "Texts"})", "Texts"},
        {R"({"app": "com.apple.MobileSMS"})", "Messages"},
        {R"({"app": "com.apple.mobiletimer"})", "Clock"},
        {R"({"app": "com.apple.Passbook"})", "Wallet"},
        {R"({"app": "COM.APPLE.HEALTH"})", "Health"},
        {R"({"app": "com.example.QuietHours"})", "QuietHours"},
        {R"({"app": "standalone"})", "standalone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notification);
        const LockScreenStage stage =
            stageOf(std::string(R"({"notifications": [)") + c.notification + "]}");
        const auto platters = stage.lockScreen().notificationPlatters();
        ASSERT_EQ(platters.size(), 1u);
        EXPECT_EQ(platters[0]->title()->utf8(), c.name);
    }
}

TEST(LockScreenStage, DatesEachNotificationAgainstTheClock) {
    const LockScreenStage stage = stageOf(R"({"notifications": [
        {"app": "a"}, {"app": "b", "time": 0}, {"app": "c", "time": 5}, {"app": "d", "time": 120},
        {"app": "e", "time": "08:15"}, {"app": "f", "time": "21:30"}
    ]})");
    std::vector<std::string> shown;
    for (const auto& platter : stage.lockScreen().notificationPlatters()) {
        shown.push_back(platter->headerContentView()->dateLabel()->text()->utf8());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"now", "now", "5m ago", "2h ago", "1h ago", "Yesterday"}));
}

TEST(LockScreenStage, SwipesOpenOnlyTheRowTheSceneSays) {
    const struct {
        std::string name;
        const char* notifications; // JSON
        std::vector<bool> revealed;
    } cases[] = {
        {"none by default",
         R"({"app": "a", "actions": ["Reply"]}, {"app": "b", "actions": ["Done"]})",
         {false, false}},
        {"the top one",
         R"({"app": "a", "actions": ["Reply"], "swiped": true}, {"app": "b"})",
         {true, false}},
        {"a lower one",
         R"({"app": "a", "actions": ["Reply"]}, {"app": "b", "actions": ["Done"], "swiped": true},
            {"app": "c", "actions": ["Open"]})",
         {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LockScreenStage stage =
            stageOf(std::string(R"({"notifications": [)") + c.notifications + "]}");
        std::vector<bool> revealed;
        for (const auto& cell : stage.lockScreen().notificationCells()) {
            revealed.push_back(cell->actionsRevealed());
        }
        EXPECT_EQ(revealed, c.revealed);
    }
}

} // namespace
