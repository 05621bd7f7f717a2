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

// The largest pixel size the resize panel's boxes take.
inline constexpr int kMaxResizeWidth = 8888;
inline constexpr int kMaxResizeHeight = 6666;

// The resize panel's choice: a pixel size as typed, or percentages.
struct ResizePanelState {
    bool pixelMode = true;
    std::string widthText; // the pixel boxes as typed: a box that does not parse keeps the size
    std::string heightText;
    double widthPercent = 100;
    double heightPercent = 100;
};

// Resamples the picture to its percentages of the picture's size, or else to the
// record's pixel size (of the full-size picture); a side without a size of its own
// (0, -1) keeps the picture's.
class TResizeLayer : public TLayer {
public:
    TResizeLayer() : TLayer(lkResize) {}
    FastBitmap Apply(FastBitmap target, const RenderContext& context) const override;
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TResizeLayer>(*this); }

    // Takes the size the resize panel asks for, which is where the editor keeps it: the
    // pixel boxes into NewWidth and NewHeight, or -1, -1 and the percentages.
    void followPanel(const ResizePanelState& panel);

    TResizeSettings Settings;
    // Percentage mode (not part of the record, whose NewWidth and NewHeight are -1).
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
