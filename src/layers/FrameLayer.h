#pragma once

#include "Layer.h"

#include <memory>
#include <string>

namespace lumigraf {

// A texture file as loaded and a pattern file's colour and alpha planes. Shared
// between copies of a layer, never changed once made.
struct FrameResources {
    FastBitmap texture;
    FastBitmap patternPicture;
    FastBitmap patternMask;
};

// Decorates the picture's border: a tiled texture band outside a rectangle, ellipse or
// diamond, a ready-made frame picture with transparency stretched over the picture,
// and an outer line that may add a border.
class TFrameLayer : public TLayer {
public:
    TFrameLayer() : TLayer(lkFrame) {}
    FastBitmap Apply(FastBitmap target, const RenderContext& context) const override;
    std::unique_ptr<TLayer> clone() const override { return std::make_unique<TFrameLayer>(*this); }

    // Read TextureFile and PatternFile. A file that cannot be read leaves that element
    // out of the drawing; no message. Each returns whether its file was read.
    bool LoadTexture();
    bool LoadPattern();

    std::string TextureFile;
    std::string PatternFile;
    TFrameSettings Settings;

private:
    std::shared_ptr<const FrameResources> m_resources;
};

} // namespace lumigraf
