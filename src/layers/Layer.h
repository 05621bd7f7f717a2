#pragma once

#include "LayerRecords.h"
#include "Rounding.h"
#include "TextMacros.h"
#include "platform/FastBitmap.h"
#include "platform/PixelRect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumigraf {

class TLayer;

struct Centre {
    double x = 0.5; // fractions of the picture's width and height
    double y = 0.5;
};

// What a drawing layer measures while it renders, for the editor that shows it.
struct WatermarkSize {
    int textWidth = 0; // text layers: the widest line, working pixels
    int boxWidth = 0;  // text layers: the box as measured before any stretching
    int boxHeight = 0;
    int width = 0; // the watermark as drawn (text block or image), working pixels
    int height = 0;
    // The centre an anchored watermark was placed by, worked out from its size in this
    // picture; none for a watermark placed by its own centre.
    std::optional<Centre> anchoredCentre;
};

// The editor's side of a render: it learns what the watermarks measured and where the
// anchored ones went. Observing changes no pixel: a render with an observer gives the
// same picture as one without.
class RenderObserver {
public:
    virtual ~RenderObserver() = default;
    // After a text or image layer has drawn: the sizes its record's output fields hold.
    virtual void watermarkDrawn(const TLayer& layer, const WatermarkSize& size) = 0;
};

// Makes the picture's pixels on demand: a render over a picture whose pixels exist
// only where something is drawn (a JPEG marked block by block) asks for each
// rectangle a layer is about to composite into, before it reads any of it.
class AreaSource {
public:
    virtual ~AreaSource() = default;
    virtual void prepare(FastBitmap& target, PixelRect area) = 0;
};

// Everything a render reads besides the picture and the layers. composePicture fills
// it for every caller (Composition.h).
struct RenderContext {
    // Edited size / original size: lengths in original pixels are multiplied by these.
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool draft = false;                 // faster, rougher drawing while the mouse button is held
    bool cropActive = false;            // crop layers cut only in a batch run
    PictureFacts picture;               // what text placeholders show
    RenderObserver* observer = nullptr; // the editor, when there is one
    AreaSource* areaSource = nullptr;   // null: every pixel of the picture is there
};

// One layer of the stack. Apply takes the working bitmap and returns the bitmap that
// is the working bitmap from then on: the same one drawn on, or a new one of another
// size. A layer never changes during a render, so one stack can render several
// pictures at once.
class TLayer {
public:
    explicit TLayer(TLayerKind kind) : Kind(kind) {}
    virtual ~TLayer() = default;
    TLayer(const TLayer&) = default;
    TLayer& operator=(const TLayer&) = default;

    virtual FastBitmap Apply(FastBitmap target, const RenderContext& context) const = 0;
    virtual std::unique_ptr<TLayer> clone() const = 0;

    TLayerKind Kind;
    bool Enabled = true;
};

using LayerStack = std::vector<std::unique_ptr<TLayer>>;

// A copy of every layer, in order (pictures and textures are shared, not copied).
LayerStack cloneStack(const LayerStack& stack);

// Applies every enabled layer in stack order, the crop layer last (of several, the
// last one wins).
FastBitmap ApplyStack(const LayerStack& stack, FastBitmap picture, const RenderContext& context);

} // namespace lumigraf
