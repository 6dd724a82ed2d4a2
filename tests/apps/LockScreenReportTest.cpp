// The report of the lock screen's colours: its exact text, and that it reads
// each colour from the view that holds it.

#include "apps/springboard/LockScreenReport.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationListCellActionButton.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/springboard/WGWidgetPlatterView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using lumin::apps::LockScreenReport;
using Rgba = lumin::uikit::ColorComponents::Rgba;

TEST(LockScreenReport, AnEmptyLockScreenIsWrittenWithEmptyListsAndNoMedia) {
    EXPECT_EQ(LockScreenReport{}.toJson(), "{\n"
                                           "  \"style\": \"light\",\n"
                                           "  \"notifications\": [],\n"
                                           "  \"widgets\": [],\n"
                                           "  \"media\": null\n"
                                           "}\n");
}

TEST(LockScreenReport, IsWrittenOneEntryALineInTheIssuesForm) {
    LockScreenReport report;
    report.style = UIUserInterfaceStyleDark;
    report.notifications = {
        {.app = "com.apple.MobileSMS",
         .title = "Anna \"A\"\n",
         .material = Rgba{0.1, 1.0 / 3.0, 1, 0.30000001192092896},
         .buttons = {Rgba{0, 0, 0, 0}, std::nullopt}},
        {.app = "com.example.none", .title = "", .material = std::nullopt, .buttons = {}},
    };
    report.widgets = {{.name = "Weather",
                       .background = Rgba{0.25, 0.5, 0.75, 1},
                       .headerBackground = std::nullopt}};
    report.media = LockScreenReport::Media{Rgba{1e-7, 2.5e-300, 0.999999999999, 0.5}};

    EXPECT_EQ(report.toJson(),
              "{\n"
              "  \"style\": \"dark\",\n"
              "  \"notifications\": [\n"
              "    {\"app\": \"com.apple.MobileSMS\", \"title\": \"Anna \\\"A\\\"\\n\", "
              "\"material\": {\"red\": 0.1, \"green\": 0.3333333333333333, \"blue\": 1, "
              "\"alpha\": 0.30000001192092896}, \"buttons\": [{\"red\": 0, \"green\": 0, "
              "\"blue\": 0, \"alpha\": 0}, null]},\n"
              "    {\"app\": \"com.example.none\", \"title\": \"\", \"material\": null, "
              "\"buttons\": []}\n"
              "  ],\n"
              "  \"widgets\": [\n"
              "    {\"name\": \"Weather\", \"background\": {\"red\": 0.25, \"green\": 0.5, "
              "\"blue\": 0.75, \"alpha\": 1}, \"headerBackground\": null}\n"
              "  ],\n"
              "  \"media\": {\"material\": {\"red\": 1e-07, \"green\": 2.5e-300, \"blue\": "
              "0.999999999999, \"alpha\": 0.5}}\n"
              "}\n");
}

TEST(LockScreenReport, ComponentsReadBackAsTheSameDoublesAndTheTextIsJson) {
    const double components[] = {0.1 + 0.2, std::nextafter(1.0, 0.0), 5e-324, 0.40784314274787903,
                                 2.0 / 3.0};
    for (const double value : components) {
        LockScreenReport report;
        report.widgets = {{.name = "W",
                           .background = Rgba{value, value, value, value},
                           .headerBackground = std::nullopt}};
        const nlohmann::json parsed = nlohmann::json::parse(report.toJson());
        EXPECT_EQ(parsed["widgets"][0]["background"]["red"].get<double>(), value);
    }
}

TEST(LockScreenReport, AComponentJsonCannotHoldIsNull) {
    LockScreenReport report;
    report.media = LockScreenReport::Media{Rgba{std::numeric_limits<double>::quiet_NaN(),
                                                std::numeric_limits<double>::infinity(), 0, 1}};
    const nlohmann::json parsed = nlohmann::json::parse(report.toJson());
    EXPECT_TRUE(parsed["media"]["material"]["red"].is_null());
    EXPECT_TRUE(parsed["media"]["material"]["green"].is_null());
    EXPECT_EQ(parsed["media"]["material"]["alpha"], 1);
}

// Alpha is the opacity drawn: a strength of 1e308 in the settings (an
// infinite alpha) is fully opaque, not a colour without an alpha.
TEST(LockScreenReport, AlphaIsTheOpacityDrawnAlwaysANumber) {
    const struct {
        double alpha;
        double written;
    } cases[] = {{std::numeric_limits<double>::infinity(), 1},
                 {-std::numeric_limits<double>::infinity(), 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {1.5, 1},
                 {-0.25, 0},
                 {0.3, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        LockScreenReport report;
        report.media = LockScreenReport::Media{Rgba{0.5, 0.5, 0.5, c.alpha}};
        const nlohmann::json parsed = nlohmann::json::parse(report.toJson());
        ASSERT_TRUE(parsed["media"]["material"]["alpha"].is_number());
        EXPECT_EQ(parsed["media"]["material"]["alpha"].get<double>(), c.written);
    }
}

// Each colour is set on the view the report names, and on no other, so a
// report that read the wrong view would show it.
TEST(LockScreenReport, ReadsEachColourFromItsOwnView) {
    lumin::springboard::LockScreen screen(CGRectMake(0, 0, 375, 812));
    screen.addNotification({.appIdentifier = "com.example.first", .title = "First"});
    screen.addNotification({.appIdentifier = "com.example.second",
                            .title = "Second",
                            .actionTitles = {"Reply", "Clear"}});
    screen.addWidget({.name = "Weather"});
    const auto mediaItem = screen.showMediaItem();
    lumin::dispatch::RunLoop::main().runUntilIdle();

    auto colour = [](double red) {
        return UIColor::colorWithRed(red, 0.5, 0.25, 1);
    };
    const auto platters = screen.notificationPlatters();
    ASSERT_EQ(platters.size(), 2u);
    platters[0]->backgroundMaterialView()->setBackgroundColor(colour(0.1));
    // A colour on the platter itself, not its material, is not the material's.
    platters[1]->setBackgroundColor(colour(0.9));
    const auto buttons = objc::cast<UIStackView>(
        screen.notificationCells()[0]->actionButtonsView()->buttonsStackView());
    const Ref<NSArray> arranged = buttons->arrangedSubviews();
    ASSERT_EQ(arranged->count(), 2u);
    objc::cast<NCNotificationListCellActionButton>(arranged->objectAtIndex(1))
        ->backgroundView()
        ->setBackgroundColor(colour(0.2));
    const auto widget = screen.widgetPlatters()[0];
    objc::cast<UIView>(valueForKey(widget.get(), "_headerBackgroundView"))
        ->setBackgroundColor(colour(0.3));
    mediaItem->platterView()->backgroundMaterialView()->setBackgroundColor(colour(0.4));
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleDark);

    const LockScreenReport report = lumin::apps::reportLockScreen(screen);
    EXPECT_EQ(report.style, UIUserInterfaceStyleDark);
    ASSERT_EQ(report.notifications.size(), 2u);
    // Top to bottom: the newest on top.
    EXPECT_EQ(report.notifications[0].app, "com.example.second");
    EXPECT_EQ(report.notifications[0].title, "Second");
    EXPECT_EQ(report.notifications[0].material, (Rgba{0.1, 0.5, 0.25, 1}));
    ASSERT_EQ(report.notifications[0].buttons.size(), 2u);
    EXPECT_EQ(report.notifications[0].buttons[0], std::nullopt);
    EXPECT_EQ(report.notifications[0].buttons[1], (Rgba{0.2, 0.5, 0.25, 1}));
    EXPECT_EQ(report.notifications[1].app, "com.example.first");
    EXPECT_EQ(report.notifications[1].material, std::nullopt);
    EXPECT_TRUE(report.notifications[1].buttons.empty());
    ASSERT_EQ(report.widgets.size(), 1u);
    EXPECT_EQ(report.widgets[0].name, "Weather");
    EXPECT_EQ(report.widgets[0].background, std::nullopt);
    EXPECT_EQ(report.widgets[0].headerBackground, (Rgba{0.3, 0.5, 0.25, 1}));
    ASSERT_TRUE(report.media);
    EXPECT_EQ(report.media->material, (Rgba{0.4, 0.5, 0.25, 1}));

    screen.hideMediaItem();
    EXPECT_FALSE(lumin::apps::reportLockScreen(screen).media);
}

} // namespace
