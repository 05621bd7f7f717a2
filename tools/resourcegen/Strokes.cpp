/*
 * Draws soft curved strokes into a plane as rows of overlapping round dabs. scatterFibres picks
 * random strokes and passes them to drawStroke, which wraps at the edges so the result tiles.
 */
#include "Strokes.h"

#include <cmath>
#include <numbers>

namespace lumigraf::resourcegen {

void drawStroke(Plane& plane, const Stroke& stroke) {
    const float step = 0.35f;
    // At least one step, or t would be 0 / 0 for strokes shorter than a step.
    const int steps = std::max(1, static_cast<int>(stroke.length / step));
    const float radius = stroke.width * 0.5f;
    // Coverage fades out at radius + 0.5; the rest allows for the point's place within its pixel.
    const int reach = static_cast<int>(std::ceil(radius + 1));
    float x = stroke.x;
    float y = stroke.y;
    float angle = stroke.angle;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        // Strength is about a quarter at both ends and full in the middle.
        const float taper = std::sin(std::numbers::pi_v<float> * (0.08f + 0.84f * t));
        const float value = stroke.strength * taper;
        const int cx = static_cast<int>(std::floor(x));
        const int cy = static_cast<int>(std::floor(y));
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const float px = float(cx + dx) + 0.5f - x;
                const float py = float(cy + dy) + 0.5f - y;
                const float coverage = clamp01(radius + 0.5f - std::sqrt(px * px + py * py));
                if (coverage <= 0) {
                    continue;
                }
                const int wx = ((cx + dx) % plane.width() + plane.width()) % plane.width();
                const int wy = ((cy + dy) % plane.height() + plane.height()) % plane.height();
                float& cell = plane.at(wx, wy);
                // The maximum, not a sum, because dabs 0.35 pixels apart overlap heavily and would
                // pile up.
                cell = std::max(cell, coverage * value);
            }
        }
        x += std::cos(angle) * step;
        y += std::sin(angle) * step;
        // turn is radians per pixel: 0.1 over 20 pixels bends by about 2 radians.
        angle += stroke.turn * step;
    }
}

void scatterFibres(Plane& plane, Random& random, int count, float minLength, float maxLength,
                   float minWidth, float maxWidth, float maxTurn) {
    for (int i = 0; i < count; ++i) {
        Stroke stroke;
        // The order of these seven draws is part of the result: changing it gives different fibres
        // for the same seed.
        stroke.x = random.range(0, float(plane.width()));
        stroke.y = random.range(0, float(plane.height()));
        stroke.angle = random.range(0, 2 * std::numbers::pi_v<float>);
        stroke.length = random.range(minLength, maxLength);
        stroke.turn = random.range(-maxTurn, maxTurn);
        stroke.width = random.range(minWidth, maxWidth);
        stroke.strength = random.range(0.4f, 1.0f);
        drawStroke(plane, stroke);
    }
}

} // namespace lumigraf::resourcegen
