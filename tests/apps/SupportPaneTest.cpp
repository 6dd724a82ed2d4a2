// Lumin's support page, through the real LuminPrefs bundle: reached from the
// root page's link, its buttons open the right addresses in the apps the
// device root has installed.

#include "platform/preferences/PSListController.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "tests/apps/SettingsPaneFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumin::testing::SettingsPane;
using nlohmann::json;

class SupportPane : public SettingsPane {
protected:
    // An app that declares the URL scheme, as the phone's apps do.
    void install(const std::string& app, const std::string& scheme) const {
        const fs::path folder = device.root() / "Applications" / (app + ".app");
        fs::create_directories(folder);
        std::ofstream(folder / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.example."
            << app
            << "</string><key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
               "<array><string>"
            << scheme << "</string></array></dict></array></dict></plist>";
    }

    static std::vector<std::string> opened(const json& report) {
        return report["opened"].get<std::vector<std::string>>();
    }
};

TEST_F(SupportPane, TheProfileOpensInTheFirstInstalledClientElseOnTheWeb) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> apps;
        std::string address;
    };
    const Case cases[] = {
        {{{"Tweetbot", "tweetbot"}, {"Twitter", "twitter"}},
         "tweetbot:///user_profile/norvale_dev"},
        {{{"Twitter", "twitter"}}, "twitter://user?screen_name=norvale_dev"},
        {{}, "https://mobile.twitter.com/norvale_dev"},
    };
    for (const Case& c : cases) {
        fs::remove_all(device.root() / "Applications");
        for (const auto& [app, scheme] : c.apps) {
            install(app, scheme);
        }
        const json report = drive({"tap supportLink", "tap twitterButton"});
        EXPECT_EQ(report["page"], "Support");
        EXPECT_EQ(opened(report), std::vector<std::string>{c.address});
    }
}

TEST_F(SupportPane, DonateAndEmailOpenTheirAddresses) {
    const json report = drive({"tap supportLink", "tap donateButton", "tap emailButton"});
    const std::vector<std::string> addresses = opened(report);
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_TRUE(addresses[0].starts_with("https://"));
    EXPECT_TRUE(addresses[1].starts_with("mailto:"));
    EXPECT_TRUE(addresses[1].ends_with("?subject=Lumin"));
}

TEST_F(SupportPane, ThePageUsesLuminsOwnCellsAndIsTintedWhileShown) {
    const json report = drive({"tap supportLink"});
    std::set<std::string> classes;
    for (const json& row : report["rows"]) {
        if (!row["class"].is_null()) {
            classes.insert(row["class"].get<std::string>());
        }
    }
    EXPECT_TRUE(classes.contains("LUMNTintedButtonCell"));
    EXPECT_TRUE(classes.contains("LUMNCreditCell"));
    EXPECT_EQ(report["tint"], (json{{"red", 0.91}, {"green", 0.31}, {"blue", 0.4}, {"alpha", 1}}));
    EXPECT_EQ(report["navigationBarTint"], report["tint"]);
}

// ---- in this process ---------------------------------------------------------------

TEST_F(SupportPane, ItsRowsAreReadOnceAndLeavingItClearsBothTints) {
    lumin::apps::SettingsApp app(options());
    ASSERT_EQ(app.start(), "");
    ASSERT_EQ(
        app.execute(lumin::apps::SettingsCommand{lumin::apps::TapCommand{"supportLink"}}).problem,
        "");
    auto navigation = objc::cast<UINavigationController>(app.window()->rootViewController());
    auto page = objc::cast<PSListController>(navigation->visibleViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->specifiers().get(), page->specifiers().get());
    EXPECT_TRUE(page->view()->ownTintColor());

    auto& log = lumin::uikit::AnimationLog::main();
    log.clear();
    ASSERT_EQ(app.execute(lumin::apps::SettingsCommand{lumin::apps::BackCommand{}}).problem, "");
    EXPECT_FALSE(page->view()->ownTintColor());
    // The bar went back to the system's tint in a one-second animation (and
    // the root page, shown again, tints it anew).
    bool barFaded = false;
    for (const lumin::uikit::AnimationRecord& record : log.records()) {
        for (const lumin::uikit::AnimatedChange& change : record.changes) {
            barFaded |= record.duration == 1.0 &&
                        change.view == navigation->navigationBar().get() &&
                        change.property == "tintColor";
        }
    }
    EXPECT_TRUE(barFaded);
}

} // namespace
