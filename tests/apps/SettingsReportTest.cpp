// The report of the Settings app stand-in's page: its exact text.

#include "apps/settings/SettingsReport.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using lumin::apps::SettingsReport;
using Rgba = lumin::uikit::ColorComponents::Rgba;

TEST(SettingsReport, AnEmptyPageIsWrittenWithNullsAndEmptyLists) {
    EXPECT_EQ(SettingsReport{}.toJson(), "{\n"
                                         "  \"page\": \"\",\n"
                                         "  \"style\": \"light\",\n"
                                         "  \"tint\": null,\n"
                                         "  \"navigationBarTint\": null,\n"
                                         "  \"rows\": [],\n"
                                         "  \"opened\": [],\n"
                                         "  \"impacts\": 0\n"
                                         "}\n");
}

TEST(SettingsReport, IsWrittenOneRowALineWithItsKeysInOrder) {
    SettingsReport report;
    report.page = "Lumin";
    report.style = UIUserInterfaceStyleDark;
    report.tint = Rgba{0.1, 1.0 / 3.0, 1, 0.5};
    report.navigationBarTint = std::nullopt;
    report.rows = {
        {.id = std::nullopt,
         .cell = "PSGroupCell",
         .cellClass = std::nullopt,
         .label = "Notifications",
         .value = {},
         .footer = "Tints each \"platter\"\nfrom its icon."},
        {.id = "notificationsEnabled",
         .cell = "PSSwitchCell",
         .cellClass = std::nullopt,
         .label = "Enabled",
         .value = true,
         .footer = std::nullopt},
        {.id = "colorAlpha",
         .cell = "PSSliderCell",
         .cellClass = "LMNSliderCell",
         .label = std::nullopt,
         .value = 0.3,
         .footer = std::nullopt},
        {.id = "appearanceStyle",
         .cell = "PSLinkListCell",
         .cellClass = std::nullopt,
         .label = "Style",
         .value = std::int64_t{2},
         .footer = std::nullopt},
        {.id = "name",
         .cell = "PSEditTextCell",
         .cellClass = std::nullopt,
         .label = "Bad \xff byte",
         .value = std::string("diva"),
         .footer = std::nullopt},
        {.id = "off",
         .cell = "PSSwitchCell",
         .cellClass = std::nullopt,
         .label = "Off",
         .value = false,
         .footer = std::nullopt},
    };
    report.opened = {"https://example.com/lumin", "prefs:root=Lumin"};
    report.impacts = 3;

    EXPECT_EQ(report.toJson(),
              "{\n"
              "  \"page\": \"Lumin\",\n"
              "  \"style\": \"dark\",\n"
              "  \"tint\": {\"red\": 0.1, \"green\": 0.3333333333333333, \"blue\": 1, "
              "\"alpha\": 0.5},\n"
              "  \"navigationBarTint\": null,\n"
              "  \"rows\": [\n"
              "    {\"id\": null, \"cell\": \"PSGroupCell\", \"class\": null, \"label\": "
              "\"Notifications\", \"value\": null, \"footer\": \"Tints each \\\"platter\\\"\\nfrom "
              "its icon.\"},\n"
              "    {\"id\": \"notificationsEnabled\", \"cell\": \"PSSwitchCell\", \"class\": null, "
              "\"label\": \"Enabled\", \"value\": true, \"footer\": null},\n"
              "    {\"id\": \"colorAlpha\", \"cell\": \"PSSliderCell\", \"class\": "
              "\"LMNSliderCell\", \"label\": null, \"value\": 0.3, \"footer\": null},\n"
              "    {\"id\": \"appearanceStyle\", \"cell\": \"PSLinkListCell\", \"class\": null, "
              "\"label\": \"Style\", \"value\": 2, \"footer\": null},\n"
              "    {\"id\": \"name\", \"cell\": \"PSEditTextCell\", \"class\": null, \"label\": "
              "\"Bad \xef\xbf\xbd byte\", \"value\": \"diva\", \"footer\": null},\n"
              "    {\"id\": \"off\", \"cell\": \"PSSwitchCell\", \"class\": null, \"label\": "
              "\"Off\", \"value\": false, \"footer\": null}\n"
              "  ],\n"
              "  \"opened\": [\n"
              "    \"https://example.com/lumin\",\n"
              "    \"prefs:root=Lumin\"\n"
              "  ],\n"
              "  \"impacts\": 3\n"
              "}\n");
}

// Whatever the values, the text is JSON that reads back as them: numbers
// as the same doubles, integers beyond a double's precision exactly, and
// what JSON cannot hold as null.
TEST(SettingsReport, ValuesReadBackAsThemselves) {
    const struct {
        SettingsReport::RowValue value;
        nlohmann::json read;
    } cases[] = {
        {0.1 + 0.2, 0.1 + 0.2},
        {5e-324, 5e-324},
        {std::int64_t{9007199254740993}, std::int64_t{9007199254740993}},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), nullptr},
        {-std::numeric_limits<double>::infinity(), nullptr},
        {std::string("tab\tand \\ backslash"), "tab\tand \\ backslash"},
        {std::string(), ""},
        {std::monostate{}, nullptr},
    };
    for (const auto& c : cases) {
        SettingsReport report;
        report.rows = {{.id = "row",
                        .cell = "PSCell",
                        .cellClass = std::nullopt,
                        .label = std::nullopt,
                        .value = c.value,
                        .footer = std::nullopt}};
        const nlohmann::json parsed = nlohmann::json::parse(report.toJson());
        EXPECT_EQ(parsed["rows"][0]["value"], c.read) << report.toJson();
    }
}

} // namespace
