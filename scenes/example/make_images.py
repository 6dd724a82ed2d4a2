#!/usr/bin/env python3
"""Draws the example scene's images: app icons, widget icons, the track's
artwork and the wallpaper. Simple shapes in flat colours, so that each app
has a colour of its own and the tints are easy to tell apart.

Standard library only (zlib and struct write the PNGs). The images are
committed; run this again after changing a drawing:

    python3 scenes/example/make_images.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel):
    """Writes an 8-bit RGBA PNG; pixel(x, y) answers (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        # Filter 1 (Sub): flat colours and gradients compress to almost nothing.
        rows.append(1)
        previous = (0, 0, 0, 0)
        for x in range(width):
            current = tuple(int(round(max(0, min(255, c)))) for c in pixel(x + 0.5, y + 0.5))
            rows.extend((c - p) & 0xFF for c, p in zip(current, previous))
            previous = current

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


# ---- Shapes as signed distances (negative inside), in pixels ---------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, a, b):
    return lambda x, y: (math.hypot((x - cx) / a, (y - cy) / b) - 1) * min(a, b)


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def distance(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(dx, 0), max(dy, 0))
        return outside + min(max(dx, dy), 0) - radius
    return distance


def segment(x0, y0, x1, y1, width):
    def distance(x, y):
        vx, vy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - x0 - t * vx, y - y0 - t * vy) - width / 2
    return distance


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def coverage(shape, x, y):
    """How much of the pixel the shape covers: a one-pixel soft edge."""
    return max(0.0, min(1.0, 0.5 - shape(x, y)))


def layers(background, *painted):
    """An opaque picture: the background colour (or a function of x, y), then
    each (shape, colour) pair painted over it in turn."""
    def pixel(x, y):
        colour = background(x, y) if callable(background) else background
        r, g, b = colour
        for shape, (sr, sg, sb) in painted:
            a = coverage(shape, x, y)
            r, g, b = r + (sr - r) * a, g + (sg - g) * a, b + (sb - b) * a
        return (r, g, b, 255)
    return pixel


WHITE = (255, 255, 255)
SIDE = 120  # icons are 120 pixels square at scale 1


def icon(name, background, *painted):
    write_png(os.path.join(HERE, "icons", name + ".png"), SIDE, SIDE, layers(background, *painted))


def main():
    # Messages: a green square with a white speech bubble.
    icon("messages", (52, 199, 89),
         (union(ellipse(60, 56, 38, 30), circle(36, 82, 8)), WHITE))
    # Mail: a blue square with a white envelope and its flap.
    icon("mail", (10, 132, 255),
         (box(22, 34, 98, 86, 6), WHITE),
         (union(segment(26, 40, 60, 64, 5), segment(60, 64, 94, 40, 5)), (10, 132, 255)))
    # Music: a pink-red square with a white note.
    icon("music", (255, 45, 85),
         (union(circle(48, 84, 13), box(56, 26, 64, 84), box(56, 26, 86, 36)), WHITE))
    # Reminders: an orange square with a white tick.
    icon("reminders", (255, 149, 0),
         (union(segment(32, 62, 52, 82, 12), segment(52, 82, 90, 38, 12)), WHITE))
    # Photos: a purple square with a white flower.
    icon("photos", (175, 82, 222),
         (union(*(circle(60 + 22 * math.cos(k * math.pi / 3), 60 + 22 * math.sin(k * math.pi / 3),
                         13) for k in range(6))), WHITE),
         (circle(60, 60, 9), (175, 82, 222)))
    # Settings: a grey square with a white gear.
    icon("settings", (142, 142, 147),
         (union(ring(60, 60, 24, 12),
                *(circle(60 + 34 * math.cos(k * math.pi / 4), 60 + 34 * math.sin(k * math.pi / 4),
                         7) for k in range(8))), WHITE))
    # Weather: a sky-blue square with a yellow sun behind a white cloud.
    icon("weather", (90, 200, 250),
         (circle(72, 46, 20), (255, 204, 0)),
         (union(circle(46, 72, 16), circle(64, 64, 20), circle(84, 74, 14), box(40, 72, 92, 88, 8)),
          WHITE))
    # Calendar: a red square with a white page.
    icon("calendar", (255, 59, 48),
         (box(26, 30, 94, 94, 8), WHITE),
         (union(*(box(36 + 18 * (k % 3), 46 + 16 * (k // 3), 48 + 18 * (k % 3), 56 + 16 * (k // 3), 2)
                  for k in range(9))), (255, 59, 48)))

    # The track's artwork: a record on a teal-to-indigo diagonal.
    def artwork_background(x, y):
        t = (x + y) / 600
        return (20 + 60 * t, 160 - 110 * t, 170 + 40 * t)
    write_png(os.path.join(HERE, "art", "cover.png"), 300, 300,
              layers(artwork_background,
                     (circle(150, 150, 110), (24, 24, 32)),
                     *((ring(150, 150, r, 2), (60, 60, 72)) for r in (60, 75, 90, 102)),
                     (circle(150, 150, 38), (255, 120, 60)),
                     (circle(150, 150, 5), (24, 24, 32))))

    # The wallpaper: dusk, deep blue at the top to a warm glow at the bottom.
    def dusk(x, y):
        t = y / 812
        stops = [(0.0, (16, 24, 64)), (0.55, (84, 52, 120)), (1.0, (232, 120, 88))]
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                f = (t - t0) / (t1 - t0)
                return tuple(a + (b - a) * f for a, b in zip(c0, c1))
        return stops[-1][1]
    write_png(os.path.join(HERE, "wallpaper.png"), 375, 812, layers(dusk))


if __name__ == "__main__":
    main()
