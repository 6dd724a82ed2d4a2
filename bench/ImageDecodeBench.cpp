// Decoding and reducing a large photo, the work behind a one-pixel average.

#include "bench/support/PhotoImages.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Resampler.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int photoSide = 3000;

const std::vector<std::uint8_t>& photoJpeg() {
    static const std::vector<std::uint8_t> jpeg =
        lumin::bench::encodeJpeg(lumin::bench::photoLikeRgb(photoSide), photoSide);
    return jpeg;
}

void decodeFullSize(benchmark::State& state) {
    const std::vector<std::uint8_t>& jpeg = photoJpeg();
    for (auto _ : state) {
        lumin::Result<lumin::graphics::Bitmap> bitmap = lumin::graphics::decodeImage(jpeg);
        if (!bitmap) {
            state.SkipWithError(bitmap.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(bitmap.value().bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(jpeg.size()));
}
BENCHMARK(decodeFullSize)->Unit(benchmark::kMillisecond);

void decodeEighthSize(benchmark::State& state) {
    const std::vector<std::uint8_t>& jpeg = photoJpeg();
    lumin::graphics::DecodeOptions options;
    options.minimumSize = lumin::graphics::PixelSize{1, 1};
    for (auto _ : state) {
        lumin::Result<lumin::graphics::Bitmap> bitmap = lumin::graphics::decodeImage(jpeg, options);
        if (!bitmap) {
            state.SkipWithError(bitmap.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(bitmap.value().bytes().data());
    }
}
BENCHMARK(decodeEighthSize)->Unit(benchmark::kMillisecond);

// The one-pixel canvas: 3000 × 3000 averaged into a single BGRA pixel.
void drawIntoOnePixel(benchmark::State& state) {
    lumin::Result<lumin::graphics::Bitmap> photo = lumin::graphics::decodeImage(photoJpeg());
    if (!photo) {
        state.SkipWithError(photo.error().message.c_str());
        return;
    }
    std::uint8_t pixel[4] = {};
    const lumin::graphics::MutablePixelView canvas(1, 1, 4, pixel,
                                                   lumin::graphics::PixelOrder::bgraPremultiplied);
    for (auto _ : state) {
        lumin::graphics::drawScaled(photo.value(), canvas, {0, 0, 1, 1},
                                    lumin::graphics::BlendMode::copy);
        benchmark::DoNotOptimize(pixel);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * photoSide * photoSide);
}
BENCHMARK(drawIntoOnePixel)->Unit(benchmark::kMillisecond);

// What a one-pixel average of the photo costs end to end: decode at the
// smallest scale that still covers the pixel, then average.
void averageIntoOnePixel(benchmark::State& state) {
    const std::vector<std::uint8_t>& jpeg = photoJpeg();
    lumin::graphics::DecodeOptions options;
    options.minimumSize = lumin::graphics::PixelSize{1, 1};
    std::uint8_t pixel[4] = {};
    const lumin::graphics::MutablePixelView canvas(1, 1, 4, pixel,
                                                   lumin::graphics::PixelOrder::bgraPremultiplied);
    for (auto _ : state) {
        lumin::Result<lumin::graphics::Bitmap> bitmap = lumin::graphics::decodeImage(jpeg, options);
        if (!bitmap) {
            state.SkipWithError(bitmap.error().message.c_str());
            break;
        }
        lumin::graphics::drawScaled(bitmap.value(), canvas, {0, 0, 1, 1},
                                    lumin::graphics::BlendMode::copy);
        benchmark::DoNotOptimize(pixel);
    }
}
BENCHMARK(averageIntoOnePixel)->Unit(benchmark::kMillisecond);

// Drawing 3000 × 3000 into a 60 × 60 bitmap context, as an icon-sized
// sampling bitmap is drawn.
void drawIntoSixtyPixels(benchmark::State& state) {
    lumin::Result<lumin::graphics::Bitmap> photo = lumin::graphics::decodeImage(photoJpeg());
    if (!photo) {
        state.SkipWithError(photo.error().message.c_str());
        return;
    }
    std::vector<std::uint8_t> pixels(60 * 60 * 4);
    const lumin::graphics::MutablePixelView context(60, 60, 240, pixels.data(),
                                                    lumin::graphics::PixelOrder::rgbaPremultiplied);
    for (auto _ : state) {
        lumin::graphics::drawScaled(photo.value(), context, {0, 0, 60, 60},
                                    lumin::graphics::BlendMode::sourceOver);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(drawIntoSixtyPixels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
