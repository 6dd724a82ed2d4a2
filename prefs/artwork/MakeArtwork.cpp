// Draws the settings bundle's pictures: the two style previews, the banner
// of the root page and the developer's avatar, each at 2x and 3x, into the
// folder given. Run by scripts/make-prefs-artwork.sh; the results are
// committed, so the bundle needs nothing but its files.

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

struct Colour {
    double red, green, blue;
};

// Lumin's accent, and the icon colours of the preview's three apps.
constexpr Colour accent{0.91, 0.31, 0.40};
constexpr Colour messagesGreen{0.20, 0.78, 0.35};
constexpr Colour musicRed{0.98, 0.24, 0.33};
constexpr Colour mailBlue{0.10, 0.52, 0.98};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setColour(cairo_t* cr, Colour c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

// Draws in points at the scale, and writes NAME@Sx.png.
bool write(const std::string& folder, const std::string& name, double width, double height,
           int scale, const std::function<void(cairo_t*)>& draw) {
    const int pixelsWide = static_cast<int>(std::lround(width * scale));
    const int pixelsHigh = static_cast<int>(std::lround(height * scale));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh),
                    &cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), &cairo_destroy);
    cairo_scale(cr.get(), scale, scale);
    draw(cr.get());
    cairo_surface_flush(surface.get());
    const std::string path = folder + "/" + name + "@" + std::to_string(scale) + "x.png";
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "make-artwork: could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A lock screen in miniature, 72 by 156 points: wallpaper, status icons
// (the tile puts the time at the top left), a media platter and three
// notifications, grey or tinted with their apps' colours.
void drawPreview(cairo_t* cr, bool coloured) {
    constexpr double width = 72, height = 156;
    cairo_pattern_t* wallpaper = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(wallpaper, 0, 0.14, 0.16, 0.36);
    cairo_pattern_add_color_stop_rgb(wallpaper, 0.55, 0.36, 0.22, 0.52);
    cairo_pattern_add_color_stop_rgb(wallpaper, 1, 0.86, 0.46, 0.42);
    cairo_set_source(cr, wallpaper);
    cairo_paint(cr);
    cairo_pattern_destroy(wallpaper);

    // Signal bars and battery, top right.
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int bar = 0; bar < 4; ++bar) {
        const double barHeight = 1.2 + bar * 0.8;
        cairo_rectangle(cr, 48 + bar * 1.8, 14.5 - barHeight, 1.2, barHeight);
    }
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.6);
    roundedRect(cr, 57.5, 10.6, 8, 4, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 58.5, 11.6, 5.5, 2);
    cairo_fill(cr);

    // The large clock and the date, as bars.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    roundedRect(cr, 20, 30, 32, 11, 3);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    roundedRect(cr, 25, 44, 22, 3, 1.5);
    cairo_fill(cr);

    const Colour apps[] = {mailBlue, messagesGreen, musicRed};
    for (int index = 0; index < 3; ++index) {
        const double y = 60 + index * 21;
        if (coloured) {
            setColour(cr, apps[index], 0.62);
        } else {
            cairo_set_source_rgba(cr, 0.93, 0.93, 0.95, 0.62);
        }
        roundedRect(cr, 5, y, 62, 18, 4);
        cairo_fill(cr);
        setColour(cr, apps[index]);
        roundedRect(cr, 8, y + 3, 5, 5, 1.2);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, coloured ? 1 : 0.2, coloured ? 1 : 0.2, coloured ? 1 : 0.22, 0.8);
        roundedRect(cr, 8, y + 10, 40, 2, 1);
        roundedRect(cr, 8, y + 13.5, 28, 2, 1);
        cairo_fill(cr);
    }

    // The media platter, tinted from its artwork's colour when coloured.
    const Colour artwork{0.95, 0.62, 0.22};
    if (coloured) {
        setColour(cr, artwork, 0.7);
    } else {
        cairo_set_source_rgba(cr, 0.93, 0.93, 0.95, 0.62);
    }
    roundedRect(cr, 5, 124, 62, 22, 4);
    cairo_fill(cr);
    setColour(cr, artwork);
    roundedRect(cr, 8, 127, 16, 16, 2);
    cairo_fill(cr);
}

void drawBanner(cairo_t* cr) {
    // A sun of the accent colour with the name beside it; transparent
    // elsewhere, so it sits on a light page and a dark one alike.
    const double centreX = 40, centreY = 51.2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(centreX, centreY, 3, centreX, centreY, 24);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.62, 0.45, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, accent.red, accent.green, accent.blue, 1);
    cairo_set_source(cr, glow);
    cairo_arc(cr, centreX, centreY, 20, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    setColour(cr, accent);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int ray = 0; ray < 12; ++ray) {
        const double angle = ray * M_PI / 6;
        cairo_move_to(cr, centreX + 25 * std::cos(angle), centreY + 25 * std::sin(angle));
        cairo_line_to(cr, centreX + 32 * std::cos(angle), centreY + 32 * std::sin(angle));
    }
    cairo_stroke(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // As large as fits between the sun and the right edge.
    constexpr double textLeft = 80, textRight = 200;
    cairo_set_font_size(cr, 34);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "Lumin", &extents);
    cairo_set_font_size(cr, std::min(34.0, 34 * (textRight - textLeft) / extents.x_advance));
    cairo_text_extents(cr, "Lumin", &extents);
    cairo_move_to(cr, textLeft, centreY - extents.y_bearing - extents.height / 2);
    cairo_show_text(cr, "Lumin");
}

void drawAvatar(cairo_t* cr) {
    constexpr double size = 80;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, size, size);
    cairo_pattern_add_color_stop_rgb(fill, 0, 1.0, 0.62, 0.45);
    cairo_pattern_add_color_stop_rgb(fill, 1, accent.red * 0.8, accent.green * 0.8,
                                     accent.blue * 0.9);
    cairo_set_source(cr, fill);
    cairo_paint(cr);
    cairo_pattern_destroy(fill);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 44);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "N", &extents);
    cairo_move_to(cr, (size - extents.width) / 2 - extents.x_bearing,
                  (size - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, "N");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-artwork FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    for (int scale : {2, 3}) {
        written &= write(folder, "StyleDefault", 72, 156, scale,
                         [](cairo_t* cr) { drawPreview(cr, false); });
        written &= write(folder, "StyleColored", 72, 156, scale,
                         [](cairo_t* cr) { drawPreview(cr, true); });
        written &= write(folder, "LuminBanner", 204.8, 102.4, scale, drawBanner);
        written &= write(folder, "LuminAvatar", 80, 80, scale, drawAvatar);
    }
    return written ? 0 : 1;
}
