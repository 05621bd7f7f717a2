// The frame layer on a 24-megapixel photograph, as the batch run applies it to every
// picture. Apply takes its picture by value, so every iteration includes copying the
// photograph; `copy_only` measures that copy alone.

#include "layers/FrameLayer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <string>

using namespace lumigraf;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Fills a bitmap with two gradients plus noise from a fixed seed, so each run works on identical
// pixels. Every pixel is written, which is why the bitmap may start uninitialised.
FastBitmap noisy(int width, int height, std::uint32_t seed) {
    FastBitmap p(width, height, FastBitmap::Uninitialized{});
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = p.row(y);
        for (int x = 0; x < width; ++x, row += 3) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0 to 15. The gradients reach at most 199, so the sum stays
            // within 214 and never wraps in a byte; halfway across, row[0] lies between 100 and
            // 115.
            const int noise = static_cast<int>(state >> 28);
            row[0] = static_cast<std::uint8_t>(x * 200 / width + noise);
            row[1] = static_cast<std::uint8_t>(y * 200 / height + noise);
            row[2] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return p;
}

// A frame picture's alpha: opaque along the edges, clear inside, a soft step between.
FastBitmap patternMask(int width, int height) {
    FastBitmap mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            // Distance to the nearest edge decides the alpha: up to 80 pixels in it is 255, at 90
            // it is 10 * 255 / 20 = 127, and from 100 on it is 0.
            const int alpha = std::clamp((100 - edge) * 255 / 20, 0, 255);
            std::uint8_t* p = mask.row(y) + 3 * x;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(alpha);
        }
    }
    return mask;
}

// Generated on the first call and shared by reference afterwards, so the 72 million bytes are
// built once. Callers that need to change the pixels must work on a copy.
const FastBitmap& photo() {
    static const FastBitmap picture = noisy(kWidth, kHeight, 1);
    return picture;
}

TFrameLayer frame(const std::function<void(TFrameLayer&)>& setUp) {
    TFrameLayer layer;
    // Switched off here so that a case has to ask for the texture. The texture and pattern planes
    // are set for each case regardless, which leaves the choice to Settings alone.
    layer.Settings.Texture = 0;
    layer.setTexture(noisy(128, 128, 2));
    layer.setPatternPlanes(noisy(1000, 750, 4), patternMask(1000, 750));
    // Runs last, so a case's settings win over those above.
    setUp(layer);
    return layer;
}

// The layer and context are made outside the loop; only Apply, with its copy of the photograph,
// and the release of the result are timed. DoNotOptimize and ClobberMemory keep the compiler from
// dropping pixel writes that nothing reads.
void apply(benchmark::State& state, const TFrameLayer& layer) {
    const RenderContext context;
    for (auto _ : state) {
        FastBitmap result = layer.Apply(photo(), context);
        benchmark::DoNotOptimize(result.bits());
        benchmark::ClobberMemory();
    }
}

void copyOnly(benchmark::State& state) {
    for (auto _ : state) {
        FastBitmap copy = photo();
        benchmark::DoNotOptimize(copy.bits());
        benchmark::ClobberMemory();
    }
}

void registerAll() {
    struct Case {
        const char* name;
        std::function<void(TFrameLayer&)> setUp;
    };
    // A case lists only what it changes from frame()'s base. The rest stays at the layer's
    // defaults, so changing a default in TFrameLayer also changes what these cases measure.
    const Case cases[] = {
        {"texture/rectangle_soft", [](TFrameLayer& l) { l.Settings.Texture = 1; }},
        {"texture/rectangle_size300_line",
         [](TFrameLayer& l) {
             l.Settings.Texture = 1;
             l.Settings.FrameSize = 300;
             l.Settings.InnerLine = 1;
             l.Settings.InnerLineWidth = 20;
         }},
        {"texture/ellipse_soft",
         [](TFrameLayer& l) {
             l.Settings.Texture = 1;
             l.Settings.Shape = 1;
         }},
        {"texture/diamond_line",
         [](TFrameLayer& l) {
             l.Settings.Texture = 1;
             l.Settings.Shape = 2;
             l.Settings.InnerLine = 1;
             l.Settings.InnerLineWidth = 20;
         }},
        {"pattern/plain", [](TFrameLayer& l) { l.Settings.Pattern = 1; }},
        {"pattern/plain_offset",
         [](TFrameLayer& l) {
             l.Settings.Pattern = 1;
             l.Settings.PatternOffsetX = 40;
             // Opposite signs let one case cover both a positive and a negative offset.
             l.Settings.PatternOffsetY = -25;
         }},
        {"pattern/lanczos3",
         [](TFrameLayer& l) {
             l.Settings.Pattern = 1;
             l.Settings.HighQuality = 1;
             l.Settings.LowQuality = 0;
         }},
        {"outer_line/border_40_lines_12",
         [](TFrameLayer& l) {
             l.Settings.OuterLine = 1;
             l.Settings.FrameWidth = 40;
             l.Settings.LineWidth = 12;
         }},
        {"all/texture_pattern_line",
         [](TFrameLayer& l) {
             // LineWidth stays at its default here, unlike in the outer line case, so this time is
             // not simply the sum of the separate ones.
             l.Settings.Texture = 1;
             l.Settings.Pattern = 1;
             l.Settings.OuterLine = 1;
             l.Settings.FrameWidth = 40;
         }},
    };
    // Process CPU time counts the work of all threads, not just the calling one, and real time
    // decides how many iterations are run.
    benchmark::RegisterBenchmark("copy_only", copyOnly)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    for (const Case& c : cases) {
        // Registration keeps its own copy of the layer, so the local cases may go away before the
        // benchmarks run.
        benchmark::RegisterBenchmark(c.name, apply, frame(c.setUp))
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
}

} // namespace

// Registration has to come before RunSpecifiedBenchmarks, which applies the filter read by
// Initialize: --benchmark_filter=texture/ runs just the four cases with that prefix. The layers of
// all cases are built even then.
int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
