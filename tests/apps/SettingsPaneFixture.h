#pragma once

// A device root with Lumin and LuminPrefs installed, and ways to drive the
// Settings app stand-in on it: through `lumin settings` as a person runs it,
// or in this process (to see animations, haptics and signals).

#include "apps/settings/SettingsApp.h"
#include "apps/settings/SettingsCommand.h"
#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lumin::testing {

class SettingsPane : public ::testing::Test {
protected:
    DeviceRootFixture device;
    TemporaryFolder outputs;
    const std::filesystem::path reportFile = outputs.path() / "report.json";

    // `lumin settings` with the commands, to its end; the last report. The
    // extra arguments go after the device root and the report.
    nlohmann::json drive(const std::vector<std::string>& commands, ToolRun* run = nullptr,
                         const std::vector<std::string>& extraArguments = {}) {
        std::string input;
        for (const std::string& command : commands) {
            input += command + "\n";
        }
        std::vector<std::string> arguments = {"settings", "--device-root", device.root().string(),
                                              "--report", reportFile.string()};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        ToolRun done = runTool(arguments, input);
        EXPECT_EQ(done.status, 0) << done.err;
        if (run) {
            *run = done;
        }
        return nlohmann::json::parse(readFile(reportFile), nullptr, false);
    }

    static std::vector<std::string> idsOf(const nlohmann::json& report) {
        std::vector<std::string> ids;
        for (const nlohmann::json& row : report["rows"]) {
            ids.push_back(row["id"].is_null() ? "(none)" : row["id"].get<std::string>());
        }
        return ids;
    }

    static nlohmann::json rowOf(const nlohmann::json& report, const std::string& id) {
        for (const nlohmann::json& row : report["rows"]) {
            if (row["id"] == id) {
                return row;
            }
        }
        return nullptr;
    }

    apps::SettingsOptions options() const {
        apps::SettingsOptions options;
        options.deviceRoot = device.root();
        return options;
    }
};

} // namespace lumin::testing
