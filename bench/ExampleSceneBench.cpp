// The example scene as the SpringBoard stand-in shows it, with Lumin injected
// from a device root of its own: building the lock screen from the scene
// file (reading it and its images, making the views, every layout pass and
// the tints), drawing the page into pixels, and drawing it into a PNG file
// as `--render` does, small or (as live mode does) quickly. One renderer
// draws every iteration, as in live mode, so the wallpaper is scaled once.

#include "apps/springboard/LockScreenStage.h"
#include "apps/springboard/Scene.h"
#include "apps/springboard/SceneImages.h"
#include "apps/springboard/SpringBoardHost.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lumin::apps::LockScreenStage;
using lumin::apps::Scene;
using lumin::apps::SceneImages;
using lumin::apps::SpringBoardHost;

// A device root with Lumin installed, removed at exit; one host for the
// process, as SpringBoard has.
class Device {
public:
    Device() {
        std::string pattern = (fs::temp_directory_path() / "lumin-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        root_ = pattern;
        const fs::path libraries = root_ / "Library/MobileSubstrate/DynamicLibraries";
        fs::create_directories(libraries);
        fs::create_directories(root_ / "var/mobile/Library/Preferences");
        fs::copy_file(LUMIN_DYLIB, libraries / "Lumin.dylib");
        fs::copy_file(LUMIN_FILTER, libraries / "Lumin.plist");
        host_.emplace(root_);
        for (const std::string& problem : host_->injectLibraries().problems) {
            problems_ += problem + "\n";
        }
        host_->startBulletinServer();
    }
    ~Device() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Why Lumin is not in, or nothing.
    const std::string& problems() const { return problems_; }

private:
    fs::path root_;
    std::optional<SpringBoardHost> host_;
    std::string problems_;
};

// Lumin in, or the benchmark skipped with the reason.
bool ensureDevice(benchmark::State& state) {
    static Device device;
    if (!device.problems().empty()) {
        state.SkipWithError(device.problems().c_str());
        return false;
    }
    return true;
}

std::unique_ptr<LockScreenStage> buildExampleScene(benchmark::State& state) {
    const lumin::apps::SceneRead read = lumin::apps::readSceneFile(LUMIN_EXAMPLE_SCENE);
    if (!read.scene) {
        state.SkipWithError(read.problem.c_str());
        return nullptr;
    }
    lumin::Result<SceneImages> images = SceneImages::load(*read.scene);
    if (!images) {
        state.SkipWithError(images.error().message.c_str());
        return nullptr;
    }
    auto stage = std::make_unique<LockScreenStage>(*read.scene, images.value());
    stage->settle();
    return stage;
}

void BuildExampleScene(benchmark::State& state) {
    if (!ensureDevice(state)) {
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<LockScreenStage> stage = buildExampleScene(state);
        benchmark::DoNotOptimize(stage.get());
    }
}
BENCHMARK(BuildExampleScene)->Unit(benchmark::kMillisecond);

void RenderExampleScene(benchmark::State& state) {
    if (!ensureDevice(state)) {
        return;
    }
    const std::unique_ptr<LockScreenStage> stage = buildExampleScene(state);
    const lumin::uikit::ViewRenderer renderer;
    for (auto _ : state) {
        if (!stage) {
            break;
        }
        auto pixels = renderer.render(stage->lockScreen().pagesView());
        if (!pixels) {
            state.SkipWithError(pixels.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(pixels.value().bytes().data());
    }
}
BENCHMARK(RenderExampleScene)->Unit(benchmark::kMillisecond);

// Argument 0: written small, as a one-shot render; 1: written quickly, as in
// live mode.
void WriteExampleScenePng(benchmark::State& state) {
    if (!ensureDevice(state)) {
        return;
    }
    const auto compression = state.range(0) == 0 ? lumin::uikit::PngCompression::compact
                                                 : lumin::uikit::PngCompression::fast;
    const std::unique_ptr<LockScreenStage> stage = buildExampleScene(state);
    const lumin::uikit::ViewRenderer renderer;
    const fs::path file =
        fs::temp_directory_path() / ("lumin-example-bench-" + std::to_string(::getpid()) + ".png");
    for (auto _ : state) {
        if (!stage) {
            break;
        }
        auto written = renderer.writePng(stage->lockScreen().pagesView(), file, compression);
        if (!written) {
            state.SkipWithError(written.error().message.c_str());
            break;
        }
    }
    std::error_code ignored;
    fs::remove(file, ignored);
}
BENCHMARK(WriteExampleScenePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
