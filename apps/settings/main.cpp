// lumin-settings: the Settings app stand-in, run as `lumin settings`. A
// program of its own, as the SpringBoard stand-in is.

#include "apps/common/CommandLine.h"
#include "apps/common/StopSignals.h"
#include "apps/settings/SettingsApp.h"
#include "apps/settings/SettingsCommand.h"
#include "apps/settings/SettingsSession.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <iostream>
#include <mutex>

namespace {

int runSettings(const lumin::apps::SettingsOptions& options) {
    std::atomic<bool> stopRequested{false};
    std::mutex wakeUpMutex;
    std::function<void()> wakeUp;
    lumin::apps::StopSignals signals([&] {
        stopRequested = true;
        std::lock_guard lock(wakeUpMutex);
        if (wakeUp) {
            wakeUp();
        }
    });

    lumin::apps::SettingsApp app(options);
    if (std::string problem = app.start(); !problem.empty()) {
        std::cerr << "lumin settings: " << problem << "\n";
        return signals.endAsStopped(1);
    }
    int status = 0;
    for (const std::string& problem : app.writeOutputs()) {
        std::cerr << "lumin settings: " << problem << "\n";
        status = 1;
    }
    const int session = lumin::apps::runSettingsSession(app, options.live, stopRequested,
                                                        [&](std::function<void()> call) {
                                                            std::lock_guard lock(wakeUpMutex);
                                                            wakeUp = std::move(call);
                                                        });
    {
        std::lock_guard lock(wakeUpMutex);
        wakeUp = nullptr;
    }
    return signals.endAsStopped(status != 0 ? status : session);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Drive Lumin's page, or any package's, in the Settings app stand-in",
                 "lumin settings");
    int exitCode = 0;
    lumin::apps::SettingsOptions options;
    lumin::apps::configureSettingsCommand(app, options, exitCode, runSettings);
    return lumin::apps::runCommandLine(app, argc, argv, exitCode);
}
