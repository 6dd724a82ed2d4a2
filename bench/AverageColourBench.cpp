// averageColorFromImage:withAlpha: of a 3000 × 3000 image, through the
// category's message: from pixels already decoded (the one-pixel reduction
// alone), and from JPEG data as `lumin colour --average` meets it (the image
// made from the data, decoded at the smallest size that serves the pixel,
// then reduced).

#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <optional>
#include <vector>

namespace {

using lumin::colour::UIColorLumin;

constexpr int side = 3000;

// A photo-like picture: gradients in each channel with fine grain, so that
// neither the decoder nor the reduction meets flat, easy data.
std::vector<std::uint8_t> photoRgb() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
    std::uint32_t noise = 2024;
    std::uint8_t* p = rgb.data();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 28) - 8;
            *p++ = static_cast<std::uint8_t>(std::clamp(x * 255 / side + grain, 0, 255));
            *p++ =
                static_cast<std::uint8_t>(std::clamp((x + y) * 255 / (2 * side) - grain, 0, 255));
            *p++ = static_cast<std::uint8_t>(std::clamp(y * 255 / side + grain, 0, 255));
        }
    }
    return rgb;
}

// Quality 90, 4:2:0, as a camera or a music service would deliver artwork.
std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors); // encoding our own pixels cannot fail
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = side;
    cinfo.image_height = side;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(rgb.data()) +
                       static_cast<std::size_t>(cinfo.next_scanline) * side * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer); // allocated by libjpeg's memory destination
    return jpeg;
}

graphics::Bitmap opaqueBitmap(const std::vector<std::uint8_t>& rgb) {
    std::optional<graphics::Bitmap> bitmap = graphics::Bitmap::create(side, side);
    std::uint8_t* out = bitmap->bytes().data();
    for (std::size_t i = 0; i < rgb.size(); i += 3, out += 4) {
        std::copy_n(rgb.data() + i, 3, out);
        out[3] = 255;
    }
    return std::move(*bitmap);
}

void averageOfPixels(benchmark::State& state) {
    Ref<UIImage> image = UIImage::fromBitmap(opaqueBitmap(photoRgb()));
    for (auto _ : state) {
        Ref<UIColor> colour = UIColorLumin::averageColorFromImage(image, 1.0f);
        benchmark::DoNotOptimize(colour.get());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}
BENCHMARK(averageOfPixels)->Name("AverageColour/Pixels/3000x3000")->Unit(benchmark::kMillisecond);

void averageOfJpegData(benchmark::State& state) {
    Ref<NSData> jpeg = NSData::from(encodeJpeg(photoRgb()));
    for (auto _ : state) {
        Ref<UIImage> image = UIImage::imageWithData(jpeg);
        if (!image) {
            state.SkipWithError("the JPEG did not decode");
            break;
        }
        Ref<UIColor> colour = UIColorLumin::averageColorFromImage(image, 1.0f);
        benchmark::DoNotOptimize(colour.get());
    }
}
BENCHMARK(averageOfJpegData)
    ->Name("AverageColour/JpegData/3000x3000")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
