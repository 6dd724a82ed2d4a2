#include "platform/uikit/render/TextLayout.h"

#include "platform/foundation/NSString.h"
#include "platform/foundation/ResourceLimits.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace lumin::uikit {

namespace {

// The system font's family: Inter, the face closest to the phone's, then
// whatever fontconfig offers for sans-serif where Inter is missing. Glyphs
// neither has (emoji, CJK) come from the fonts fontconfig finds for them.
constexpr const char* systemFontFamily = "Inter,sans-serif";

struct FontOptionsRelease {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct FontDescriptionRelease {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
struct IterRelease {
    void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
};
struct ContextRelease {
    void operator()(PangoContext* context) const { g_object_unref(context); }
};

// Unhinted metrics and glyph positions left unrounded make a layout scale
// linearly, so text measured in points is laid out alike when drawn at three
// pixels a point (rounding to whole pixels would move every glyph by up to a
// pixel of the scale at hand); greyscale antialiasing keeps images alike on
// every display.
void useRepeatableFontOptions(PangoContext* context) {
    pango_context_set_round_glyph_positions(context, FALSE);
    const std::unique_ptr<cairo_font_options_t, FontOptionsRelease> options(
        cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options.get());
}

int pangoUnits(CGFloat points) {
    const double units = points * PANGO_SCALE;
    return units >= INT_MAX ? INT_MAX : static_cast<int>(units);
}

PangoAlignment pangoAlignment(NSTextAlignment alignment) {
    switch (alignment) {
    case NSTextAlignmentCenter:
        return PANGO_ALIGN_CENTER;
    case NSTextAlignmentRight:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

// The text as far as it is laid out: its first labelLayoutCharacters
// characters, cut between two UTF-8 sequences.
std::string textToLayOut(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool startsCharacter = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == lumin::limits::labelLayoutCharacters) {
            return std::string(text.substr(0, at));
        }
    }
    return std::string(text);
}

} // namespace

TextStyle textStyleOf(const UILabel& label) {
    const Ref<UIFont> font = label.font();
    const Ref<NSString> text = label.text();
    return TextStyle{
        .text = text ? textToLayOut(text->utf8()) : std::string(),
        .pointSize = font->pointSize(),
        .weightClass = font->weightClass(),
        .alignment = label.textAlignment(),
        .maximumLines = label.numberOfLines() > 0 ? label.numberOfLines() : 0,
    };
}

TextLayout::TextLayout(PangoLayout* layout, const TextStyle& style, CGFloat width)
    : layout_(layout) {
    assert(layout_ && "pango makes a layout or aborts");
    const std::unique_ptr<PangoFontDescription, FontDescriptionRelease> font(
        pango_font_description_new());
    pango_font_description_set_family(font.get(), systemFontFamily);
    pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(style.weightClass));
    // Absolute: one unit of size is one point of the view tree, whatever the
    // resolution pango assumes.
    pango_font_description_set_absolute_size(font.get(), style.pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font.get());
    pango_layout_set_text(layout, style.text.data(), static_cast<int>(style.text.size()));
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (width > 0) {
        pango_layout_set_width(layout, pangoUnits(width));
    }
    if (style.maximumLines > 0) {
        keepLines(style.maximumLines);
    }
}

// Pango limits lines per paragraph, not per layout, and cuts a paragraph
// without an ellipsis when the limit falls on a line break; a label counts
// every line and marks any cut. So the lines kept become paragraphs of their
// own, and the last one carries the ellipsis: the rest of the text run
// together, or the line itself followed by "…" when that rest would fit.
void TextLayout::keepLines(long maximum) {
    PangoLayout* layout = layout_.get();
    if (pango_layout_get_line_count(layout) <= maximum) {
        return;
    }
    cut_ = true;
    const std::string text = pango_layout_get_text(layout);
    auto lineText = [&](int index) {
        const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, index);
        std::string piece = text.substr(static_cast<std::size_t>(line->start_index),
                                        static_cast<std::size_t>(line->length));
        while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) {
            piece.pop_back();
        }
        return piece;
    };
    std::string kept;
    for (int index = 0; index + 1 < maximum; ++index) {
        kept += lineText(index);
        kept += '\n';
    }
    const int lastIndex = static_cast<int>(maximum - 1);
    std::string rest = text.substr(
        static_cast<std::size_t>(pango_layout_get_line_readonly(layout, lastIndex)->start_index));
    std::replace_if(
        rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::string last = lineText(lastIndex);
    while (!last.empty() && last.back() == ' ') {
        last.pop_back();
    }

    // One line per paragraph from here on, cut with an ellipsis when too long.
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, -1);
    const std::string runTogether = kept + rest;
    pango_layout_set_text(layout, runTogether.data(), static_cast<int>(runTogether.size()));
    if (!pango_layout_is_ellipsized(layout)) {
        const std::string marked = kept + last + "\u2026";
        pango_layout_set_text(layout, marked.data(), static_cast<int>(marked.size()));
    }
}

std::string TextLayout::text() const {
    return pango_layout_get_text(layout_.get());
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(layout_.get());
}

bool TextLayout::isCut() const {
    return cut_;
}

TextLayout TextLayout::forMeasuring(const TextStyle& style, CGFloat width) {
    const std::unique_ptr<PangoContext, ContextRelease> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    useRepeatableFontOptions(context.get());
    return TextLayout(pango_layout_new(context.get()), style, width);
}

TextLayout TextLayout::forDrawing(cairo_t* cairo, const TextStyle& style, CGFloat width) {
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    useRepeatableFontOptions(pango_layout_get_context(layout));
    pango_layout_context_changed(layout);
    return TextLayout(layout, style, width);
}

CGSize TextLayout::size() const {
    PangoRectangle logical{};
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    return CGSize{static_cast<CGFloat>(logical.width) / PANGO_SCALE,
                  static_cast<CGFloat>(logical.height) / PANGO_SCALE};
}

void TextLayout::limitHeight(CGFloat height) {
    // The lines whose bottoms fit, counted as a label counts them.
    long fitting = 0;
    {
        const std::unique_ptr<PangoLayoutIter, IterRelease> lines(
            pango_layout_get_iter(layout_.get()));
        do {
            PangoRectangle logical{};
            pango_layout_iter_get_line_extents(lines.get(), nullptr, &logical);
            if (logical.y + logical.height > pangoUnits(height)) {
                break;
            }
            ++fitting;
        } while (pango_layout_iter_next_line(lines.get()));
    }
    keepLines(std::max(fitting, 1L));
}

int TextLayout::unknownGlyphCount() const {
    return pango_layout_get_unknown_glyphs_count(layout_.get());
}

std::vector<std::string> TextLayout::fontFamilies() const {
    std::vector<std::string> families;
    const std::unique_ptr<PangoLayoutIter, IterRelease> iter(pango_layout_get_iter(layout_.get()));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (!run) {
            continue;
        }
        const std::unique_ptr<PangoFontDescription, FontDescriptionRelease> description(
            pango_font_describe(run->item->analysis.font));
        const char* family = pango_font_description_get_family(description.get());
        families.emplace_back(family ? family : "");
    } while (pango_layout_iter_next_run(iter.get()));
    return families;
}

void TextLayout::draw(cairo_t* cairo, CGPoint origin) const {
    cairo_move_to(cairo, origin.x, origin.y);
    pango_cairo_show_layout(cairo, layout_.get());
}

} // namespace lumin::uikit
