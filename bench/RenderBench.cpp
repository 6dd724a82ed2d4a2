// Drawing a full lock screen at the phone's scale, as `--render` does: a
// wallpaper, the clock, a track playing with its artwork, five notifications
// with icons, titles, messages and actions (one row swiped open to show its
// buttons), two widgets. The tree is
// built and laid out once; each iteration draws it into pixels, and the file
// benchmark also encodes and writes the PNG.

#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/platform/graphics/TestImages.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using lumin::springboard::LockScreen;

// A picture of its own: a diagonal blend between two colours.
Ref<UIImage> blendImage(int side, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    auto bitmap = lumin::graphics::Bitmap::create(side, side);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* pixel = bitmap->row(y);
        for (int x = 0; x < side; ++x, pixel += 4) {
            const int shade = 255 * (x + y) / (2 * side);
            pixel[0] = static_cast<std::uint8_t>((red + shade) / 2);
            pixel[1] = static_cast<std::uint8_t>((green + shade) / 2);
            pixel[2] = blue;
            pixel[3] = 255;
        }
    }
    return UIImage::fromBitmap(std::move(*bitmap));
}

LockScreen exampleLockScreen() {
    LockScreen screen;
    screen.setWallpaper(blendImage(1170, 40, 60, 160));
    lumin::mediaremote::NowPlaying::setTrack(lumin::mediaremote::Track{
        "Blue in Green", "Miles Davis",
        lumin::graphics::testing::uniformRgbPng(300, 300, {200, 30, 60})});
    screen.showMediaItem();
    const struct {
        const char* app;
        std::uint8_t red, green, blue;
        const char* title;
        const char* message;
    } notifications[] = {
        {"com.apple.MobileSMS", 52, 199, 89, "Anna", "Lunch?"},
        {"com.apple.mobilemail", 0, 122, 255, "Ben", "The report is attached"},
        {"com.apple.mobilecal", 255, 59, 48, "Stand-up", "In 10 minutes"},
        {"com.apple.reminders", 255, 149, 0, "Buy milk", "Today"},
        {"com.apple.Music", 255, 45, 85, "New album", "From an artist you follow"},
    };
    for (const auto& n : notifications) {
        const auto cell = screen.addNotification({.appIdentifier = n.app,
                                                  .icon = blendImage(180, n.red, n.green, n.blue),
                                                  .title = n.title,
                                                  .message = n.message,
                                                  .actionTitles = {"Reply", "Mark as Read"}});
        const auto platter = screen.notificationPlatters().front();
        platter->backgroundMaterialView()->setBackgroundColor(
            UIColor::colorWithRed(n.red / 255.0, n.green / 255.0, n.blue / 255.0, 0.6));
    }
    screen.notificationCells().front()->setActionsRevealed(true);
    screen.addWidget({.name = "Weather", .icon = blendImage(180, 90, 200, 250)});
    screen.addWidget({.name = "Calendar", .icon = blendImage(180, 250, 80, 80)});
    lumin::dispatch::RunLoop::main().runUntilIdle();
    return screen;
}

void RenderLockScreen(benchmark::State& state) {
    const LockScreen screen = exampleLockScreen();
    const lumin::uikit::ViewRenderer renderer(3);
    for (auto _ : state) {
        auto pixels = renderer.render(screen.pagesView());
        if (!pixels) {
            state.SkipWithError(pixels.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(pixels.value().bytes().data());
    }
}
BENCHMARK(RenderLockScreen)->Unit(benchmark::kMillisecond);

void WriteLockScreenPng(benchmark::State& state) {
    const LockScreen screen = exampleLockScreen();
    const lumin::uikit::ViewRenderer renderer(3);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("lumin-render-bench-" + std::to_string(::getpid()) + ".png");
    for (auto _ : state) {
        auto written = renderer.writePng(screen.pagesView(), file);
        if (!written) {
            state.SkipWithError(written.error().message.c_str());
            break;
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(WriteLockScreenPng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
