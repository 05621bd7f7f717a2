#include "../Noise.h"
#include "../Shapes.h"
#include "Patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lumigraf::resourcegen {

namespace {

// Soft darkening or lightening towards the edges, strongest in the corners, and
// nothing at all over the middle of the picture.
Image vignette(int width, int height, Color colour, float strength) {
    Image image(width, height, colour, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float nx = std::abs(float(x) + 0.5f - width * 0.5f) / (width * 0.5f);
            const float ny = std::abs(float(y) + 0.5f - height * 0.5f) / (height * 0.5f);
            // A superellipse follows the picture's rectangle more than a circle does.
            const float r = std::pow(std::pow(nx, 2.4f) + std::pow(ny, 2.4f), 1 / 2.4f);
            const float t = smoothstep(0.6f, 1.36f, r);
            image.alphaAt(x, y) = strength * std::pow(t, 1.2f);
        }
    }
    return image;
}

} // namespace

Image blackVignette(int width, int height) {
    return vignette(width, height, Color::hex(0x000000), 0.96f);
}

Image whiteVignette(int width, int height) {
    return vignette(width, height, Color::hex(0xFFFFFF), 0.97f);
}

namespace {

// One pass of a broad dry brush along an edge: solid where the brush was loaded,
// breaking into straight bristle streaks towards its inner side and its ends.
struct BrushPass {
    int side;
    float start; // along the side, pixels
    float length;
    float reach; // how far in from the edge the paint goes
    int seed;
};

float passCover(const BrushPass& pass, float s, float t, const Noise& bristles, const Noise& gaps) {
    const float u = (s - pass.start) / pass.length;
    if (u < -0.05f || u > 1.05f) {
        return 0;
    }
    // The brush lifts at both ends of the stroke.
    const float ends = smoothstep(-0.05f, 0.12f, u) * smoothstep(1.05f, 0.8f, u);
    const float lane = float(pass.seed) * 97.0f;
    // How far in the paint reaches wanders slowly along the stroke.
    const float reach = pass.reach * (0.5f + 0.5f * ends) *
                        (1 + 0.18f * gaps.gradient(s / 150 + lane, 0.5f, 1 << 12, 4));
    // Each bristle leaves its own line along the edge: paint in runs of tens of pixels,
    // rarer the further in. Bristles clump into bands a few pixels wide.
    const float bristle = 1.3f * bristles.gradient(s / 90 + lane, t / 0.55f, 1 << 14, 1 << 14) +
                          0.5f * bristles.gradient(s / 240 + lane, t / 5.0f, 1 << 12, 1 << 12);
    const float loaded = 1 - smoothstep(reach * 0.4f, reach * 1.4f, t);
    const float cover = smoothstep(-0.12f, 0.12f, bristle + loaded * 1.6f - 0.8f);
    return cover;
}

} // namespace

Image brushEdge(int width, int height) {
    // Black paint laid along each edge in a few overlapping strokes of a broad dry brush,
    // with fine spatters just beyond.
    const Noise bristles(3302);
    const Noise gaps(3303);
    Random random(3301);
    std::vector<BrushPass> passes;
    for (int side = 0; side < 4; ++side) {
        const float length = float(side % 2 == 0 ? width : height);
        float start = -random.range(60, 160);
        while (start < length) {
            const float stroke = random.range(380, 640);
            passes.push_back(
                {side, start, stroke, random.range(42, 70), static_cast<int>(passes.size())});
            start += stroke * random.range(0.55f, 0.8f);
        }
    }
    Image image(width, height, Color::hex(0x0D0D0D), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const std::array<float, 4> across = {py, float(width) - px, float(height) - py, px};
            const std::array<float, 4> along = {px, py, px, py};
            // The very edge is always covered: the paint runs off the picture.
            float paint = smoothstep(22, 16, *std::min_element(across.begin(), across.end()));
            for (const BrushPass& pass : passes) {
                if (across[pass.side] < 110) {
                    paint = std::max(paint, passCover(pass, along[pass.side], across[pass.side],
                                                      bristles, gaps));
                }
            }
            image.alphaAt(x, y) = paint;
        }
    }
    // Fine spatters thrown off the brush, close to the painted edge.
    for (int i = 0; i < 90; ++i) {
        const int side = random.below(4);
        const float s = random.uniform();
        const float t = random.range(50, 95);
        const float radius = random.range(0.5f, 1.6f);
        const float cx = side == 0 ? s * width : side == 1 ? width - t : side == 2 ? s * width : t;
        const float cy = side == 0   ? t
                         : side == 1 ? s * height
                         : side == 2 ? height - t
                                     : s * height;
        for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y) {
            for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) {
                    continue;
                }
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - radius;
                image.alphaAt(x, y) = std::max(image.alphaAt(x, y), coverage(d) * 0.9f);
            }
        }
    }
    return image;
}

} // namespace lumigraf::resourcegen
