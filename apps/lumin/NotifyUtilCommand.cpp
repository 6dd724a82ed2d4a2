#include "apps/lumin/NotifyUtilCommand.h"

#include "apps/common/DefaultDeviceRoot.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DarwinNotifyCenter.h"

#include <cstdio>
#include <system_error>

namespace lumin::apps {
namespace {

int fail(const std::string& problem) {
    std::fprintf(stderr, "lumin notifyutil: %s\n", problem.c_str());
    return 1;
}

int runNotifyUtil(const NotifyUtilOptions& options) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.deviceRoot, error)) {
        return fail(options.deviceRoot.string() +
                    ": the device root does not exist or is not a folder");
    }
    // The centre delivers its own posts to this thread's loop, which never
    // runs: nobody here observes.
    foundation::DarwinNotifyCenter centre(options.deviceRoot, dispatch::RunLoop::main());
    if (centre.transportProblem()) {
        return fail("cannot reach the processes of " + options.deviceRoot.string() + ": " +
                    *centre.transportProblem());
    }
    int status = 0;
    for (const std::string& name : options.postedNames) {
        foundation::DarwinNotifyCenter::PostReport report = centre.post(name);
        for (const std::string& problem : report.problems) {
            status = fail(problem);
        }
    }
    return status;
}

} // namespace

void addNotifyUtilCommand(CLI::App& app, NotifyUtilOptions& options, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "notifyutil", "Post Darwin notifications to the processes of a device root");
    options.deviceRoot = defaultDeviceRoot();
    command->add_option("--device-root", options.deviceRoot, "The folder that plays the phone")
        ->capture_default_str();
    command->add_option("-p,--post", options.postedNames, "Post the notification NAME")
        ->type_name("NAME")
        ->required();
    command->callback([&] { exitCode = runNotifyUtil(options); });
}

} // namespace lumin::apps
