#pragma once

#include "platform/BlendTable.h"
#include "platform/FastBitmap.h"
#include "platform/PixelRect.h"

#include <cstdint>

// The pixel routines every drawing layer composites with. A layer prepares a colour
// plane and a grey mask plane (white = opaque) of one size and hands them here.
namespace lumigraf {

// Opacity of one sample: lowering the layer's opacity subtracts from the mask
// rather than scaling it, so soft edges vanish first.
inline int effectiveAlpha(int mask, int layerAlpha) {
    const int a = mask - (255 - layerAlpha);
    return a > 0 ? a : 0;
}

// Composites colour through mask onto destination with the colour's top-left at (x, y).
void BlendMasked(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination, int x,
                 int y, int alpha);

// Composites colour turned clockwise by angle degrees. Without tile, (x, y) is where
// the colour's top-left corner lands and the colour turns about it; with tile, (x, y)
// is the destination's centre and the (larger) colour's centre lands on it.
// Fast picks the nearest colour pixel, Smooth interpolates bilinearly.
void BlendRotatedFast(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination,
                      int x, int y, int alpha, double angle, bool tile);
void BlendRotatedSmooth(const FastBitmap& colour, const FastBitmap& mask, FastBitmap& destination,
                        int x, int y, int alpha, double angle, bool tile);

// The destination pixels BlendRotatedFast or BlendRotatedSmooth (not tiled) may
// change when they composite a colourWidth x colourHeight colour.
PixelRect RotatedBlendArea(int colourWidth, int colourHeight, const FastBitmap& destination, int x,
                           int y, double angle);

// The same as tiling colour and mask into a black side x side square with
// FastBitmap::tileTo(spacing) and compositing the square in tile mode, without
// building the square.
void BlendMaskedTiled(const FastBitmap& colour, const FastBitmap& mask, int spacing, int side,
                      FastBitmap& destination, int x, int y, int alpha);
void BlendRotatedTiled(const FastBitmap& colour, const FastBitmap& mask, int spacing, int side,
                       FastBitmap& destination, int x, int y, int alpha, double angle, bool smooth);

// One averaging pass of radius r, in place: each sample becomes the mean of the four
// samples r pixels away diagonally (coordinates held inside the bitmap), reading
// values this pass has already written above and to the left.
void BlurPass(FastBitmap& bitmap, int r);
// Passes of radius n, n - 1, ..., 1; nothing for n <= 0.
void SoftenMask(FastBitmap& bitmap, int n);

double PointDistance(double x1, double y1, double x2, double y2);
// Direction from (x1, y1) to (x2, y2) in degrees, 0 <= result < 360, measured from
// the downward y axis towards the positive x axis.
double PointAngle(double x1, double y1, double x2, double y2);

} // namespace lumigraf
