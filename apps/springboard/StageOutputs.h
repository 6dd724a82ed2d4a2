#pragma once

#include "apps/springboard/LockScreenStage.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumin::apps {

// The files the stand-in writes about its lock screen, as named on its
// command line: the picture of the pages (`--render`, a PNG of the Today
// view and the lock screen side by side, each the main screen's width, at
// its scale) and the report of the views' colours
// (`--report`, "-" for standard output). Each file is replaced whole, so
// that a program watching it never reads half of one.
struct StageOutputs {
    std::optional<std::filesystem::path> render;
    std::optional<std::filesystem::path> report;
    // Live mode replaces the picture at every change: written quickly rather
    // than small.
    uikit::PngCompression pictureCompression = uikit::PngCompression::compact;
    // One renderer for every picture, made at the first, so that what it
    // keeps from one (the scaled wallpaper) serves the next. Main thread only.
    mutable std::shared_ptr<uikit::ViewRenderer> renderer;

    // Writes every output that was asked for; answers the problems, each
    // naming the file.
    std::vector<std::string> writeAll(const LockScreenStage& stage) const;
    // Draws the page into the `--render` file; answers the problem, or an
    // empty string. Drawn from the view tree, so the picture shows the
    // colours the views hold.
    std::string writeRender(const LockScreenStage& stage) const;
    // Writes the report to its file, or to standard output when none was
    // asked for; answers the problem, or an empty string.
    std::string writeReport(const LockScreenStage& stage) const;
};

} // namespace lumin::apps
