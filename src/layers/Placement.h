#pragma once

#include "Layer.h"

namespace lumigraf {

// How a text block or a watermark picture is put on the picture once its colour and
// mask planes are made. Both drawing kinds share these rules.
struct WatermarkDrawing {
    Centre centre;
    int alpha = 255;
    int angle = 0; // degrees clockwise; 0 and 360 mean none
    bool tile = false;
    int tileSpacing = 0; // working pixels
    bool draft = false;
    AreaSource* areaSource = nullptr; // asked for the pixels before they are composited
};

// Places and composites colour/mask (the watermark at its drawn size) onto target.
// A watermark that runs over an edge is shrunk, keeping its aspect ratio (never
// below 20 pixels wide), by resampling `sourceColour`/`sourceMask` (the planes it was
// made from) anew; a tiled one is repeated over a square that covers the picture at
// any angle. Returns the size of the colour as drawn.
std::pair<int, int> placeWatermark(FastBitmap& target, const FastBitmap& sourceColour,
                                   const FastBitmap& sourceMask, const FastBitmap& colour,
                                   const FastBitmap& mask, const WatermarkDrawing& drawing);

// A bilinear resample to width x height; an empty bitmap when either is not positive.
FastBitmap stretched(const FastBitmap& source, long long width, long long height);

} // namespace lumigraf
