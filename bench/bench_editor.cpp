// How quickly the editor answers the mouse and the keyboard on a 24-megapixel
// photograph, which it edits reduced to 800 pixels on the longer side: one drag step
// (the render in draft quality, the canvas laid out and painted, the canvas copied to
// the window), the render after the button is released and a key press in the text
// box, each against decoding an 800 x 600 JPEG, the least a picture of the preview's
// size costs to show at all. Each piece of a step is also measured alone, to see where
// the time goes.
#include "MemoryListSettings.h"
#include "Photo.h"
#include "RatioReporter.h"
#include "SampleLayers.h"
#include "editor/EditorModel.h"
#include "editor/canvas/CanvasPainter.h"
#include "editor/canvas/CanvasView.h"
#include "editor/panels/TextPanelModel.h"
#include "editor/panels/TextSettingsModel.h"
#include "imagelist/ImageList.h"
#include "layers/FrameDrawing.h"
#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"
#include "platform/AppFolder.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/text/FontEngine.h"
#include "platform/text/GlyphCoverage.h"
#include "platform/text/TextFont.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace lumigraf;
using namespace lumigraf::editor;

using lumigraf::bench::logoLayer;
using lumigraf::bench::RatioReporter;
using lumigraf::bench::runInterleaved;
using lumigraf::bench::textLayer;

namespace {

// A textured band 150 pixels wide (of the original) with an inner line, its texture
// read from the "Texture" folder beside the program, as the frame panel finds it.
std::unique_ptr<TFrameLayer> frameLayer() {
    auto layer = std::make_unique<TFrameLayer>();
    layer->TextureFile = appFolder() + "Texture/oak.jpg";
    layer->Settings.FrameSize = 150;
    layer->Settings.InnerLine = 1;
    layer->Settings.InnerLineWidth = 12;
    layer->LoadTextureChecked();
    return layer;
}

// The editor as the window holds it, with the photograph loaded, and the window's
// own copy of the canvas.
struct Editor {
    bench::ScratchDir dir;
    bench::MemoryListSettings settings;
    imagelist::ImageList list{settings, dir.file("app") + "/"};
    ProgramState program;
    EditorModel model{program, list, [] { return true; }};
    canvas::CanvasView view;
    QImage window{canvas::kCanvasWidth, canvas::kCanvasHeight, QImage::Format_RGB32};
    std::string reference; // the 800 x 600 JPEG

    Editor() {
        const std::string photo = dir.file("IMG_0001.JPG");
        bench::makeCameraPhoto(photo, 6000, 4000);
        reference = dir.file("reference.jpg");
        bench::makeCameraPhoto(reference, 800, 600);
        imagelist::NoProgress progress;
        list.AddFiles({photo}, progress);
        if (list.EntryCount() != 1 || !model.LoadCurrentPicture()) {
            throw Error("the photograph did not load into the editor");
        }
        model.layerStack().push_back(textLayer());
        model.layerStack().push_back(logoLayer());
        model.layerStack().push_back(frameLayer());
        view.firstActivation();
        view.pictureLoaded(QSize(model.SourcePicture().width(), model.SourcePicture().height()));
    }

    // The canvas painted from WorkBitmap and copied to the window, as its paint
    // handler does.
    void paintCanvas() { paintCanvas(model.WorkBitmap()); }
    void paintCanvas(const FastBitmap& work) {
        const std::optional<canvas::CanvasLayout> layout =
            view.PaintCanvas(QSize(work.width(), work.height()));
        const QImage image = canvas::paintCanvasImage(work, *layout, {});
        QPainter painter(&window);
        painter.drawImage(0, 0, image);
    }

    RenderContext context() const {
        RenderContext c;
        c.scaleX = model.PreviewScaleX();
        c.scaleY = model.PreviewScaleY();
        c.draft = program.LeftButtonDown;
        // The second line of the text shows the file name.
        c.picture.fileName = list.file_list_name(0);
        c.picture.sizeText = list.file_list_size(0);
        return c;
    }
};

// Made in main while the font engine runs, and gone before it stops.
Editor* g_editor = nullptr;

Editor& editor() {
    return *g_editor;
}

void dragStep(benchmark::State& state, bool leftButtonDown) {
    Editor& e = editor();
    e.program.LeftButtonDown = leftButtonDown;
    for (auto _ : state) {
        e.model.RenderPreview();
        e.paintCanvas();
        benchmark::DoNotOptimize(e.window.constBits());
        benchmark::ClobberMemory();
    }
}

// A key press in the text panel's box while a text layer of three lines with a
// shadow is selected: the layer takes the new lines, the picture is composed again
// (the auto-resize box is ticked, as it starts, so its figures are taken afresh)
// and the canvas painted.
void keyPress(benchmark::State& state) {
    Editor& e = editor();
    e.program.LeftButtonDown = false;
    EditorModel typing{e.program, e.list, [] { return true; }};
    if (!typing.LoadCurrentPicture()) {
        state.SkipWithError("the photograph did not load");
        return;
    }
    std::unique_ptr<TTextLayer> layer = textLayer();
    layer->Lines.push_back("All rights reserved");
    typing.layerStack().push_back(std::move(layer));
    typing.selectRow(0);
    TextSettingsModel settings(typing, {"Liberation Sans"});
    TextPanelModel panel(typing, settings);
    typing.setPanel(lkText, &panel);
    std::vector<std::string> lines = static_cast<const TTextLayer&>(*typing.layerStack()[0]).Lines;
    const std::string typed = lines[2];
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        lines[2] = longer ? typed + "." : typed;
        panel.memoChanged(lines);
        e.paintCanvas(typing.WorkBitmap());
        benchmark::DoNotOptimize(e.window.constBits());
        benchmark::ClobberMemory();
    }
    typing.setPanel(lkText, nullptr);
}

void decodeReference(benchmark::State& state) {
    const std::string& path = editor().reference;
    for (auto _ : state) {
        const Picture picture = loadPicture(path);
        benchmark::DoNotOptimize(picture.color.bits());
    }
}

// --- Each piece of a step alone -------------------------------------------------

void renderOnly(benchmark::State& state, bool leftButtonDown) {
    Editor& e = editor();
    e.program.LeftButtonDown = leftButtonDown;
    for (auto _ : state) {
        e.model.RenderPreview();
        benchmark::DoNotOptimize(e.model.WorkBitmap().bits());
    }
}

void canvasOnly(benchmark::State& state) {
    Editor& e = editor();
    e.program.LeftButtonDown = true;
    e.model.RenderPreview();
    for (auto _ : state) {
        e.paintCanvas();
        benchmark::DoNotOptimize(e.window.constBits());
        benchmark::ClobberMemory();
    }
}

// The canvas's two steps apart: resampling WorkBitmap to the fitted size onto the
// black canvas, then that and its conversion to the window's pixel format.
void canvasBitmapOnly(benchmark::State& state, bool converted) {
    Editor& e = editor();
    e.program.LeftButtonDown = true;
    e.model.RenderPreview();
    const FastBitmap& work = e.model.WorkBitmap();
    const canvas::CanvasLayout layout = *e.view.PaintCanvas(QSize(work.width(), work.height()));
    for (auto _ : state) {
        if (converted) {
            const QImage image = canvas::paintCanvasImage(work, layout, {});
            benchmark::DoNotOptimize(image.constBits());
        } else {
            const FastBitmap bitmap = canvas::paintCanvasBitmap(work, layout);
            benchmark::DoNotOptimize(bitmap.bits());
        }
    }
}

// One layer of the stack on a copy of the preview, as the render copies it.
void layerOnly(benchmark::State& state, std::size_t index, bool leftButtonDown) {
    Editor& e = editor();
    e.program.LeftButtonDown = leftButtonDown;
    const RenderContext context = e.context();
    const TLayer& layer = *e.model.layerStack().at(index);
    for (auto _ : state) {
        FastBitmap work = layer.Apply(e.model.SourcePicture(), context);
        benchmark::DoNotOptimize(work.bits());
    }
}

// The text layer without its shadow: what laying out and drawing the two lines costs.
void textWithoutShadow(benchmark::State& state) {
    Editor& e = editor();
    e.program.LeftButtonDown = true;
    const RenderContext context = e.context();
    std::unique_ptr<TTextLayer> layer = textLayer();
    layer->Settings.Shadow = 0;
    for (auto _ : state) {
        FastBitmap work = layer->Apply(e.model.SourcePicture(), context);
        benchmark::DoNotOptimize(work.bits());
    }
}

// The glyphs of the text's two lines turned into outlines and rasterised at the
// preview's font size, which the text layer does afresh at every render.
void textGlyphs(benchmark::State& state) {
    const Editor& e = editor();
    const auto scaled = [&](int length) {
        return static_cast<int>(std::lround(length * e.model.PreviewScaleY()));
    };
    const TextFont font(FontRequest{"Liberation Sans", scaled(140), scaled(60)});
    const QString lines[] = {QString::fromUtf8("\u00A9 2026 Lumigraf Studio"),
                             QString::fromStdString(e.list.file_list_name(0))};
    for (auto _ : state) {
        for (const QString& line : lines) {
            const GlyphCoverage coverage(font, line);
            benchmark::DoNotOptimize(coverage.width());
        }
    }
}

// What the frame does before drawing its band: the texture scaled to the preview,
// afresh at every render.
void frameTextureScaling(benchmark::State& state) {
    Editor& e = editor();
    const auto& frame = static_cast<const TFrameLayer&>(*e.model.layerStack().at(2));
    for (auto _ : state) {
        const FastBitmap texture = frame::scaledTexture(
            frame.resources()->texture, e.model.PreviewScaleX(), e.model.PreviewScaleY());
        benchmark::DoNotOptimize(texture.bits());
    }
}

void copyPreview(benchmark::State& state) {
    const FastBitmap& source = editor().model.SourcePicture();
    for (auto _ : state) {
        FastBitmap work = source;
        benchmark::DoNotOptimize(work.bits());
    }
}

void registerAll() {
    const auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
    };
    ms(benchmark::RegisterBenchmark("drag_step/button_down", dragStep, true));
    ms(benchmark::RegisterBenchmark("drag_step/button_up", dragStep, false));
    ms(benchmark::RegisterBenchmark("key_press/text_box", keyPress));
    ms(benchmark::RegisterBenchmark("reference/decode_jpeg_800x600", decodeReference));
    ms(benchmark::RegisterBenchmark("alone/render/button_down", renderOnly, true));
    ms(benchmark::RegisterBenchmark("alone/render/button_up", renderOnly, false));
    ms(benchmark::RegisterBenchmark("alone/canvas_paint", canvasOnly));
    ms(benchmark::RegisterBenchmark("alone/canvas_paint/resample_only", canvasBitmapOnly, false));
    ms(benchmark::RegisterBenchmark("alone/canvas_paint/resample_and_convert", canvasBitmapOnly,
                                    true));
    ms(benchmark::RegisterBenchmark("alone/copy_preview", copyPreview));
    const char* const layers[] = {"text", "logo", "frame"};
    for (std::size_t n = 0; n < std::size(layers); ++n) {
        for (const bool down : {true, false}) {
            const std::string name =
                std::string("alone/layer/") + layers[n] + (down ? "/button_down" : "/button_up");
            ms(benchmark::RegisterBenchmark(name.c_str(), layerOnly, n, down));
        }
    }
    ms(benchmark::RegisterBenchmark("alone/layer/text_without_shadow", textWithoutShadow));
    ms(benchmark::RegisterBenchmark("alone/layer/text_glyphs", textGlyphs));
    ms(benchmark::RegisterBenchmark("alone/layer/frame_texture_scaling", frameTextureScaling));
}

} // namespace

int main(int argc, char** argv) {
    FontEngineSession fonts;
    std::unique_ptr<Editor> owner;
    try {
        owner = std::make_unique<Editor>();
        g_editor = owner.get();
        const Editor& e = *owner;
        std::printf("editing %d x %d of %s (%d x %d)\n", e.model.SourcePicture().width(),
                    e.model.SourcePicture().height(), e.list.file_list_name(0).c_str(),
                    e.model.originalSize().width, e.model.originalSize().height);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    registerAll();
    RatioReporter reporter;
    if (runInterleaved(argc, argv, reporter) != 0) {
        return 1;
    }

    std::printf("\nmedian times against decoding the 800 x 600 JPEG:\n");
    reporter.printRatio("drag step, button held (draft)", "drag_step/button_down",
                        "reference/decode_jpeg_800x600", 1);
    reporter.printRatio("render after the button is up", "drag_step/button_up",
                        "reference/decode_jpeg_800x600", 3);
    reporter.printRatio("key press in the text box", "key_press/text_box",
                        "reference/decode_jpeg_800x600", 1);
    return 0;
}
