// What a watermark costs next to what a batch pays anyway: every render of a
// full-size picture is measured against decoding that picture's JPEG, and a preview
// render against scaling the preview onto the editor's canvas.
#include "Photo.h"
#include "SampleLayers.h"
#include "layers/Composition.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"
#include "platform/ImageIO.h"
#include "platform/text/FontEngine.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace lumigraf;
using lumigraf::bench::logoLayer;
using lumigraf::bench::textLayer;

namespace {

struct Photo24 {
    Bytes jpeg;
    FastBitmap picture;
    FastBitmap preview;
    PreviewSize previewSize;
};

const Photo24& photo() {
    static const Photo24 p = [] {
        bench::ScratchDir dir;
        const std::string path = dir.file("photo24.jpg");
        bench::makeCameraPhoto(path, 6000, 4000);
        Photo24 result;
        result.jpeg = readFileBytes(path);
        result.picture = decodePicture(result.jpeg, ".jpg").color;
        result.previewSize = previewSize(6000, 4000);
        result.preview = previewBitmap(result.picture, result.previewSize);
        return result;
    }();
    return p;
}

LayerStack design(bool tiledAndTurned) {
    LayerStack stack;
    stack.push_back(textLayer(tiledAndTurned));
    stack.push_back(logoLayer());
    return stack;
}

RenderContext fullSize() {
    RenderContext context;
    context.cropActive = true;
    context.picture.fileName = "IMG_0001.JPG";
    context.picture.sizeText = "6000 x 4000";
    return context;
}

void BM_DecodeJpeg24(benchmark::State& state) {
    const Bytes& jpeg = photo().jpeg;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodePicture(jpeg, ".jpg"));
    }
}

// The picture is copied outside the timing: a batch renders onto the decoded
// picture itself.
void renderStack(benchmark::State& state, const LayerStack& stack) {
    const RenderContext context = fullSize();
    FastBitmap work = photo().picture;
    for (auto _ : state) {
        state.PauseTiming();
        work = photo().picture;
        state.ResumeTiming();
        work = ApplyStack(stack, std::move(work), context);
        benchmark::DoNotOptimize(work.bits());
    }
}

void BM_RenderTextAndLogo24(benchmark::State& state) {
    renderStack(state, design(false));
}
void BM_RenderTiledTurnedTextAndLogo24(benchmark::State& state) {
    renderStack(state, design(true));
}

// The two layers apart, to see where the time goes.
void BM_RenderText24(benchmark::State& state) {
    LayerStack stack;
    stack.push_back(textLayer(state.range(0) != 0));
    renderStack(state, stack);
}
void BM_RenderLogo24(benchmark::State& state) {
    LayerStack stack;
    stack.push_back(logoLayer());
    renderStack(state, stack);
}

// The editor's preview while the user drags a slider: a turned text and logo on the
// 800 x 533 preview, smooth.
void BM_PreviewRenderTurned(benchmark::State& state) {
    LayerStack stack = design(false);
    static_cast<TTextLayer&>(*stack[0]).Settings.Angle = 30;
    static_cast<TImageLayer&>(*stack[1]).Settings.Angle = 30;
    RenderContext context = fullSize();
    context.cropActive = false;
    context.scaleX = photo().previewSize.scaleX;
    context.scaleY = photo().previewSize.scaleY;
    FastBitmap work;
    for (auto _ : state) {
        work =
            ApplyStack(stack, photo().preview, context); // copies the preview, as the editor does
        benchmark::DoNotOptimize(work.bits());
    }
}

// What every frame of a drag pays anyway: the preview scaled onto the 433 x 330 canvas.
void BM_PreviewToCanvas(benchmark::State& state) {
    const FastBitmap& preview = photo().preview;
    FastBitmap canvas(433, 289);
    for (auto _ : state) {
        preview.resampleTo(canvas);
        benchmark::DoNotOptimize(canvas.bits());
    }
}

} // namespace

BENCHMARK(BM_DecodeJpeg24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTextAndLogo24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTiledTurnedTextAndLogo24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderText24)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLogo24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewRenderTurned)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PreviewToCanvas)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    FontEngineSession fonts;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
