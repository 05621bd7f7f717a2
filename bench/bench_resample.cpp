// The resampling filters on a 24-megapixel picture: reduced to 800 x 600 and enlarged
// twice, as the resize layer does with large photographs. The CPU column counts every
// thread of the process, the time column is wall time.

#include "platform/resample/Resample.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

using namespace lumigraf;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth gradients with noise on top: the arithmetic does not depend on the content,
// but a picture with detail keeps the compiler from finding shortcuts.
const FastBitmap& photo() {
    static const FastBitmap picture = [] {
        FastBitmap p(kWidth, kHeight, FastBitmap::Uninitialized{});
        std::uint32_t state = 1;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = p.row(y);
            for (int x = 0; x < kWidth; ++x, row += 3) {
                state = state * 1664525u + 1013904223u;
                const int noise = static_cast<int>(state >> 28);
                row[0] = static_cast<std::uint8_t>(x * 200 / kWidth + noise);
                row[1] = static_cast<std::uint8_t>(y * 200 / kHeight + noise);
                row[2] = static_cast<std::uint8_t>((x + y) * 100 / (kWidth + kHeight) + noise);
            }
        }
        return p;
    }();
    return picture;
}

void resample(benchmark::State& state, ResampleFilter filter, int width, int height) {
    const FastBitmap& src = photo();
    FastBitmap dst(width, height);
    for (auto _ : state) {
        resampleInto(src, dst, filter);
        benchmark::DoNotOptimize(dst.bits());
        benchmark::ClobberMemory();
    }
}

void registerAll() {
    struct Case {
        const char* name;
        ResampleFilter filter;
    };
    for (const Case c :
         {Case{"lanczos3", ResampleFilter::Lanczos3}, Case{"box", ResampleFilter::Box},
          Case{"bilinear", ResampleFilter::Bilinear}, Case{"nearest", ResampleFilter::Nearest}}) {
        for (const bool reduce : {true, false}) {
            const int width = reduce ? 800 : 2 * kWidth;
            const int height = reduce ? 600 : 2 * kHeight;
            benchmark::RegisterBenchmark(
                (std::string(c.name) + (reduce ? "/reduce_to_800x600" : "/enlarge_2x")).c_str(),
                resample, c.filter, width, height)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
