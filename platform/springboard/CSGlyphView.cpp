#include "platform/springboard/CSGlyphView.h"

#include "platform/objc/Message.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/RoundedPaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

LUMIN_IMPLEMENT_CLASS(CSGlyphView)

CSGlyphView::~CSGlyphView() = default;

Ref<CSGlyphView> CSGlyphView::make(Glyph glyph) {
    auto view = objc::make<CSGlyphView>();
    view->glyph_ = glyph;
    view->color_ = UIColor::whiteColor();
    view->setUserInteractionEnabled(false);
    view->setFrame(CGRect{CGPointZero, naturalSize(glyph)});
    return view;
}

CGSize CSGlyphView::naturalSize(Glyph glyph) {
    switch (glyph) {
    case Glyph::signal:
        return {17, 11};
    case Glyph::wifi:
        return {15, 11};
    case Glyph::battery:
        return {25, 12};
    case Glyph::padlock:
        return {15, 21};
    case Glyph::torch:
        return {12, 24};
    case Glyph::camera:
        return {24, 19};
    case Glyph::backward:
    case Glyph::forward:
        return {30, 17};
    case Glyph::play:
        return {22, 26};
    case Glyph::pause:
        return {20, 26};
    case Glyph::speakerLow:
        return {9, 12};
    case Glyph::speakerHigh:
        return {18, 14};
    }
    return CGSizeZero;
}

namespace {

using lumin::uikit::PaintCanvas;
constexpr double pi = std::numbers::pi;

// A glyph's part, in the glyph's own points.
void roundedRect(cairo_t* cairo, double x, double y, double width, double height, double radius) {
    lumin::uikit::addRoundedRect(cairo, CGRectMake(x, y, width, height), radius);
}

// Four bars rising to the right, all lit.
void drawSignal(cairo_t* cairo) {
    for (int bar = 0; bar < 4; ++bar) {
        const double height = 4 + bar * 2.4;
        roundedRect(cairo, bar * 4.6, 11 - height, 3.2, height, 1);
    }
    cairo_fill(cairo);
}

// Three bands of a fan opening upwards from a point at the bottom centre.
void drawWifi(cairo_t* cairo) {
    const double cx = 7.5;
    const double cy = 10.6;
    const double start = -pi / 2 - pi / 4;
    const double end = -pi / 2 + pi / 4;
    cairo_move_to(cairo, cx, cy);
    cairo_arc(cairo, cx, cy, 3.6, start, end);
    cairo_close_path(cairo);
    for (const auto& [inner, outer] : {std::pair{5.2, 7.4}, std::pair{9.0, 11.0}}) {
        cairo_new_sub_path(cairo);
        cairo_arc(cairo, cx, cy, outer, start, end);
        cairo_arc_negative(cairo, cx, cy, inner, end, start);
        cairo_close_path(cairo);
    }
    cairo_fill(cairo);
}

// A full battery: a faint outline, the charge filling it, the terminal cap.
void drawBattery(cairo_t* cairo, const lumin::uikit::ColorComponents::Rgba& colour, double alpha) {
    lumin::uikit::setSource(cairo, colour, alpha * 0.4);
    cairo_set_line_width(cairo, 1);
    roundedRect(cairo, 0.5, 0.5, 21.5, 11, 3.2);
    cairo_stroke(cairo);
    roundedRect(cairo, 23, 4, 1.6, 4, 0.8);
    cairo_fill(cairo);
    lumin::uikit::setSource(cairo, colour, alpha);
    roundedRect(cairo, 2, 2, 18.5, 8, 1.8);
    cairo_fill(cairo);
}

// A closed padlock: the shackle's arch over a rounded body.
void drawPadlock(cairo_t* cairo) {
    cairo_set_line_width(cairo, 2.2);
    cairo_move_to(cairo, 2.9, 10);
    cairo_line_to(cairo, 2.9, 6.5);
    cairo_arc(cairo, 7.5, 6.5, 4.6, pi, 2 * pi);
    cairo_line_to(cairo, 12.1, 10);
    cairo_stroke(cairo);
    roundedRect(cairo, 0, 9, 15, 12, 2.5);
    cairo_fill(cairo);
}

// A torch seen side on: the head widening to the top, the handle with its
// switch cut out.
void drawTorch(cairo_t* cairo) {
    roundedRect(cairo, 0, 0, 12, 3, 1);
    cairo_fill(cairo);
    cairo_move_to(cairo, 0, 4);
    cairo_line_to(cairo, 12, 4);
    cairo_line_to(cairo, 9.5, 9);
    cairo_line_to(cairo, 2.5, 9);
    cairo_close_path(cairo);
    cairo_fill(cairo);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cairo, 2.5, 10, 7, 14, 1.5);
    roundedRect(cairo, 5, 13, 2, 4, 1);
    cairo_fill(cairo);
}

// A camera: the body with a bump on top, a ring cut out of it round the
// lens.
void drawCamera(cairo_t* cairo) {
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cairo, 7, 3);
    cairo_line_to(cairo, 9, 0.5);
    cairo_line_to(cairo, 15, 0.5);
    cairo_line_to(cairo, 17, 3);
    cairo_close_path(cairo);
    roundedRect(cairo, 0, 3, 24, 16, 3);
    // Inside the body: a hole.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, 12, 11, 5.6, 0, 2 * pi);
    cairo_fill(cairo);
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, 12, 11, 3.9, 0, 2 * pi);
    cairo_fill(cairo);
}

// Two triangles pointing right, touching tip to base; mirrored for backward.
void drawSkip(cairo_t* cairo, bool backward) {
    if (backward) {
        cairo_translate(cairo, 30, 0);
        cairo_scale(cairo, -1, 1);
    }
    for (const double x : {0.0, 15.0}) {
        cairo_move_to(cairo, x, 0.5);
        cairo_line_to(cairo, x + 15, 8.5);
        cairo_line_to(cairo, x, 16.5);
        cairo_close_path(cairo);
    }
    cairo_fill(cairo);
}

// A triangle pointing right, its corners slightly rounded by a stroke.
void drawPlay(cairo_t* cairo) {
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cairo, 2);
    cairo_move_to(cairo, 1, 1);
    cairo_line_to(cairo, 21, 13);
    cairo_line_to(cairo, 1, 25);
    cairo_close_path(cairo);
    cairo_fill_preserve(cairo);
    cairo_stroke(cairo);
}

// Two upright bars.
void drawPause(cairo_t* cairo) {
    roundedRect(cairo, 1, 0, 6, 26, 1.5);
    roundedRect(cairo, 13, 0, 6, 26, 1.5);
    cairo_fill(cairo);
}

// A speaker: the box and its cone opening to the right; the loud one has
// sound waves in front of it.
void drawSpeaker(cairo_t* cairo, bool loud) {
    const double top = loud ? 1 : 0;
    cairo_move_to(cairo, 0, top + 3.5);
    cairo_line_to(cairo, 3, top + 3.5);
    cairo_line_to(cairo, 8, top);
    cairo_line_to(cairo, 8, top + 12);
    cairo_line_to(cairo, 3, top + 8.5);
    cairo_line_to(cairo, 0, top + 8.5);
    cairo_close_path(cairo);
    cairo_fill(cairo);
    if (!loud) {
        return;
    }
    cairo_set_line_width(cairo, 1.5);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    for (const double radius : {3.5, 6.5, 9.5}) {
        cairo_new_sub_path(cairo);
        cairo_arc(cairo, 8, 7, radius, -pi / 4, pi / 4);
        cairo_stroke(cairo);
    }
}

void paintGlyph(const UIView& view, const PaintCanvas& canvas) {
    const auto& glyph = static_cast<const CSGlyphView&>(view);
    const auto colour = lumin::uikit::rgbaOf(glyph.color());
    const CGSize natural = CSGlyphView::naturalSize(glyph.glyph());
    if (!colour || natural.width <= 0 || natural.height <= 0) {
        return;
    }
    cairo_t* cairo = canvas.cairo;
    cairo_save(cairo);
    // Scaled to fit the bounds, centred, keeping its proportions.
    const double factor =
        std::min(canvas.size.width / natural.width, canvas.size.height / natural.height);
    cairo_translate(cairo, (canvas.size.width - natural.width * factor) / 2,
                    (canvas.size.height - natural.height * factor) / 2);
    cairo_scale(cairo, factor, factor);
    lumin::uikit::setSource(cairo, *colour, canvas.alpha);
    switch (glyph.glyph()) {
    case CSGlyphView::Glyph::signal:
        drawSignal(cairo);
        break;
    case CSGlyphView::Glyph::wifi:
        drawWifi(cairo);
        break;
    case CSGlyphView::Glyph::battery:
        drawBattery(cairo, *colour, canvas.alpha);
        break;
    case CSGlyphView::Glyph::padlock:
        drawPadlock(cairo);
        break;
    case CSGlyphView::Glyph::torch:
        drawTorch(cairo);
        break;
    case CSGlyphView::Glyph::camera:
        drawCamera(cairo);
        break;
    case CSGlyphView::Glyph::backward:
    case CSGlyphView::Glyph::forward:
        drawSkip(cairo, glyph.glyph() == CSGlyphView::Glyph::backward);
        break;
    case CSGlyphView::Glyph::play:
        drawPlay(cairo);
        break;
    case CSGlyphView::Glyph::pause:
        drawPause(cairo);
        break;
    case CSGlyphView::Glyph::speakerLow:
    case CSGlyphView::Glyph::speakerHigh:
        drawSpeaker(cairo, glyph.glyph() == CSGlyphView::Glyph::speakerHigh);
        break;
    }
    cairo_restore(cairo);
}

} // namespace

LUMIN_REGISTER_PAINTER(CSGlyphView, &paintGlyph)
