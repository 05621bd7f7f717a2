#pragma once

#include "Image.h"

namespace lumigraf::resourcegen {

// Signed distance in pixels from (x, y) to a rectangle with rounded corners centred
// on (cx, cy) with half sizes hw, hh and corner radius r: negative inside.
float roundedBoxDistance(float x, float y, float cx, float cy, float hw, float hh, float r);

// The part of a pixel covered by a shape, from the signed distance at its centre.
inline float coverage(float signedDistance) {
    return clamp01(0.5f - signedDistance);
}

// Puts a soft shadow of everything drawn so far under it: the image's own coverage,
// moved by (dx, dy), blurred and darkened to `opacity`. Shadows fall inside a frame's
// opening onto the picture as well as outside it.
void castShadow(Image& image, float dx, float dy, float sigma, float opacity,
                Color colour = Color());

// The coverage of a shape given by a signed distance function, 4 x 4 samples a pixel,
// for shapes whose distance is only approximate (noise-bent edges).
template <typename Distance>
float supersampledCoverage(float x, float y, const Distance& distance) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            if (distance(x + (float(sx) + 0.5f) / 4, y + (float(sy) + 0.5f) / 4) < 0) {
                ++inside;
            }
        }
    }
    return float(inside) / 16.0f;
}

} // namespace lumigraf::resourcegen
