#pragma once

#include "Layer.h"

namespace lumigraf {

// The rectangle a crop cuts out of a width x height working picture, edges as given
// (left may exceed right): percentages of the picture, or pixels of the full-size
// picture multiplied by the scales. The editor's overlay shows the same rectangle.
struct CropEdges {
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;
    friend bool operator==(const CropEdges&, const CropEdges&) = default;
};
CropEdges cropEdges(const TCropSettings& settings, int width, int height, double scaleX,
                    double scaleY);

// Cuts a rectangle out of the picture, but only while the context says crop layers
// are active (a batch run); the preview shows the whole picture.
class TCropLayer : public TLayer {
public:
    TCropLayer() : TLayer(lkCrop) {}
    FastBitmap Apply(FastBitmap target, const RenderContext& context) const override;
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TCropLayer>(*this); }

    TCropSettings Settings;
};

// Resamples the picture to the size the resize panel asks for (or, without an editor,
// to the size of its record, or its percentages).
class TResizeLayer : public TLayer {
public:
    TResizeLayer() : TLayer(lkResize) {}
    FastBitmap Apply(FastBitmap target, const RenderContext& context) const override;
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TResizeLayer>(*this); }

    TResizeSettings Settings;
    // Percentage mode for designs made without an editor (not part of the record).
    std::optional<double> WidthPercent;
    std::optional<double> HeightPercent;
};

// Changes no pixel: it carries the output naming rule with the stack.
class TNameLayer : public TLayer {
public:
    TNameLayer() : TLayer(lkRename) {}
    FastBitmap Apply(FastBitmap target, const RenderContext&) const override { return target; }
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TNameLayer>(*this); }

    TRenameSettings Settings;
    std::string NamePattern;
    std::string ExtensionPattern = "*";
};

} // namespace lumigraf
