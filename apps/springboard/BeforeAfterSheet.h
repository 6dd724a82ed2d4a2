#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/uikit/UITraitCollection.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumin::apps {

// One panel of the before-and-after sheet: the lock screen with or without
// the device root's libraries, in one style.
struct SheetPanel {
    bool withLibraries = false;
    UIUserInterfaceStyle style = UIUserInterfaceStyleLight;
    const char* label = "";
};

// The sheet's panels in reading order: the columns are without and with
// Lumin, the rows light and dark.
inline constexpr std::array<SheetPanel, 4> sheetPanels{{
    {false, UIUserInterfaceStyleLight, "Without Lumin \u2014 Light"},
    {true, UIUserInterfaceStyleLight, "With Lumin \u2014 Light"},
    {false, UIUserInterfaceStyleDark, "Without Lumin \u2014 Dark"},
    {true, UIUserInterfaceStyleDark, "With Lumin \u2014 Dark"},
}};

// Where the sheet puts things, in points of the sheet: a margin round the
// whole, each panel under its label, the panels of a row aligned at the top
// and `gap` apart, rows `gap` apart below the taller panel of the row above.
struct SheetLayout {
    static constexpr CGFloat margin = 24;
    static constexpr CGFloat gap = 24;
    static constexpr CGFloat labelHeight = 40;
    static constexpr CGFloat labelPointSize = 20;

    // The panels' sizes in points, in `sheetPanels`' order.
    explicit SheetLayout(const std::array<CGSize, 4>& panelSizes);

    CGSize sheetSize() const { return size_; }
    // The frames of the panels and of their labels, in `sheetPanels`' order.
    const std::array<CGRect, 4>& panelFrames() const { return panels_; }
    const std::array<CGRect, 4>& labelFrames() const { return labels_; }

private:
    CGSize size_{};
    std::array<CGRect, 4> panels_{};
    std::array<CGRect, 4> labels_{};
};

// What the sheet is made of: the stand-in's own program run once for each
// panel, with these arguments in common (the device root, the scene and
// whatever else shapes the picture), and where the sheet goes.
struct SheetRequest {
    std::filesystem::path program; // the stand-in's own executable
    std::vector<std::string> arguments;
    // The scene's text when the sheet's scene comes from standard input,
    // which only one reader can take: each panel reads it from a copy.
    std::optional<std::string> standardInputScene;
    std::filesystem::path sheet; // a .png file
    // Pixels a point of the sheet; none: the panels' own scale, so that
    // each panel is drawn pixel for pixel as the stand-in drew it.
    std::optional<CGFloat> scale;
};

// Draws the before-and-after sheet: runs the program for each panel as a
// child process, forced into the panel's style and, for the panels without
// Lumin, in safe mode (no library injected; one that is loaded cannot be
// unloaded, hence a process a panel). Each draws into a private temporary
// folder, removed whatever happens. The panels are then laid out on a
// neutral background under their labels and the sheet written at once, as
// `--render` writes. A panel that cannot be drawn fails the sheet: its
// messages are passed on, nothing is written, and the answer is 1. `stopped`
// ends the children early (a stop signal) and fails the sheet.
int drawBeforeAfterSheet(const SheetRequest& request, const std::atomic<bool>& stopped);

} // namespace lumin::apps
