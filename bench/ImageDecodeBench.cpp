// Decoding and reducing a large photo, the work behind a one-pixel average.

#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Resampler.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

constexpr int photoSide = 3000;

// A photo-like 3000 × 3000 JPEG (smooth gradients with fine texture, quality
// 90, 4:2:0), encoded with libjpeg so that no binary image is committed.
std::vector<std::uint8_t> encodePhoto() {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors); // encoding our own pixels cannot fail
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = photoSide;
    cinfo.image_height = photoSide;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(photoSide * 3);
    std::uint32_t noise = 12345;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < photoSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 28) - 8;
            const double wave = 40 * std::sin(x / 97.0) * std::cos(y / 131.0);
            row[3 * x] =
                static_cast<unsigned char>(std::clamp(x * 255 / photoSide + grain, 0, 255));
            row[3 * x + 1] =
                static_cast<unsigned char>(std::clamp(128 + int(wave) + grain, 0, 255));
            row[3 * x + 2] =
                static_cast<unsigned char>(std::clamp(y * 255 / photoSide - grain, 0, 255));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer); // allocated by libjpeg's memory destination
    return jpeg;
}

const std::vector<std::uint8_t>& photoJpeg() {
    static const std::vector<std::uint8_t> jpeg = encodePhoto();
    return jpeg;
}

void decodeFullSize(benchmark::State& state) {
    const std::vector<std::uint8_t>& jpeg = photoJpeg();
    for (auto _ : state) {
        graphics::Result<graphics::Bitmap> bitmap = graphics::decodeImage(jpeg);
        if (!bitmap) {
            state.SkipWithError(bitmap.error().c_str());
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
    graphics::DecodeOptions options;
    options.minimumSize = graphics::PixelSize{1, 1};
    for (auto _ : state) {
        graphics::Result<graphics::Bitmap> bitmap = graphics::decodeImage(jpeg, options);
        if (!bitmap) {
            state.SkipWithError(bitmap.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(bitmap.value().bytes().data());
    }
}
BENCHMARK(decodeEighthSize)->Unit(benchmark::kMillisecond);

// The one-pixel canvas: 3000 × 3000 averaged into a single BGRA pixel.
void drawIntoOnePixel(benchmark::State& state) {
    graphics::Result<graphics::Bitmap> photo = graphics::decodeImage(photoJpeg());
    if (!photo) {
        state.SkipWithError(photo.error().c_str());
        return;
    }
    std::uint8_t pixel[4] = {};
    const graphics::MutablePixelView canvas(1, 1, 4, pixel,
                                            graphics::PixelOrder::bgraPremultiplied);
    for (auto _ : state) {
        graphics::drawScaled(photo.value(), canvas, {0, 0, 1, 1}, graphics::BlendMode::copy);
        benchmark::DoNotOptimize(pixel);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * photoSide * photoSide);
}
BENCHMARK(drawIntoOnePixel)->Unit(benchmark::kMillisecond);

// What a one-pixel average of the photo costs end to end: decode at the
// smallest scale that still covers the pixel, then average.
void averageIntoOnePixel(benchmark::State& state) {
    const std::vector<std::uint8_t>& jpeg = photoJpeg();
    graphics::DecodeOptions options;
    options.minimumSize = graphics::PixelSize{1, 1};
    std::uint8_t pixel[4] = {};
    const graphics::MutablePixelView canvas(1, 1, 4, pixel,
                                            graphics::PixelOrder::bgraPremultiplied);
    for (auto _ : state) {
        graphics::Result<graphics::Bitmap> bitmap = graphics::decodeImage(jpeg, options);
        if (!bitmap) {
            state.SkipWithError(bitmap.error().c_str());
            break;
        }
        graphics::drawScaled(bitmap.value(), canvas, {0, 0, 1, 1}, graphics::BlendMode::copy);
        benchmark::DoNotOptimize(pixel);
    }
}
BENCHMARK(averageIntoOnePixel)->Unit(benchmark::kMillisecond);

// Drawing 3000 × 3000 into a 60 × 60 bitmap context, as an icon-sized
// sampling bitmap is drawn.
void drawIntoSixtyPixels(benchmark::State& state) {
    graphics::Result<graphics::Bitmap> photo = graphics::decodeImage(photoJpeg());
    if (!photo) {
        state.SkipWithError(photo.error().c_str());
        return;
    }
    std::vector<std::uint8_t> pixels(60 * 60 * 4);
    const graphics::MutablePixelView context(60, 60, 240, pixels.data(),
                                             graphics::PixelOrder::rgbaPremultiplied);
    for (auto _ : state) {
        graphics::drawScaled(photo.value(), context, {0, 0, 60, 60},
                             graphics::BlendMode::sourceOver);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(drawIntoSixtyPixels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
