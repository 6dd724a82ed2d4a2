#include "platform/uikit/render/BackdropBlur.h"

#include "platform/uikit/render/CairoHandles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace lumin::uikit {

namespace {

struct PathUse {
    cairo_t* cairo;
    ~PathUse() { cairo_new_path(cairo); }
};

struct PatternRelease {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

static_assert(std::endian::native == std::endian::little,
              "cairo's native-endian ARGB pixels are read as blue, green, red, alpha bytes");

// How many pixels of the smaller copy the blur's deviation keeps: enough that
// three boxes (with their fringes) follow a Gaussian closely and bilinear
// filtering draws it back smoothly.
constexpr double reducedDeviation = 4;
// A square of the smaller copy is read in at most four rows and four columns
// of pixels: what a blur this wide keeps of the picture is its broad washes
// of colour, which that many samples find. The sum of 16 samples of a
// channel (at most 4,080) fits the 16 bits each channel has in the packed
// sums below.
constexpr int samplesAcross = 4;
// A copy of part of the picture, four channels a pixel (blue, green, red,
// alpha, premultiplied as cairo's), unrounded between the passes.
struct Channels {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float* at(int x, int y) {
        return values.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Where a square of `side` pixels is read: every `step`-th pixel across it,
// centred in it.
std::vector<int> samplesInSquare(int side, int step) {
    const int count = (side + step - 1) / step;
    const int first = (side - 1 - (count - 1) * step) / 2;
    std::vector<int> offsets;
    for (int at = 0; at < count; ++at) {
        offsets.push_back(first + at * step);
    }
    return offsets;
}

// The picture's pixels in squares of `side` from (left, top) on, each square
// averaged into one pixel from its samples; pixels beyond the picture's edges
// are its edge pixels.
Channels reduced(cairo_surface_t* picture, int left, int top, int side, int width, int height) {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int pictureWidth = cairo_image_surface_get_width(picture);
    const int pictureHeight = cairo_image_surface_get_height(picture);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(picture));
    const std::vector<int> offsets =
        samplesInSquare(side, (side + samplesAcross - 1) / samplesAcross);
    const auto count = static_cast<int>(offsets.size());
    // The columns read for each pixel of the copy, held to the picture.
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(width * count));
    for (int column = 0; column < width; ++column) {
        for (const int offset : offsets) {
            columns.push_back(std::clamp(left + column * side + offset, 0, pictureWidth - 1));
        }
    }
    Channels copy{width, height, std::vector<float>(static_cast<std::size_t>(width) * height * 4)};
    // Two channels a 32-bit word (blue and red, green and alpha), summed a
    // square at a time: at most 16 × 16 samples of 255 fit in 16 bits.
    std::vector<std::uint32_t> blueRed(static_cast<std::size_t>(width));
    std::vector<std::uint32_t> greenAlpha(static_cast<std::size_t>(width));
    const float samples = static_cast<float>(count * count);
    for (int row = 0; row < height; ++row) {
        std::fill(blueRed.begin(), blueRed.end(), 0);
        std::fill(greenAlpha.begin(), greenAlpha.end(), 0);
        for (const int offset : offsets) {
            const int y = std::clamp(top + row * side + offset, 0, pictureHeight - 1);
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            const int* read = columns.data();
            for (int column = 0; column < width; ++column) {
                std::uint32_t sumBlueRed = 0;
                std::uint32_t sumGreenAlpha = 0;
                for (int sample = 0; sample < count; ++sample) {
                    const std::uint32_t pixel = pixels[*read++];
                    sumBlueRed += pixel & 0x00ff00ffu;
                    sumGreenAlpha += (pixel >> 8) & 0x00ff00ffu;
                }
                blueRed[static_cast<std::size_t>(column)] += sumBlueRed;
                greenAlpha[static_cast<std::size_t>(column)] += sumGreenAlpha;
            }
        }
        for (int column = 0; column < width; ++column) {
            const std::uint32_t sums[4] = {
                blueRed[static_cast<std::size_t>(column)] & 0xffffu,
                greenAlpha[static_cast<std::size_t>(column)] & 0xffffu,
                blueRed[static_cast<std::size_t>(column)] >> 16,
                greenAlpha[static_cast<std::size_t>(column)] >> 16,
            };
            float* to = copy.at(column, row);
            for (int channel = 0; channel < 4; ++channel) {
                to[channel] = static_cast<float>(sums[channel]) / samples;
            }
        }
    }
    return copy;
}

// One box blur along lines of `length` pixels, `step` values apart, starting
// every `lineStep` values: each pixel becomes the weighted mean of those
// `box.reach` or fewer away, and with the weight `box.fringe` of the two just
// beyond; the line's end pixels stand in beyond its ends.
void boxBlurLines(std::vector<float>& values, int lines, std::size_t lineStep, int length,
                  std::size_t step, const Box& box) {
    const int reach = box.reach;
    const auto fringe = static_cast<float>(box.fringe);
    if ((reach == 0 && fringe == 0) || length == 0) {
        return;
    }
    const float scale = 1.0f / (2.0f * static_cast<float>(reach) + 1 + 2 * fringe);
    // The line's four channels a pixel, with its end pixels repeated as far
    // as the box reaches beyond them.
    const int pad = reach + 1;
    std::vector<float> line(static_cast<std::size_t>(length + 2 * pad) * 4);
    for (int index = 0; index < lines; ++index) {
        float* first = values.data() + index * lineStep;
        for (int at = -pad; at < length + pad; ++at) {
            const float* from = first + std::clamp(at, 0, length - 1) * step;
            std::copy(from, from + 4, line.data() + static_cast<std::size_t>(at + pad) * 4);
        }
        const float* centre = line.data() + static_cast<std::size_t>(pad) * 4;
        float sum[4] = {};
        for (int at = -reach; at <= reach; ++at) {
            for (int channel = 0; channel < 4; ++channel) {
                sum[channel] += centre[at * 4 + channel];
            }
        }
        for (int at = 0; at < length; ++at) {
            float* to = first + at * step;
            const float* before = centre + (at - reach - 1) * 4;
            const float* after = centre + (at + reach + 1) * 4;
            const float* leaving = centre + (at - reach) * 4;
            for (int channel = 0; channel < 4; ++channel) {
                to[channel] = (sum[channel] + fringe * (before[channel] + after[channel])) * scale;
                sum[channel] += after[channel] - leaving[channel];
            }
        }
    }
}

// One box blur down the copy's columns, a row at a time so that every step
// runs along a contiguous row; otherwise as `boxBlurLines`.
void boxBlurColumns(Channels& copy, const Box& box) {
    const int reach = box.reach;
    const auto fringe = static_cast<float>(box.fringe);
    if ((reach == 0 && fringe == 0) || copy.height == 0) {
        return;
    }
    const float scale = 1.0f / (2.0f * static_cast<float>(reach) + 1 + 2 * fringe);
    const auto values = static_cast<std::size_t>(copy.width) * 4;
    const std::vector<float> source = copy.values;
    const auto row = [&](int y) {
        return source.data() + static_cast<std::size_t>(std::clamp(y, 0, copy.height - 1)) * values;
    };
    std::vector<float> sum(values, 0.0f);
    for (int y = -reach; y <= reach; ++y) {
        const float* from = row(y);
        for (std::size_t at = 0; at < values; ++at) {
            sum[at] += from[at];
        }
    }
    for (int y = 0; y < copy.height; ++y) {
        float* to = copy.values.data() + static_cast<std::size_t>(y) * values;
        const float* before = row(y - reach - 1);
        const float* after = row(y + reach + 1);
        const float* leaving = row(y - reach);
        for (std::size_t at = 0; at < values; ++at) {
            to[at] = (sum[at] + fringe * (before[at] + after[at])) * scale;
            sum[at] += after[at] - leaving[at];
        }
    }
}

// Where a pixel of the picture falls between two of the copy's, as bilinear
// filtering weighs them between pixel centres: the first, and the weight of
// the second out of 256.
struct Between {
    int first;
    std::uint16_t weight;
};

Between between(int pixel, int copyStart, int side, int copyLength) {
    const double at = (pixel + 0.5 - copyStart) / side - 0.5;
    const int first = std::clamp(static_cast<int>(std::floor(at)), 0, copyLength - 2);
    const double weight = std::clamp(at - first, 0.0, 1.0);
    return {first, static_cast<std::uint16_t>(std::lround(weight * 256))};
}

// Pixels of cairo's kept by their owner, which the surface over them never
// outlives: it is finished (let go of by cairo) before they go.
struct BlurredPixels {
    std::unique_ptr<unsigned char[]> pixels;
    Surface surface;

    BlurredPixels() = default;
    BlurredPixels(BlurredPixels&&) = default;
    BlurredPixels& operator=(BlurredPixels&&) = delete;
    ~BlurredPixels() {
        if (surface) {
            cairo_surface_finish(surface.get());
        }
    }
};

// Eight channel values at once, each in 16 bits.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));

// The copy scaled back to the picture's pixels over [left, right) ×
// [top, bottom), filtered bilinearly, as cairo's pixels: each row of the copy
// used is stretched across once, and each row of pixels mixed from the two
// stretched rows around it.
BlurredPixels scaledBack(const Channels& copy, int side, int copyLeft, int copyTop, int left,
                         int top, int right, int bottom) {
    const int width = right - left;
    const int height = bottom - top;
    // Every byte is written below: the pixels need not be cleared first, as
    // cairo's own surfaces are.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    BlurredPixels blurred;
    blurred.pixels = std::make_unique_for_overwrite<unsigned char[]>(
        static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    blurred.surface.reset(cairo_image_surface_create_for_data(
        blurred.pixels.get(), CAIRO_FORMAT_ARGB32, width, height, stride));
    if (cairo_surface_status(blurred.surface.get()) != CAIRO_STATUS_SUCCESS) {
        return blurred;
    }
    unsigned char* data = blurred.pixels.get();
    std::vector<Between> across;
    across.reserve(static_cast<std::size_t>(width));
    for (int x = left; x < right; ++x) {
        across.push_back(between(x, copyLeft, side, copy.width));
    }
    // Whole groups of eight values, the last one padded.
    const std::size_t groups = (static_cast<std::size_t>(width) * 4 + 7) / 8;
    const auto stretch = [&](int row, std::vector<Lanes>& into) {
        into.assign(groups, Lanes{});
        auto* values = reinterpret_cast<std::uint16_t*>(into.data());
        const float* line = copy.values.data() + static_cast<std::size_t>(row) * copy.width * 4;
        for (int x = 0; x < width; ++x) {
            const Between& b = across[static_cast<std::size_t>(x)];
            const float* first = line + static_cast<std::size_t>(b.first) * 4;
            const float weight = b.weight / 256.0f;
            for (int channel = 0; channel < 4; ++channel) {
                const float value = first[channel] + (first[channel + 4] - first[channel]) * weight;
                values[static_cast<std::size_t>(x) * 4 + channel] =
                    static_cast<std::uint16_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
            }
        }
    };
    std::vector<Lanes> upper;
    std::vector<Lanes> lower;
    int upperRow = -2;
    std::vector<Bytes> mixed(groups);
    for (int y = 0; y < height; ++y) {
        const Between down = between(top + y, copyTop, side, copy.height);
        if (down.first != upperRow) {
            if (down.first == upperRow + 1) {
                std::swap(upper, lower);
            } else {
                stretch(down.first, upper);
            }
            stretch(down.first + 1, lower);
            upperRow = down.first;
        }
        const auto weight = static_cast<std::uint16_t>(down.weight);
        const auto rest = static_cast<std::uint16_t>(256 - weight);
        for (std::size_t group = 0; group < groups; ++group) {
            const Lanes value = (upper[group] * rest + lower[group] * weight + 128) >> 8;
            mixed[group] = __builtin_convertvector(value, Bytes);
        }
        std::memcpy(data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    mixed.data(), static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_mark_dirty(blurred.surface.get());
    return blurred;
}

} // namespace

double Box::variance() const {
    const double inner = reach * (reach + 1.0) * (2.0 * reach + 1) / 3;
    const double beyond = reach + 1.0;
    return (inner + 2 * fringe * beyond * beyond) / (2.0 * reach + 1 + 2 * fringe);
}

Box boxForGaussian(double deviation) {
    if (!(deviation > 0) || !std::isfinite(deviation)) {
        return {};
    }
    // Each of the three boxes carries a third of the Gaussian's variance. A
    // box of whole pixels `reach` either side has the variance
    // reach (reach + 1) / 3; the fringe's weight makes up the rest.
    const double variance = deviation * deviation / boxBlurPasses;
    auto reach = static_cast<int>(std::floor(0.5 * std::sqrt(12 * variance + 1) - 0.5));
    reach = std::max(reach, 0);
    while ((reach + 1.0) * (reach + 2) / 3 <= variance) {
        ++reach;
    }
    while (reach > 0 && reach * (reach + 1.0) / 3 > variance) {
        --reach;
    }
    const double width = 2.0 * reach + 1;
    const double beyond = reach + 1.0;
    const double fringe =
        width * (reach * beyond / 3 - variance) / (2 * (variance - beyond * beyond));
    return {reach, std::clamp(fringe, 0.0, 1.0)};
}

void paintBlurredBackdrop(cairo_t* cairo, CGRect area, double deviation, double alpha) {
    // The path is used up, whether anything is painted or not.
    const PathUse use{cairo};
    if (!(deviation > 0) || !std::isfinite(deviation) || !(alpha > 0)) {
        return;
    }
    cairo_surface_t* picture = cairo_get_group_target(cairo);
    if (cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32) {
        return;
    }
    const int pictureWidth = cairo_image_surface_get_width(picture);
    const int pictureHeight = cairo_image_surface_get_height(picture);
    if (pictureWidth == 0 || pictureHeight == 0) {
        return;
    }
    // Where the area's pixels are: device space, moved by the offset a
    // group's surface has.
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(picture, &offsetX, &offsetY);
    double x0 = area.origin.x;
    double y0 = area.origin.y;
    double x1 = area.origin.x + area.size.width;
    double y1 = area.origin.y + area.size.height;
    cairo_user_to_device(cairo, &x0, &y0);
    cairo_user_to_device(cairo, &x1, &y1);
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) + offsetX)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) + offsetY)));
    const int right =
        std::min(pictureWidth, static_cast<int>(std::ceil(std::max(x0, x1) + offsetX)));
    const int bottom =
        std::min(pictureHeight, static_cast<int>(std::ceil(std::max(y0, y1) + offsetY)));
    if (left >= right || top >= bottom) {
        return;
    }
    double unitX = 1;
    double unitY = 0;
    cairo_user_to_device_distance(cairo, &unitX, &unitY);
    const double pixels = deviation * std::hypot(unitX, unitY);
    if (!std::isfinite(pixels)) {
        return;
    }

    const int side = std::max(1, static_cast<int>(std::min(pixels / reducedDeviation, 1e6)));
    // Averaging squares and filtering bilinearly back blur a little of their
    // own (a variance of about a quarter of a square); the boxes make up the
    // rest.
    const double squares = pixels / side;
    const double boxDeviation =
        std::sqrt(std::max(0.0, squares * squares - (side > 1 ? 0.25 : 0.0)));
    const Box box = boxForGaussian(boxDeviation);
    // The copy reaches as far around the area as the three boxes do, and one
    // more pixel for the filtering.
    const int reach = boxBlurPasses * (box.reach + 1) + 1;
    const int copyLeft = left - reach * side;
    const int copyTop = top - reach * side;
    const int copyWidth = (right - left + side - 1) / side + 2 * reach;
    const int copyHeight = (bottom - top + side - 1) / side + 2 * reach;

    cairo_surface_flush(picture);
    Channels copy = reduced(picture, copyLeft, copyTop, side, copyWidth, copyHeight);
    for (int pass = 0; pass < boxBlurPasses; ++pass) {
        boxBlurLines(copy.values, copy.height, static_cast<std::size_t>(copy.width) * 4, copy.width,
                     4, box);
        boxBlurColumns(copy, box);
    }
    const BlurredPixels blurred =
        scaledBack(copy, side, copyLeft, copyTop, left, top, right, bottom);
    if (cairo_surface_status(blurred.surface.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }

    // The blurred pixels lie where they came from: pattern space is the
    // picture's pixels from (left, top), reached from user space through
    // device space.
    cairo_matrix_t toPattern;
    cairo_get_matrix(cairo, &toPattern);
    cairo_matrix_t devicePixels;
    cairo_matrix_init_translate(&devicePixels, offsetX - left, offsetY - top);
    cairo_matrix_multiply(&toPattern, &toPattern, &devicePixels);
    const std::unique_ptr<cairo_pattern_t, PatternRelease> pattern(
        cairo_pattern_create_for_surface(blurred.surface.get()));
    cairo_pattern_set_matrix(pattern.get(), &toPattern);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_save(cairo);
    cairo_set_source(cairo, pattern.get());
    // A fill composites the shape's inside at once; a clip would go through
    // a mask of the whole area.
    if (alpha >= 1) {
        cairo_fill(cairo);
    } else {
        cairo_clip(cairo);
        cairo_paint_with_alpha(cairo, alpha);
    }
    cairo_restore(cairo);
}

} // namespace lumin::uikit
