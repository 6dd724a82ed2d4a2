#include "apps/springboard/SpringBoardCommand.h"

#include "apps/common/CommandLine.h"
#include "apps/common/DefaultDeviceRoot.h"
#include "apps/common/StandardInput.h"
#include "apps/common/StopSignals.h"
#include "apps/springboard/BeforeAfterSheet.h"
#include "apps/springboard/LiveSession.h"
#include "apps/springboard/LockScreenStage.h"
#include "apps/springboard/Scene.h"
#include "apps/springboard/SceneImages.h"
#include "apps/springboard/SpringBoardHost.h"
#include "apps/springboard/StageOutputs.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ResourceLimits.h"
#include "platform/objc/Message.h"
#include "platform/springboard/BBBulletin.h"
#include "platform/uikit/DeviceModel.h"
#include "platform/uikit/UIScreen.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <iostream>

namespace lumin::apps {
namespace {

// Told whenever the injected libraries ask the views to lay out again (as
// after the settings' reload signal).
class LayoutRequestWatcher : public NSObject {
    LUMIN_OBJECT(LayoutRequestWatcher, NSObject)
public:
    std::function<void()> onRequest;

private:
    void layoutRequested() {
        if (onRequest) {
            onRequest();
        }
    }

public:
    // Its messages and named fields.
    using LayoutRequested =
        objc::Message<"layoutRequested", &LayoutRequestWatcher::layoutRequested>;
};

LUMIN_DEFINE_CLASS_NAMED(LayoutRequestWatcher, "LUMNLayoutRequestWatcher", LayoutRequested)

using ModuleSettingsFunction = bool (*)(const char*, int*, float*, bool*);

void printSettings(ModuleSettingsFunction read) {
    for (const char* module : {"widgets", "notifications", "coverSheet"}) {
        int style = 0;
        float alpha = 0;
        bool enabled = false;
        if (read(module, &style, &alpha, &enabled)) {
            // Standard error: standard output carries the report alone.
            std::fprintf(stderr, "%s: appearanceStyle=%d colorAlpha=%.9g enabled=%s\n", module,
                         style, static_cast<double>(alpha), enabled ? "true" : "false");
        }
    }
}

std::string deviceHelp() {
    std::string help = "The phone the display stands for (default 11pro):";
    for (const uikit::DeviceModel& model : uikit::deviceModels) {
        help += " " + std::string(model.name) + " (" + std::string(model.displayName) + "),";
    }
    help.back() = '.';
    return help;
}

void complain(const std::string& problem) {
    std::cerr << "lumin springboard: " << problem << "\n";
}

// The scene of the command line, with its images; none after saying why.
std::optional<Scene> readScene(const SpringBoardOptions& options) {
    if (!options.scene) {
        return Scene{};
    }
    SceneRead read =
        *options.scene == "-" ? readSceneStandardInput() : readSceneFile(*options.scene);
    for (const std::string& warning : read.warnings) {
        complain("warning: " + warning);
    }
    if (!read.scene) {
        complain(read.problem);
    }
    return std::move(read.scene);
}

int runStandIn(const SpringBoardOptions& options, dispatch::RunLoop& loop,
               const std::atomic<bool>& stopped) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.deviceRoot, error)) {
        complain(options.deviceRoot.string() +
                 ": the device root does not exist or is not a folder");
        return 1;
    }
    std::optional<Scene> scene = readScene(options);
    if (!scene) {
        return 1;
    }
    if (options.style) {
        scene->style =
            *options.style == "dark" ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight;
    }
    SpringBoardHost host(options.deviceRoot);
    lumin::Result<SceneImages> images = SceneImages::load(*scene);
    if (!images) {
        complain(images.error().message);
        return 1;
    }

    bool layoutRequested = false;
    std::function<void()> onLayoutRequest = [&] {
        layoutRequested = true;
    };
    Ref<LayoutRequestWatcher> watcher = objc::make<LayoutRequestWatcher>();
    watcher->onRequest = [&] {
        onLayoutRequest();
    };
    NSNotificationCenter::defaultCenter()->addObserver(
        watcher, objc::sel<"layoutRequested">(), NSString::from("diva.norvale.luminprefs.reload"),
        nullptr);

    Injection injection;
    if (options.safeMode) {
        complain("safe mode: no library injected");
    } else {
        injection = host.injectLibraries();
    }
    for (const std::string& problem : injection.problems) {
        complain(problem);
    }
    for (const std::string& name : injection.loaded) {
        complain("loaded " + name);
    }

    // Built once the loader's libraries are in, so that their hooks see the
    // views made; then SpringBoard starts its bulletin server.
    LockScreenStage stage(*scene, images.value());
    std::function<void()> onBulletinShown = [] {
    };
    // The sink runs on the server's queue; the views belong to the main thread.
    host.setBulletinSink(
        [&loop, &stage, &onBulletinShown](const Ref<BBBulletin>& bulletin, unsigned long long) {
            loop.post([&stage, &onBulletinShown, app = bulletin->sectionID()->utf8(),
                       title = bulletin->title()->utf8(), message = bulletin->message()->utf8()] {
                stage.showNotification(app, title, message);
                onBulletinShown();
            });
        });
    host.startBulletinServer();

    auto read =
        reinterpret_cast<ModuleSettingsFunction>(dlsym(RTLD_DEFAULT, "LuminModuleSettings"));
    std::optional<dispatch::RunLoop::TurnObserverRegistration> printer;
    if (options.printSettings && read) {
        printSettings(read);
        layoutRequested = false;
        printer = loop.addTurnObserver([&] {
            if (layoutRequested) {
                layoutRequested = false;
                printSettings(read);
            }
        });
    }

    const StageOutputs outputs{
        .render = options.render,
        .report = options.report,
        .pictureCompression =
            options.live ? uikit::PngCompression::fast : uikit::PngCompression::compact,
        .renderer = nullptr,
    };
    int status = injection.problems.empty() ? 0 : 1;
    if (options.live) {
        LiveSession session(stage, host, outputs);
        onLayoutRequest = [&] {
            layoutRequested = true;
            session.noteChange();
        };
        onBulletinShown = [&] {
            session.noteChange();
        };
        session.run(loop, stopped);
    } else {
        if (options.runForSeconds && !stopped) {
            loop.runFor(std::chrono::duration_cast<dispatch::RunLoop::Clock::duration>(
                std::chrono::duration<double>(*options.runForSeconds)));
        }
        stage.settle();
        for (const std::string& problem : outputs.writeAll(stage)) {
            complain(problem);
            status = 1;
        }
    }
    // No bulletin reaches the stage once it is gone.
    host.setBulletinSink(nullptr);
    host.stopBulletinServer();
    return status;
}

// The sheet's panels are this program run again, with what shapes the
// picture passed on.
int drawSheet(const SpringBoardOptions& options, const std::atomic<bool>& stopped) {
    SheetRequest request{
        .program = "/proc/self/exe",
        .arguments = {"--device-root", options.deviceRoot.string(), "--device", options.device},
        .standardInputScene = std::nullopt,
        .sheet = *options.sheet,
        .scale = options.sheetScale,
    };
    if (options.scene) {
        request.arguments.insert(request.arguments.end(), {"--scene", options.scene->string()});
        if (*options.scene == "-") {
            lumin::Result<std::string> text = readStandardInput(lumin::limits::sceneFileBytes);
            if (!text) {
                complain("standard input: " + text.error().message);
                return 1;
            }
            request.standardInputScene = std::move(text).value();
        }
    }
    if (options.runForSeconds) {
        request.arguments.insert(request.arguments.end(),
                                 {"--run-for", std::to_string(*options.runForSeconds)});
    }
    return drawBeforeAfterSheet(request, stopped);
}

int runSpringBoard(const SpringBoardOptions& options) {
    auto& loop = dispatch::RunLoop::main();
    // The phone first: the lock screen's geometry and the sheet's panels'
    // scale follow it.
    const uikit::DeviceModel* device = uikit::deviceModelNamed(options.device);
    if (!device) {
        complain("unknown device " + options.device + ": choose one of " +
                 uikit::deviceModelNames());
        return 1;
    }
    UIScreen::mainScreen()->setDevice(*device);
    // Made before any thread starts, so that every thread leaves the stop
    // signals to it. A live session stops after its command under way and
    // writes its outputs; otherwise the loop's run ends.
    std::atomic<bool> stopped{false};
    StopSignals signals([&] {
        stopped = true;
        loop.stop();
        loop.post([] {}); // wakes the loop to look
    });
    return signals.endAsStopped(options.sheet ? drawSheet(options, stopped)
                                              : runStandIn(options, loop, stopped));
}

} // namespace

void configureSpringBoardCommand(CLI::App& command, SpringBoardOptions& options, int& exitCode) {
    options.deviceRoot = defaultDeviceRoot();
    command.add_option("--device-root", options.deviceRoot, deviceRootHelp);
    command.add_option("--device", options.device, deviceHelp());
    command.add_option(
        "--scene", options.scene,
        "A lock-screen scene (JSON) to show, - for standard input; image paths are relative to "
        "its folder (to the current folder for standard input)");
    command
        .add_option("--render", options.render,
                    "Draw the lock screen into this PNG file: the Today view and the lock "
                    "screen side by side, each the phone's width, at its scale, as tall as the "
                    "screen or the page")
        ->check(pictureFileValidator());
    command.add_option("--report", options.report,
                       "Write the colours the views hold as JSON to this file (- for standard "
                       "output)");
    command.add_flag("--print-settings", options.printSettings,
                     "Print each module's settings at start and after every change");
    command.add_option("--run-for", options.runForSeconds,
                       "Keep the main loop running for this many seconds");
    command.add_flag("--live", options.live,
                     "Keep running: take commands on standard input, each complete before the next "
                     "(track FILE|none, style light|dark, notify APP TITLE MESSAGE, bulletin "
                     "fake|diva TITLE MESSAGE, render, report, quit), and rewrite the outputs "
                     "after changes");
    command.add_flag("--safe-mode", options.safeMode,
                     "Start as SpringBoard's safe mode does: inject no library of the device root "
                     "(the lock screen as it is without them)");
    command
        .add_option("--style", options.style,
                    "The display's interface style, over the scene's: light or dark")
        ->check(CLI::IsMember({"light", "dark"}));
    CLI::Option* sheet =
        command
            .add_option("--sheet", options.sheet,
                        "Draw a before-and-after sheet into this PNG file: the lock screen without "
                        "and with the device root's libraries, light and dark, labelled; each "
                        "panel drawn by the stand-in run again, in safe mode for those without")
            ->check(pictureFileValidator());
    command
        .add_option("--sheet-scale", options.sheetScale,
                    "Pixels a point of the sheet (default: the screen's scale, each panel pixel "
                    "for pixel)")
        ->check(CLI::PositiveNumber)
        ->needs(sheet);
    for (const char* other :
         {"--render", "--report", "--live", "--print-settings", "--style", "--safe-mode"}) {
        sheet->excludes(other);
    }
    command.callback([&] {
        if (options.live && options.scene == "-") {
            exitCode = usageFailure("springboard",
                                    "--scene - and --live both read standard input: give the "
                                    "scene as a file",
                                    usageOf(command));
            return;
        }
        exitCode = runSpringBoard(options);
    });
}

} // namespace lumin::apps
