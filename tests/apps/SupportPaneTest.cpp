// Lumin's support page, through the real LuminPrefs bundle: reached from the
// root page's link, its buttons open the right addresses in the apps the
// device root has installed.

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

} // namespace
