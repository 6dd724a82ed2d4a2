// A finger moved by the caller (`touch down|move|up X Y`, what the studio
// sends for the mouse): it lands where the report says a row's control is,
// and the page answers as it does to the named commands.

#include "tests/apps/SettingsPaneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using lumin::testing::SettingsPane;
using lumin::testing::ToolRun;
using nlohmann::json;
using ::testing::HasSubstr;

class SettingsTouch : public SettingsPane {
protected:
    // "touch down X Y" and the rest at the middle of the named place.
    std::string at(const json& report, const std::string& name) const {
        for (const json& place : report["places"]) {
            if (place["name"] == name) {
                const json& frame = place["frame"];
                return std::to_string(frame[0].get<double>() + frame[2].get<double>() / 2) + " " +
                       std::to_string(frame[1].get<double>() + frame[3].get<double>() / 2);
            }
        }
        ADD_FAILURE() << "no place " << name;
        return "0 0";
    }
};

TEST_F(SettingsTouch, TouchesAtAPlaceWorkTheControlThere) {
    const json before = drive({"report"});
    ASSERT_TRUE(before["places"].is_array());
    ASSERT_EQ(before["picker"][1]["chosen"], true);
    ASSERT_EQ(rowOf(before, "colorizeWidgetsSwitch")["value"], false);
    struct Case {
        const char* what;
        std::vector<std::string> commands;
        std::function<bool(const json&)> holds;
    };
    const std::string widgets = at(before, "colorizeWidgetsSwitch");
    const std::string plainTile = at(before, "appearanceStylePicker#1");
    // The support link starts below the screen's foot: a finger drags the
    // list up first.
    const std::vector<std::string> drag = {"touch down 30 700", "touch move 30 600",
                                           "touch move 30 500", "touch up 30 500"};
    const json scrolled = drive(drag);
    const std::string support = at(scrolled, "supportLink");
    std::vector<std::string> dragAndTap = drag;
    dragAndTap.push_back("touch down " + support);
    dragAndTap.push_back("touch up " + support);
    const Case cases[] = {
        {"a click on a switch flips it",
         {"touch down " + widgets, "touch up " + widgets},
         [&](const json& r) {
             return rowOf(r, "colorizeWidgetsSwitch")["value"] == true;
         }},
        {"a finger that slides off the switch before lifting leaves it",
         {"touch down " + widgets, "touch move 20 80", "touch up 20 80"},
         [&](const json& r) {
             return rowOf(r, "colorizeWidgetsSwitch")["value"] == false;
         }},
        {"a press held on a tile chooses its style",
         {"touch down " + plainTile, "touch up " + plainTile},
         [&](const json& r) {
             return r["picker"][0]["chosen"] == true;
         }},
        {"a press the system cancels chooses nothing",
         {"touch down " + plainTile, "touch cancel " + plainTile},
         [&](const json& r) {
             return r["picker"][1]["chosen"] == true;
         }},
        {"a drag scrolls the list", drag,
         [&](const json&) {
             return at(scrolled, "supportLink") != at(before, "supportLink");
         }},
        {"a click on the support link, once in sight, opens its page", dragAndTap,
         [&](const json& r) {
             return r["page"] != before["page"];
         }},
        {"the style follows the command",
         {"style dark"},
         [&](const json& r) {
             return r["style"] == "dark";
         }},
    };
    for (const Case& c : cases) {
        device.removeSettings();
        const json after = drive(c.commands);
        EXPECT_TRUE(c.holds(after)) << c.what << "\n" << after.dump();
    }
}

TEST_F(SettingsTouch, AFingerMustLandBeforeItMovesOrLifts) {
    for (const char* phase : {"move", "up", "cancel"}) {
        ToolRun run;
        drive({std::string("touch ") + phase + " 10 10"}, &run);
        EXPECT_THAT(run.err, HasSubstr("line 1: no finger is down: touch down comes first"))
            << phase;
    }
}

} // namespace
