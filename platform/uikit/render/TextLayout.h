#pragma once

// Internal to the renderer's library, which links pango and cairo.

#include "platform/graphics/CGGeometry.h"
#include "platform/uikit/NSTextAlignment.h"

#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

class UILabel;

namespace lumin::uikit {

// What a label's text is laid out with.
struct TextStyle {
    std::string text;
    CGFloat pointSize = 17;
    int weightClass = 400;
    NSTextAlignment alignment = NSTextAlignmentLeft;
    long maximumLines = 1; // 0 for as many as the text needs
};

// The label's text (as far as it is laid out: its first
// lumin::limits::labelLayoutCharacters characters), font, alignment and line
// count.
TextStyle textStyleOf(const UILabel& label);

// A paragraph laid out by pango, in points. Measuring and drawing lay out
// alike (the same font options, metrics unhinted), so text drawn at any
// scale takes the size it was measured at.
class TextLayout {
public:
    // For measuring, in the calling thread's font map. A width that is not
    // positive leaves the lines as long as they are.
    static TextLayout forMeasuring(const TextStyle& style, CGFloat width);
    // For drawing into the context at its current transform.
    static TextLayout forDrawing(cairo_t* cairo, const TextStyle& style, CGFloat width);

    // The size of the laid-out text.
    CGSize size() const;
    // The text as laid out: cut to the style's lines, the lines kept apart
    // by line breaks, and the last one ending in "…" unless the text engine
    // ellipsizes it as it draws. The lines it takes, and whether it is cut
    // short (with an ellipsis either way).
    std::string text() const;
    int lineCount() const;
    bool isCut() const;
    // Keeps only the lines that fit in the height (at least one), the last
    // one cut short with an ellipsis.
    void limitHeight(CGFloat height);
    // How many characters no font at hand could draw (each shown as a box
    // with its code in hex).
    int unknownGlyphCount() const;
    // The family of the font of each run of glyphs, in order: the system
    // font's, or the one fontconfig fell back to for characters it lacks.
    std::vector<std::string> fontFamilies() const;
    // Draws with the context's current source, the layout's top-left corner
    // at the point.
    void draw(cairo_t* cairo, CGPoint origin) const;

private:
    struct Release {
        void operator()(PangoLayout* layout) const { g_object_unref(layout); }
    };

    explicit TextLayout(PangoLayout* layout, const TextStyle& style, CGFloat width);
    // Cuts the text to that many lines, the last one ending in an ellipsis.
    void keepLines(long maximum);

    std::unique_ptr<PangoLayout, Release> layout_;
    bool cut_ = false;
};

} // namespace lumin::uikit
