/*
 * Measures rounded rectangles and lays a blurred, shifted copy of an image's coverage beneath it.
 */
#include "Shapes.h"

#include <cmath>

namespace lumigraf::resourcegen {

float roundedBoxDistance(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // Measures to the box shrunk by r, then subtracts r. With half sizes 10 and 5 and r = 2, (11,
    // 0) from the centre gives 3 - 2 = 1.
    const float qx = std::abs(x - cx) - (hw - r);
    const float qy = std::abs(y - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void castShadow(Image& image, float dx, float dy, float sigma, float opacity, Color colour) {
    const int w = image.width();
    const int h = image.height();
    Plane shadow(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Outside the picture the frame continues, so edges repeat.
            shadow.at(x, y) = image.alpha().clamped(static_cast<int>(std::lround(float(x) - dx)),
                                                    static_cast<int>(std::lround(float(y) - dy)));
        }
    }
    blur(shadow, sigma, false);
    Image below(w, h, colour, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            below.alphaAt(x, y) = shadow.at(x, y) * opacity;
        }
    }
    image.placeOver(below);
}

} // namespace lumigraf::resourcegen
