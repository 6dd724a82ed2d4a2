#include "apps/springboard/SpringBoardCommand.h"

#include "apps/common/DefaultDeviceRoot.h"
#include "apps/springboard/SpringBoardHost.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <iostream>

namespace lumin::apps {
namespace {

// Marks that the tweak asked its views to lay out again, so the settings
// are printed once per change rather than once per module.
class LayoutRequestWatcher : public NSObject {
public:
    static Class staticClass();
    bool requested = false;

private:
    void layoutRequested() { requested = true; }
};

Class LayoutRequestWatcher::staticClass() {
    static const Class cls = objc::registerClass<LayoutRequestWatcher>(
        "LUMNLayoutRequestWatcher", NSObject::staticClass(), [](auto& c) {
            c.template method<&LayoutRequestWatcher::layoutRequested>("layoutRequested");
        });
    return cls;
}

using ModuleSettingsFunction = bool (*)(const char*, int*, float*, bool*);

void printSettings(ModuleSettingsFunction read) {
    for (const char* module : {"widgets", "notifications", "coverSheet"}) {
        int style = 0;
        float alpha = 0;
        bool enabled = false;
        if (read(module, &style, &alpha, &enabled)) {
            std::printf("%s: appearanceStyle=%d colorAlpha=%.9g enabled=%s\n", module, style,
                        static_cast<double>(alpha), enabled ? "true" : "false");
        }
    }
    std::fflush(stdout);
}

int runSpringBoard(const SpringBoardOptions& options) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.deviceRoot, error)) {
        std::cerr << "lumin springboard: device root " << options.deviceRoot
                  << " does not exist or is not a folder\n";
        return 1;
    }
    SpringBoardHost host(options.deviceRoot);
    auto& loop = dispatch::RunLoop::main();

    Ref<LayoutRequestWatcher> watcher = objc::make<LayoutRequestWatcher>();
    NSNotificationCenter::defaultCenter()->addObserver(
        watcher, objc::sel<"layoutRequested">(), NSString::from("diva.norvale.luminprefs.reload"),
        nullptr);

    SpringBoardHost::Injection injection = host.injectLibraries();
    for (const std::string& problem : injection.problems) {
        std::cerr << "lumin springboard: " << problem << "\n";
    }
    for (const std::string& name : injection.loaded) {
        std::printf("loaded %s\n", name.c_str());
    }
    // SpringBoard creates its bulletin server once the loader's libraries are in.
    host.startBulletinServer();

    auto read =
        reinterpret_cast<ModuleSettingsFunction>(dlsym(RTLD_DEFAULT, "LuminModuleSettings"));
    std::optional<dispatch::RunLoop::TurnObserverRegistration> printer;
    if (options.printSettings && read) {
        printSettings(read);
        watcher->requested = false;
        printer = loop.addTurnObserver([&] {
            if (watcher->requested) {
                watcher->requested = false;
                printSettings(read);
            }
        });
    }

    if (options.live) {
        loop.run();
    } else if (options.runForSeconds) {
        loop.runFor(std::chrono::duration_cast<dispatch::RunLoop::Clock::duration>(
            std::chrono::duration<double>(*options.runForSeconds)));
    } else {
        loop.runUntilIdle();
    }
    return injection.problems.empty() ? 0 : 1;
}

} // namespace

void configureSpringBoardCommand(CLI::App& command, SpringBoardOptions& options, int& exitCode) {
    options.deviceRoot = defaultDeviceRoot();
    command.add_option("--device-root", options.deviceRoot, "The folder that plays the phone")
        ->capture_default_str();
    command.add_flag("--print-settings", options.printSettings,
                     "Print each module's settings at start and after every change");
    command.add_option("--run-for", options.runForSeconds,
                       "Keep the main loop running for this many seconds");
    command.add_flag("--live", options.live, "Keep running until stopped");
    command.callback([&] { exitCode = runSpringBoard(options); });
}

} // namespace lumin::apps
