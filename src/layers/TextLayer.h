#pragma once

#include "Layer.h"

#include <string>
#include <vector>

namespace lumigraf {

// A block of multi-line text: font, size, style, colour, optional blurred shadow and
// opaque line backgrounds, opacity, rotation about the block's centre, optional tiles
// over the whole picture. Placed by its centre as fractions of the picture's size.
class TTextLayer : public TLayer {
public:
    TTextLayer() : TLayer(lkText) {}
    FastBitmap Apply(FastBitmap target, const RenderContext& context) const override;
    // The block's size as Apply measures it before any stretching, without drawing:
    // what an observer is told the watermark's size is when auto resize is off.
    WatermarkSize Measure(const RenderContext& context) const;
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TTextLayer>(*this); }

    std::vector<std::string> Lines; // UTF-8, placeholders unexpanded
    std::string FontName = "Arial";
    TTextSettings Settings;
};

} // namespace lumigraf
