/*
 * Draws a mitred picture frame from a height function and a colour function. drawMoulding takes
 * nine samples in a pixel, and sampleAt assigns a sample to the nearest side, measures the surface
 * slope there and asks the moulding for a colour. The profile functions at the top are building
 * blocks for such height functions.
 */
#include "Moulding.h"

#include <array>
#include <cmath>

namespace lumigraf::resourcegen {

float halfRound(float t, float t0, float t1, float base, float rise) {
    // Maps t0..t1 to -1..1, so t0 and t1 must differ. Over 0..10, t = 2 gives x = -0.6 and a
    // height of base + 0.8 * rise; outside the range the height stays at base.
    const float x = (2 * t - t0 - t1) / (t1 - t0);
    return base + rise * std::sqrt(std::max(0.0f, 1 - x * x));
}

float ogee(float t, float t0, float t1, float h0, float h1) {
    return mixf(h0, h1, smoothstep(t0, t1, t));
}

float cove(float t, float t0, float t1, float h0, float h1) {
    // Steep at t0 and level at t1: from 10 down to 0, x = 0.4 has already dropped to 2. Clamping
    // holds h0 before the range and h1 after it.
    const float x = clamp01((t - t0) / (t1 - t0));
    return h1 + (h0 - h1) * (1 - std::sqrt(std::max(0.0f, 1 - (1 - x) * (1 - x))));
}

namespace {

struct SideFrame {
    float ax, ay; // along the side
    float ix, iy; // inward
};

// In the order of the side numbers, with y pointing down. sampleAt uses these to turn slopes along
// and across a side into picture x and y.
constexpr std::array<SideFrame, 4> kSides = {{
    {1, 0, 0, 1},  // top
    {0, 1, -1, 0}, // right
    {1, 0, 0, -1}, // bottom
    {0, 1, 1, 0},  // left
}};

struct Sample {
    Color colour;
    bool inFrame = false;
};

Sample sampleAt(const Moulding& m, float x, float y, int w, int h) {
    // Distances to the top, right, bottom and left edges. The smallest picks the side, which puts
    // the mitres on the 45 degree diagonals; on a tie the lower number wins.
    const std::array<float, 4> t = {y, float(w) - x, float(h) - y, x};
    int side = 0;
    for (int k = 1; k < 4; ++k) {
        if (t[k] < t[side]) {
            side = k;
        }
    }
    Sample sample;
    const float across = t[side];
    if (across >= m.width || across < 0) {
        return sample;
    }
    sample.inFrame = true;
    const float s = (side == 0 || side == 2) ? x : y;
    const float length = float((side == 0 || side == 2) ? w : h);
    const auto height = [&](float ds, float dt) {
        // The probes below reach up to 1.5 pixels past either edge of the profile and 0.35 past
        // the ends of the side, so the height function must accept such arguments.
        return m.height(s + ds, across + dt, side, length);
    };
    constexpr float e = 0.35f;
    const float h0 = height(0, 0);
    const float dt = (height(0, e) - height(0, -e)) / (2 * e);
    const float ds = (height(e, 0) - height(-e, 0)) / (2 * e);
    const SideFrame& f = kSides[side];
    MouldingPoint p;
    p.s = s;
    p.t = across;
    p.side = side;
    p.length = length;
    p.height = h0;
    // Second difference with a step of 1.5, divided by the step squared.
    p.hollow = (height(0, 1.5f) + height(0, -1.5f) - 2 * h0) / 2.25f;
    p.normal = normalFromSlope(ds * f.ax + dt * f.ix, ds * f.ay + dt * f.iy);
    sample.colour = m.colour(p);
    // The hairline where two lengths meet at the mitre.
    float second = 1e9f;
    for (int k = 0; k < 4; ++k) {
        if (k != side) {
            second = std::min(second, t[k]);
        }
    }
    // The gap is 0 on the mitre itself. With joint 0.4 the colour is scaled by 0.6 there, by 0.8
    // at a gap of 0.45, and is unchanged from 0.9 on.
    const float gap = second - across;
    if (gap < 0.9f) {
        sample.colour = sample.colour * (1 - m.joint * (1 - gap / 0.9f));
    }
    return sample;
}

} // namespace

Image drawMoulding(int width, int height, const Moulding& moulding) {
    Image image(width, height, Color(), 0);
    constexpr int kSub = 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float edge =
                std::min({float(x), float(y), float(width - 1 - x), float(height - 1 - y)});
            // Skips the opening. Samples lie inside their pixel, so none of those skipped could
            // fall within the width.
            if (edge > moulding.width + 1) {
                continue;
            }
            Color sum;
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Sample sample =
                        sampleAt(moulding, float(x) + (float(sx) + 0.5f) / kSub,
                                 float(y) + (float(sy) + 0.5f) / kSub, width, height);
                    if (sample.inFrame) {
                        sum += sample.colour;
                        ++inside;
                    }
                }
            }
            if (inside > 0) {
                // The average is over the samples inside only, so partly covered pixels keep their
                // full colour and the loss goes into alpha. At width 80.4, one sample column of
                // pixel 80 is inside, giving coverage 3/9.
                image.at(x, y) = sum * (1.0f / float(inside));
                image.alphaAt(x, y) = float(inside) / float(kSub * kSub);
            }
        }
    }
    return image;
}

} // namespace lumigraf::resourcegen
