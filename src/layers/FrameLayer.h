#pragma once

#include "Layer.h"
#include "platform/Picture.h"

#include <array>
#include <cstdint>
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
    // LoadTexture switches the texture off (Settings.Texture = 0) when its file is
    // missing or unreadable. LoadPattern reads only when RequestedPattern differs from
    // LoadedPattern or no pattern is held yet; a file that is not a 32-bit picture
    // keeps the planes the layer has.
    bool LoadTexture();
    bool LoadPattern();
    // The same, except that a file that is named while its element is switched on
    // must be read: otherwise Error naming the file and saying why, with the layer
    // left as it was. An empty name, or a named file whose element is off, is
    // handled as above.
    void LoadTextureChecked();
    void LoadPatternChecked();

    // The planes the editor's frame panel already holds, handed over as they are.
    void setTexture(FastBitmap texture);
    // Throws Error when the two planes differ in size.
    void setPatternPlanes(FastBitmap picture, FastBitmap mask);
    const std::shared_ptr<const FrameResources>& resources() const { return m_resources; }

    // The diamond's five points (x, y pairs) on a working picture of this size, as
    // Apply draws them; the record's DiamondPoints are not written while rendering.
    std::array<std::int32_t, 10> diamondPoints(int width, int height,
                                               const RenderContext& context) const;

    std::string TextureFile;
    std::string PatternFile;
    TFrameSettings Settings;

private:
    // Whether LoadPattern has to read: another pattern was asked for, or none is held.
    bool patternWanted() const;
    void takePattern(Picture picture);

    std::shared_ptr<const FrameResources> m_resources;
};

} // namespace lumigraf
