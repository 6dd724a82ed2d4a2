#include "platform/graphics/Resampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace lumin::graphics {
namespace {

// How one target column (or row) lies over the source along one axis. Source
// pixels first..last lie under it: first and last by the given fractions of a
// source pixel, those between wholly.
struct AxisSpan {
    int target = 0;
    int first = 0;
    int last = 0;
    double firstWeight = 0;
    double lastWeight = 0; // used only when last > first
    // Fraction of the target pixel inside the destination rectangle, in (0, 1].
    double coverage = 0;
    // Coverage over the summed weights: turns a weighted sum of source values
    // into the covered-fraction-weighted mean.
    double scale = 0;
};

std::vector<AxisSpan> mapAxis(double origin, double length, int targetSize, int sourceSize) {
    std::vector<AxisSpan> spans;
    const double end = origin + length;
    const double visibleStart = std::max(origin, 0.0);
    const double visibleEnd = std::min(end, static_cast<double>(targetSize));
    if (!(visibleEnd > visibleStart)) {
        return spans;
    }
    const int begin = static_cast<int>(std::floor(visibleStart));
    const int stop = static_cast<int>(std::ceil(visibleEnd));
    spans.reserve(static_cast<std::size_t>(stop - begin));
    for (int i = begin; i < stop; ++i) {
        const double low = std::max(static_cast<double>(i), origin);
        const double high = std::min(static_cast<double>(i) + 1, end);
        if (!(high > low)) {
            continue;
        }
        // The slice of the source under this target pixel, in source pixels.
        const double sliceStart = std::clamp((low - origin) / length, 0.0, 1.0) * sourceSize;
        const double sliceEnd = std::clamp((high - origin) / length, 0.0, 1.0) * sourceSize;
        AxisSpan span;
        span.target = i;
        span.coverage = high - low;
        span.first = std::min(static_cast<int>(sliceStart), sourceSize - 1);
        if (!(sliceEnd > sliceStart)) {
            // A slice too thin for doubles to tell its ends apart: take the
            // pixel it lies in.
            span.last = span.first;
            span.firstWeight = 1;
        } else {
            span.last =
                std::clamp(static_cast<int>(std::ceil(sliceEnd)) - 1, span.first, sourceSize - 1);
            if (span.first == span.last) {
                span.firstWeight = sliceEnd - sliceStart;
            } else {
                span.firstWeight = (span.first + 1) - sliceStart;
                span.lastWeight = sliceEnd - span.last;
            }
        }
        const double totalWeight =
            span.first == span.last
                ? span.firstWeight
                : span.firstWeight + (span.last - span.first - 1) + span.lastWeight;
        span.scale = span.coverage / totalWeight;
        spans.push_back(span);
    }
    return spans;
}

// Per-channel sums (in memory order) of `count` consecutive pixels.
//
// The hot loop of a large reduction, so it adds two pixels per 64-bit word
// with each channel in a 16-bit lane of its own (channels 0 and 2 in one
// accumulator, 1 and 3 in another). A lane holds 256 × 255 without carrying
// into its neighbour; the lanes are emptied into the totals every 256 words.
std::array<std::uint64_t, 4> sumPixels(const std::uint8_t* pixels, std::size_t count) {
    static_assert(std::endian::native == std::endian::little, "lanes assume little-endian words");
    constexpr std::uint64_t laneMask = 0x00FF00FF00FF00FFull;
    constexpr std::size_t wordsPerBatch = 256;
    std::array<std::uint64_t, 4> totals{};
    while (count >= 2) {
        const std::size_t words = std::min(count / 2, wordsPerBatch);
        std::uint64_t evenChannels = 0;
        std::uint64_t oddChannels = 0;
        for (std::size_t w = 0; w < words; ++w) {
            std::uint64_t word;
            std::memcpy(&word, pixels + 8 * w, sizeof word);
            evenChannels += word & laneMask;
            oddChannels += (word >> 8) & laneMask;
        }
        // Lanes from the low end: channel 0 or 1 of the first pixel, channel
        // 2 or 3 of the first, then the same two of the second pixel.
        totals[0] += (evenChannels & 0xFFFF) + ((evenChannels >> 32) & 0xFFFF);
        totals[2] += ((evenChannels >> 16) & 0xFFFF) + (evenChannels >> 48);
        totals[1] += (oddChannels & 0xFFFF) + ((oddChannels >> 32) & 0xFFFF);
        totals[3] += ((oddChannels >> 16) & 0xFFFF) + (oddChannels >> 48);
        pixels += 8 * words;
        count -= 2 * words;
    }
    if (count == 1) {
        for (int c = 0; c < 4; ++c) {
            totals[static_cast<std::size_t>(c)] += pixels[c];
        }
    }
    return totals;
}

// One source row reduced horizontally: for each target column, the weighted
// sum of the source pixels under it, channels in the source's memory order.
void reduceRow(const std::uint8_t* row, const std::vector<AxisSpan>& columns,
               std::vector<double>& reduced) {
    double* out = reduced.data();
    for (const AxisSpan& column : columns) {
        const std::uint8_t* first = row + static_cast<std::size_t>(column.first) * bytesPerPixel;
        if (column.first == column.last) {
            for (int c = 0; c < 4; ++c) {
                out[c] = column.firstWeight * first[c];
            }
        } else {
            const std::uint8_t* last = row + static_cast<std::size_t>(column.last) * bytesPerPixel;
            const std::array<std::uint64_t, 4> between = sumPixels(
                first + bytesPerPixel, static_cast<std::size_t>(column.last - column.first - 1));
            for (int c = 0; c < 4; ++c) {
                out[c] = column.firstWeight * first[c] +
                         static_cast<double>(between[static_cast<std::size_t>(c)]) +
                         column.lastWeight * last[c];
            }
        }
        out += 4;
    }
}

// Weights such as thirds are inexact in binary, so a mean that is exactly a
// half may be computed a few ulps below it; the margin, far above that error
// and far below a visible difference, rounds such halves up too.
constexpr double halfUpMargin = 1e-7;

// Round to nearest, halves up, into 0..255.
std::uint8_t toByte(double value) {
    if (!(value > 0)) {
        return 0;
    }
    if (value >= 255) {
        return 255;
    }
    return static_cast<std::uint8_t>(value + (0.5 + halfUpMargin));
}

// Combines the drawn colour (premultiplied, already scaled by coverage;
// channels red, green, blue, alpha) with the target pixel.
void blend(std::uint8_t* pixel, PixelOrder order, const std::array<double, 4>& drawn,
           double coverage, BlendMode mode) {
    const int red = redIndex(order);
    const std::array<int, 4> index = {red, 1, 2 - red, 3};
    const double keep = mode == BlendMode::copy ? 1.0 - coverage : 1.0 - drawn[3] / 255.0;
    for (std::size_t c = 0; c < 4; ++c) {
        double value = drawn[c];
        if (keep > 0) {
            value += keep * pixel[index[c]];
        }
        pixel[index[c]] = toByte(value);
    }
}

bool isDrawable(const RectD& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
           std::isfinite(rect.height) && rect.width > 0 && rect.height > 0 &&
           std::isfinite(rect.x + rect.width) && std::isfinite(rect.y + rect.height);
}

} // namespace

void drawScaled(PixelView source, MutablePixelView target, RectD destination, BlendMode mode) {
    if (source.empty() || target.empty() || !isDrawable(destination)) {
        return;
    }
    const std::vector<AxisSpan> columns =
        mapAxis(destination.x, destination.width, target.width(), source.width());
    const std::vector<AxisSpan> rows =
        mapAxis(destination.y, destination.height, target.height(), source.height());
    if (columns.empty() || rows.empty()) {
        return;
    }

    // Rows are reduced horizontally first, so memory follows the target's
    // width; consecutive target rows share at most one source row, which is
    // kept rather than reduced again.
    std::vector<double> reduced(columns.size() * 4);
    std::vector<double> accumulated(columns.size() * 4);
    int reducedRow = -1;
    const int sourceRed = redIndex(source.order());
    for (const AxisSpan& row : rows) {
        std::fill(accumulated.begin(), accumulated.end(), 0.0);
        for (int y = row.first; y <= row.last; ++y) {
            if (y != reducedRow) {
                reduceRow(source.row(y), columns, reduced);
                reducedRow = y;
            }
            const double weight = y == row.first  ? row.firstWeight
                                  : y == row.last ? row.lastWeight
                                                  : 1.0;
            for (std::size_t i = 0; i < accumulated.size(); ++i) {
                accumulated[i] += weight * reduced[i];
            }
        }

        std::uint8_t* targetRow = target.row(row.target);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const AxisSpan& column = columns[i];
            const double scale = column.scale * row.scale;
            const double* sums = accumulated.data() + 4 * i;
            const std::array<double, 4> drawn = {sums[sourceRed] * scale, sums[1] * scale,
                                                 sums[2 - sourceRed] * scale, sums[3] * scale};
            blend(targetRow + static_cast<std::size_t>(column.target) * bytesPerPixel,
                  target.order(), drawn, column.coverage * row.coverage, mode);
        }
    }
}

void drawScaled(const Bitmap& source, MutablePixelView target, RectD destination, BlendMode mode) {
    drawScaled(source.view(), target, destination, mode);
}

} // namespace lumin::graphics
