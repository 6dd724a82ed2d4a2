// averageColorFromImage:withAlpha: of a 3000 × 3000 image, through the
// category's message: from pixels already decoded (the one-pixel reduction
// alone), and from JPEG data as `lumin colour --average` meets it (the image
// made from the data, decoded at the smallest size that serves the pixel,
// then reduced).

#include "bench/support/PhotoImages.h"
#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using lumin::colour::UIColorLumin;

constexpr int side = 3000;

lumin::graphics::Bitmap opaqueBitmap(const std::vector<std::uint8_t>& rgb) {
    std::optional<lumin::graphics::Bitmap> bitmap = lumin::graphics::Bitmap::create(side, side);
    std::uint8_t* out = bitmap->bytes().data();
    for (std::size_t i = 0; i < rgb.size(); i += 3, out += 4) {
        std::copy_n(rgb.data() + i, 3, out);
        out[3] = 255;
    }
    return std::move(*bitmap);
}

void averageOfPixels(benchmark::State& state) {
    Ref<UIImage> image = UIImage::fromBitmap(opaqueBitmap(lumin::bench::photoLikeRgb(side)));
    for (auto _ : state) {
        Ref<UIColor> colour = UIColorLumin::averageColorFromImage(image, 1.0f);
        benchmark::DoNotOptimize(colour.get());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}
BENCHMARK(averageOfPixels)->Name("AverageColour/Pixels/3000x3000")->Unit(benchmark::kMillisecond);

void averageOfJpegData(benchmark::State& state) {
    Ref<NSData> jpeg =
        NSData::from(lumin::bench::encodeJpeg(lumin::bench::photoLikeRgb(side), side));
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
