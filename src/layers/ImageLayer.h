#pragma once

#include "Anchor.h"
#include "Layer.h"

#include <memory>
#include <string>

namespace lumigraf {

// The watermark picture of an image layer at its file's size: the colour composited
// over white and the alpha channel as a grey mask (white = opaque). Shared between
// copies of a layer, never changed once made.
struct WatermarkPlanes {
    FastBitmap picture;
    FastBitmap mask;
};

// Stamps a picture (a logo, a signature) with an opacity, a size in percent of its own
// or relative to the picture's width, rotation about its centre and optional tiles.
class TImageLayer : public TLayer {
public:
    TImageLayer() : TLayer(lkImage) {}
    FastBitmap Apply(FastBitmap target, const RenderContext& context) const override;
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TImageLayer>(*this); }

    // Reads FileName. A missing or unreadable file keeps the planes the layer has;
    // returns whether the file was read. For the editor, which opens a design whose
    // logo has gone and lets the user pick another.
    bool Load();
    // Reads FileName, throwing Error that names the file and says why it cannot be
    // used (missing, a folder, empty, damaged, no picture, too large), or that the
    // layer names no file at all.
    void LoadChecked();
    void setPlanes(FastBitmap picture, FastBitmap mask);
    const std::shared_ptr<const WatermarkPlanes>& planes() const { return m_planes; }

    std::string FileName;
    TImageSettings Settings;
    // As a text layer's: flush with an edge or corner of each picture, by the
    // watermark's size there, Margin away from it. Not part of the record.
    TAnchor Anchor = anNone;
    double Margin = 0;

private:
    std::shared_ptr<const WatermarkPlanes> m_planes;
};

// The planes of a picture file: colour over white, alpha as grey (all white without
// alpha). Throws Error when the file cannot be read.
WatermarkPlanes loadWatermarkPlanes(const std::string& path);

} // namespace lumigraf
