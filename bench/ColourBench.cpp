// The two channel walks beside a plain read of the same buffer, so that their distance from
// the memory limit shows. Each size has one buffer, owned by main and shared by its three
// benchmarks; the "per_MP" counter is the time per megapixel.

#include "colour/ChannelMeans.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using lumin::colour::kBytesPerPixel;

constexpr std::size_t kMegapixel = 1'000'000;

// Random bytes: about half the visited pixels are mid-tones, so the mid-tone test cannot be
// predicted.
std::vector<std::uint8_t> randomPixels(std::size_t pixelCount) {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(pixelCount * kBytesPerPixel);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(generator));
    }
    return bytes;
}

// The baseline: every byte read once and summed, eight at a time, four independent sums.
std::uint64_t plainRead(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t sums[4] = {};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (std::size_t word = 0; word < 4; ++word) {
            std::uint64_t value;
            std::memcpy(&value, bytes + i + word * 8, sizeof value);
            sums[word] += value;
        }
    }
    for (; i < size; ++i) {
        sums[0] += bytes[i];
    }
    return sums[0] + sums[1] + sums[2] + sums[3];
}

void report(benchmark::State& state, std::size_t pixelCount) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(pixelCount * kBytesPerPixel));
    state.counters["per_MP"] = benchmark::Counter(static_cast<double>(pixelCount) / kMegapixel,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void plainReadBench(benchmark::State& state, const std::vector<std::uint8_t>* pixels) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainRead(pixels->data(), pixels->size()));
    }
    report(state, pixels->size() / kBytesPerPixel);
}

void fullMeanBench(benchmark::State& state, const std::vector<std::uint8_t>* pixels) {
    const std::size_t pixelCount = pixels->size() / kBytesPerPixel;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumin::colour::sumAllPixels(pixels->data(), pixelCount));
    }
    report(state, pixelCount);
}

void midToneMeanBench(benchmark::State& state, const std::vector<std::uint8_t>* pixels) {
    const std::size_t pixelCount = pixels->size() / kBytesPerPixel;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumin::colour::sumMidTonePixels(pixels->data(), pixelCount));
    }
    report(state, pixelCount);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    std::vector<std::vector<std::uint8_t>> buffers;
    buffers.reserve(3);
    for (std::size_t megapixels : {1u, 4u, 16u}) {
        buffers.push_back(randomPixels(megapixels * kMegapixel));
        const auto* pixels = &buffers.back();
        const std::string size = std::to_string(megapixels) + "MP";
        benchmark::RegisterBenchmark(("PlainRead/" + size).c_str(), plainReadBench, pixels);
        benchmark::RegisterBenchmark(("FullMean/" + size).c_str(), fullMeanBench, pixels);
        benchmark::RegisterBenchmark(("MidToneMean/" + size).c_str(), midToneMeanBench, pixels);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
