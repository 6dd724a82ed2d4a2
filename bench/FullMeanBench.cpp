// The full mean of a 3000 × 3000 JPEG (dominantColorFromImage with method 2,
// a fresh image each time so nothing is kept between runs): from an image
// made by imageWithData:, whose data is proved by a small decode first, and
// as `lumin colour` makes it, decoded once at full size;
// beside libjpeg's own full decode of the same data into one RGB buffer, the
// least any full mean must do.

#include "bench/support/PhotoImages.h"
#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

#include <benchmark/benchmark.h>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

using lumin::colour::UIColorLumin;

constexpr int side = 3000;

const std::vector<std::uint8_t>& photoJpeg() {
    static const std::vector<std::uint8_t> jpeg =
        lumin::bench::encodeJpeg(lumin::bench::photoLikeRgb(side), side);
    return jpeg;
}

void fullMeanOfJpegData(benchmark::State& state) {
    Ref<NSData> jpeg = NSData::from(photoJpeg());
    for (auto _ : state) {
        Ref<UIImage> image = UIImage::imageWithData(jpeg);
        if (!image) {
            state.SkipWithError("the JPEG did not decode");
            break;
        }
        Ref<UIColor> colour = UIColorLumin::dominantColorFromImage(image, 1.0f, 2);
        benchmark::DoNotOptimize(colour.get());
    }
}
BENCHMARK(fullMeanOfJpegData)->Name("FullMean/JpegData/3000x3000")->Unit(benchmark::kMillisecond);

// As `lumin colour` makes the image: decoded first at full size, the size the
// mean reads, so the data is decoded once.
void fullMeanAsTheToolReadsIt(benchmark::State& state) {
    Ref<NSData> jpeg = NSData::from(photoJpeg());
    for (auto _ : state) {
        lumin::Result<Ref<UIImage>> image =
            UIImage::fromEncodedData(jpeg, 1, lumin::graphics::PixelSize{INT_MAX, INT_MAX});
        if (!image) {
            state.SkipWithError(image.error().message.c_str());
            break;
        }
        Ref<UIColor> colour = UIColorLumin::dominantColorFromImage(image.value(), 1.0f, 2);
        benchmark::DoNotOptimize(colour.get());
    }
}
BENCHMARK(fullMeanAsTheToolReadsIt)
    ->Name("FullMean/AsTheToolReadsIt/3000x3000")
    ->Unit(benchmark::kMillisecond);

void libjpegFullDecode(benchmark::State& state) {
    const std::vector<std::uint8_t>& jpeg = photoJpeg();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
    for (auto _ : state) {
        jpeg_decompress_struct decoder{};
        jpeg_error_mgr errors{};
        decoder.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decoder);
        jpeg_mem_src(&decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&decoder, TRUE);
        decoder.out_color_space = JCS_RGB;
        jpeg_start_decompress(&decoder);
        const std::size_t rowBytes = static_cast<std::size_t>(decoder.output_width) * 3;
        while (decoder.output_scanline < decoder.output_height) {
            JSAMPROW row = rgb.data() + decoder.output_scanline * rowBytes;
            jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
        jpeg_destroy_decompress(&decoder);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(libjpegFullDecode)
    ->Name("FullMean/LibjpegDecodeOnly/3000x3000")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
