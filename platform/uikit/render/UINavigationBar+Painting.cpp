#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/TextLayout.h"

namespace {

using lumin::uikit::ColorComponents;
using lumin::uikit::PaintCanvas;
using lumin::uikit::TextLayout;
using lumin::uikit::TextStyle;

struct BarColours {
    ColorComponents::Rgba background;
    ColorComponents::Rgba hairline;
    ColorComponents::Rgba text;
};

BarColours barColours(const UIView& bar) {
    if (bar.traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark) {
        return {{0.071, 0.071, 0.071, 0.94}, {1, 1, 1, 0.15}, {1, 1, 1, 1}};
    }
    return {{0.976, 0.976, 0.976, 0.94}, {0, 0, 0, 0.3}, {0, 0, 0, 1}};
}

void drawText(const PaintCanvas& canvas, const TextStyle& style, CGFloat left, CGFloat width,
              CGFloat middle, const ColorComponents::Rgba& colour) {
    TextLayout layout = TextLayout::forDrawing(canvas.cairo, style, width);
    lumin::uikit::setSource(canvas.cairo, colour, canvas.alpha);
    layout.draw(canvas.cairo, CGPoint{left, middle - layout.size().height / 2});
}

// The back button's chevron: two strokes meeting at a point on the left.
void drawChevron(cairo_t* cairo, CGFloat left, CGFloat middle) {
    cairo_save(cairo);
    cairo_set_line_width(cairo, 3);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cairo, left + 10, middle - 10.5);
    cairo_line_to(cairo, left, middle);
    cairo_line_to(cairo, left + 10, middle + 10.5);
    cairo_stroke(cairo);
    cairo_restore(cairo);
}

// iOS 13's bar: a translucent strip under the status bar with a hairline at
// its foot, the top item's title centred in semibold, and the back button
// (chevron and the title of the page below) in the bar's tint colour.
void paintNavigationBar(const UIView& view, const PaintCanvas& canvas) {
    const auto* bar = dynamic_cast<const UINavigationBar*>(&view);
    if (!bar) {
        return;
    }
    const CGSize size = canvas.size;
    const BarColours colours = barColours(view);
    cairo_t* cairo = canvas.cairo;

    lumin::uikit::setSource(cairo, colours.background, canvas.alpha);
    cairo_rectangle(cairo, 0, 0, size.width, size.height);
    cairo_fill(cairo);
    lumin::uikit::setSource(cairo, colours.hairline, canvas.alpha);
    cairo_rectangle(cairo, 0, size.height - 0.33, size.width, 0.33);
    cairo_fill(cairo);

    // The status bar's clock, as every screenshot of the phone shows it.
    drawText(canvas, TextStyle{.text = "9:41", .pointSize = 15, .weightClass = 600}, 32, 0,
             UINavigationBar::statusBarHeight / 2 + 3, colours.text);

    const CGFloat middle = UINavigationBar::statusBarHeight + UINavigationBar::barHeight / 2;
    if (Ref<UINavigationItem> top = bar->topItem()) {
        if (Ref<NSString> title = top->title()) {
            drawText(canvas,
                     TextStyle{.text = title->utf8(),
                               .pointSize = 17,
                               .weightClass = 600,
                               .alignment = NSTextAlignmentCenter},
                     UINavigationBar::backButtonWidth,
                     size.width - 2 * UINavigationBar::backButtonWidth, middle, colours.text);
        }
    }
    if (Ref<NSString> back = bar->backButtonTitle()) {
        const auto tint = lumin::uikit::rgbaOf(bar->tintColor());
        if (!tint) {
            return;
        }
        lumin::uikit::setSource(cairo, *tint, canvas.alpha);
        drawChevron(cairo, 9, middle);
        drawText(canvas, TextStyle{.text = back->utf8(), .pointSize = 17}, 26,
                 UINavigationBar::backButtonWidth - 26, middle, *tint);
    }
}

} // namespace

LUMIN_REGISTER_PAINTER(UINavigationBar, &paintNavigationBar)
