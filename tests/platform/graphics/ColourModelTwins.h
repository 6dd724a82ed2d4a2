#pragma once

// Small PNG files of one picture stored in the colour models optimisers pick
// (palette, grey, grey+alpha), each with its RGBA twin: the same pixels
// stored as 8-bit RGBA.

#include "tests/platform/graphics/PngBuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumin::graphics::testing {

using Rgba8 = std::array<std::uint8_t, 4>;

// Four colours (unpremultiplied, as PNG stores them), one per quadrant of an
// 8 × 8 picture, so that a drawing that swaps rows, columns or channels moves
// the mean.
using QuadrantColours = std::array<Rgba8, 4>;

inline constexpr int twinSide = 8;

inline std::vector<std::uint8_t>
quadrantScanlines(const std::function<void(std::vector<std::uint8_t>&, int)>& put) {
    std::vector<std::uint8_t> scanlines;
    for (int y = 0; y < twinSide; ++y) {
        scanlines.push_back(0); // no filter
        for (int x = 0; x < twinSide; ++x) {
            put(scanlines, (y < twinSide / 2 ? 0 : 2) + (x < twinSide / 2 ? 0 : 1));
        }
    }
    return scanlines;
}

inline std::vector<std::uint8_t> rgbaTwinPng(const QuadrantColours& colours) {
    return makePng({twinSide, twinSide, 8, 6},
                   quadrantScanlines([&](std::vector<std::uint8_t>& out, int quadrant) {
                       out.insert(out.end(), colours[quadrant].begin(), colours[quadrant].end());
                   }));
}

// A palette of the four colours, their alphas in a tRNS chunk.
inline std::vector<std::uint8_t> indexedPng(const QuadrantColours& colours) {
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> alphas;
    for (const Rgba8& colour : colours) {
        palette.insert(palette.end(), {colour[0], colour[1], colour[2]});
        alphas.push_back(colour[3]);
    }
    return makePng({twinSide, twinSide, 8, 3},
                   quadrantScanlines([](std::vector<std::uint8_t>& out, int quadrant) {
                       out.push_back(static_cast<std::uint8_t>(quadrant));
                   }),
                   palette, alphas);
}

// Grey colours (red is taken as the grey level); grey drops their alpha.
inline std::vector<std::uint8_t> greyAlphaPng(const QuadrantColours& colours) {
    return makePng({twinSide, twinSide, 8, 4},
                   quadrantScanlines([&](std::vector<std::uint8_t>& out, int quadrant) {
                       out.insert(out.end(), {colours[quadrant][0], colours[quadrant][3]});
                   }));
}
inline std::vector<std::uint8_t> greyPng(const QuadrantColours& colours) {
    return makePng({twinSide, twinSide, 8, 0},
                   quadrantScanlines([&](std::vector<std::uint8_t>& out, int quadrant) {
                       out.push_back(colours[quadrant][0]);
                   }));
}

struct ColourModelTwin {
    const char* name;
    QuadrantColours colours;
    std::vector<std::uint8_t> (*file)(const QuadrantColours&);
};

inline const ColourModelTwin colourModelTwins[] = {
    {"indexed with transparency",
     {{{200, 40, 40, 255}, {30, 140, 220, 255}, {250, 200, 30, 128}, {20, 160, 70, 255}}},
     indexedPng},
    {"grey and alpha",
     {{{40, 40, 40, 255}, {120, 120, 120, 200}, {200, 200, 200, 255}, {90, 90, 90, 100}}},
     greyAlphaPng},
    {"grey",
     {{{30, 30, 30, 255}, {90, 90, 90, 255}, {160, 160, 160, 255}, {220, 220, 220, 255}}},
     greyPng},
};

} // namespace lumin::graphics::testing
