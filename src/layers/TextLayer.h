#pragma once

#include "Anchor.h"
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
    // `scaleX` and `scaleY` are those of the picture it would be drawn on.
    WatermarkSize Measure(const PictureFacts& picture, double scaleX, double scaleY) const;
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TTextLayer>(*this); }

    std::vector<std::string> Lines; // UTF-8, placeholders unexpanded
    std::string FontName = "Arial";
    TTextSettings Settings;
    // Puts the block flush with an edge or corner of each picture, by the block's size
    // in that picture, in place of the record's centre; Margin keeps it that fraction
    // of the picture's shorter side away from the edges. Not part of the record: a
    // design holds them, a template cannot.
    TAnchor Anchor = anNone;
    double Margin = 0;
};

} // namespace lumigraf
