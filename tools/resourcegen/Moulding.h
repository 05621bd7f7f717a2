#pragma once

#include "Image.h"

#include <functional>

namespace lumigraf::resourcegen {

// What a moulding's material sees at one point of its surface.
struct MouldingPoint {
    float s = 0;      // along the side, pixels from the side's start
    float t = 0;      // across, pixels from the outer edge
    int side = 0;     // 0 top, 1 right, 2 bottom, 3 left
    float length = 0; // length of this side
    float height = 0;
    float hollow = 0; // curvature across the profile: positive in coves
    Vec3 normal;      // in picture space, lit by lightDirection()
};

// A picture frame moulding: four lengths of one profile, mitred at the corners like a
// joiner's frame, so the light falls differently on each side.
struct Moulding {
    float width = 80; // from the picture's edge to the sight edge
    // Height of the surface, pixels; ornaments may depend on s.
    std::function<float(float s, float t, int side, float length)> height;
    std::function<Color(const MouldingPoint&)> colour;
    float joint = 0.4f; // darkness of the hairline at each mitre
};

// The moulding over a transparent width x height picture.
Image drawMoulding(int width, int height, const Moulding& moulding);

// Shapes a profile is made of, each over [t0, t1] of the width.
float halfRound(float t, float t0, float t1, float base, float rise);
// A smooth step from h0 at t0 to h1 at t1 (an ogee when rising, a cove falling).
float ogee(float t, float t0, float t1, float h0, float h1);
// A concave quarter from h0 at t0 down to h1 at t1.
float cove(float t, float t0, float t1, float h0, float h1);

} // namespace lumigraf::resourcegen
