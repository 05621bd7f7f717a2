// libFuzzer target for one design reader, chosen at build time: templates
// (LUMIGRAF_FUZZ_TEMPLATE) or JSON designs. A design the reader accepts is rendered
// onto a small picture as a batch run renders it, so that every value the readers let
// through is also drawn. Any outcome but a render or lumigraf::Error is a finding.
#include "layers/DesignJson.h"
#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/Layer.h"
#include "layers/TemplateFile.h"
#include "platform/Error.h"
#include "platform/Limits.h"
#include "platform/text/FontEngine.h"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

lumigraf::LayerStack parsed(const std::uint8_t* data, std::size_t size) {
#ifdef LUMIGRAF_FUZZ_TEMPLATE
    return lumigraf::parseTemplate({data, size}, std::nullopt);
#else
    return lumigraf::parseDesignJson({reinterpret_cast<const char*>(data), size}, "/designs");
#endif
}

// A picture with something in every channel, so that blends and crops have work.
lumigraf::FastBitmap samplePicture(int width, int height) {
    lumigraf::FastBitmap picture(width, height, lumigraf::FastBitmap::Uninitialized{});
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            row[3 * x] = static_cast<std::uint8_t>(4 * x);
            row[3 * x + 1] = static_cast<std::uint8_t>(5 * y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return picture;
}

} // namespace

// Fontconfig keeps what it reads about the fonts until the process ends; the leak
// check at exit would report that as a finding of whatever input ran last.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Text layers need the font engine, which needs no screen on this platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static lumigraf::FontEngineSession fonts;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const lumigraf::FastBitmap picture = samplePicture(64, 48);
    static const lumigraf::FastBitmap logo = samplePicture(12, 8);
    static const lumigraf::FastBitmap texture = samplePicture(9, 7);
    lumigraf::LayerStack stack;
    try {
        stack = parsed(data, size);
    } catch (const lumigraf::Error&) {
        return 0;
    }
    // Layers load no files here: image and frame layers are handed small pictures of
    // their own instead, so that their placement and drawing are reached too.
    for (const std::unique_ptr<lumigraf::TLayer>& layer : stack) {
        if (auto* image = dynamic_cast<lumigraf::TImageLayer*>(layer.get())) {
            image->setPlanes(logo, logo);
        } else if (auto* frame = dynamic_cast<lumigraf::TFrameLayer*>(layer.get())) {
            frame->setTexture(texture);
            frame->setPatternPlanes(picture, picture);
        }
    }
    lumigraf::RenderContext context;
    context.cropActive = true;
    context.picture.fileName = "fuzz.jpg";
    context.picture.sizeText = "64 x 48";
    try {
        // A watermark three hundred times the picture reaches every placement rule; the
        // instrumented build needs seconds for a few million pixels of shadow, which
        // the fuzzer would take for a hang.
        const lumigraf::PixelBudget budget(1 << 20);
        const lumigraf::FastBitmap result = lumigraf::ApplyStack(stack, picture, context);
        (void)result;
    } catch (const lumigraf::Error&) {
    }
    return 0;
}
