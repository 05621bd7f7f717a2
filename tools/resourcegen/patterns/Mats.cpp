#include "../Noise.h"
#include "../Shapes.h"
#include "Patterns.h"

#include <cmath>

namespace lumigraf::resourcegen {

namespace {

// The opening of a mat or print: a rounded rectangle inset from the picture's edges,
// a little deeper at the bottom as framers weight it.
struct Opening {
    float left, top, right, bottom, radius;
    float distance(float x, float y, int width, int height) const {
        const float cx = (left + float(width) - right) * 0.5f;
        const float cy = (top + float(height) - bottom) * 0.5f;
        const float hw = (float(width) - left - right) * 0.5f;
        const float hh = (float(height) - top - bottom) * 0.5f;
        return roundedBoxDistance(x, y, cx, cy, hw, hh, radius);
    }
};

} // namespace

Image roundedPassePartout(int width, int height) {
    const Opening opening{118, 108, 118, 128, 46};
    constexpr float kBevel = 7;
    const Color board = Color::hex(0xEFE9DC);
    const Color core = Color::hex(0xFBF9F3);
    const Vec3 light = lightDirection();
    Image image(width, height, board, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float d = opening.distance(px, py, width, height);
            if (d > kBevel + 1) {
                continue;
            }
            // The bevel's slope turns towards the opening's centre: its normal follows
            // the gradient of the distance.
            const float gx = opening.distance(px + 0.5f, py, width, height) -
                             opening.distance(px - 0.5f, py, width, height);
            const float gy = opening.distance(px, py + 0.5f, width, height) -
                             opening.distance(px, py - 0.5f, width, height);
            const Vec3 n = Vec3{-gx, -gy, 1}.normalized();
            const float lit = std::max(0.0f, n.dot(light)) / light.z;
            const Color bevel = core * (0.78f + 0.24f * lit);
            const float onBevel = coverage(d - kBevel); // 1 inside the bevel's outer edge
            image.at(x, y) = mix(board, bevel, onBevel);
            image.alphaAt(x, y) = coverage(-d);
        }
    }
    // The board's thickness throws a faint shadow onto the picture.
    castShadow(image, 2, 3, 2.5f, 0.4f);
    return image;
}

Image floatingShadow(int width, int height) {
    constexpr float kWall = 70;
    constexpr float kPaper = 20;
    // A print floating off a gallery wall lit from above: the wall's light falls off
    // downwards, so each row is one shade.
    Image print(width, height, Color::hex(0xFBFAF7), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float outer = roundedBoxDistance(px, py, width * 0.5f, height * 0.5f,
                                                   width * 0.5f - kWall, height * 0.5f - kWall, 1);
            const float inner = roundedBoxDistance(px, py, width * 0.5f, height * 0.5f,
                                                   width * 0.5f - kWall - kPaper,
                                                   height * 0.5f - kWall - kPaper, 0);
            print.alphaAt(x, y) = std::min(coverage(outer), coverage(-inner));
        }
    }
    // A fine shade where the picture meets its paper border.
    castShadow(print, 0, 1, 0.8f, 0.25f);
    // Cast shadows: a broad soft one from the gap to the wall and a close contact one.
    Image body(width, height, Color(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d =
                roundedBoxDistance(float(x) + 0.5f, float(y) + 0.5f, width * 0.5f, height * 0.5f,
                                   width * 0.5f - kWall, height * 0.5f - kWall, 1);
            body.alphaAt(x, y) = coverage(d);
        }
    }
    Image shadows = body;
    castShadow(shadows, 9, 14, 13, 0.5f);
    castShadow(shadows, 2, 3, 2.5f, 0.35f);
    Image wall(width, height);
    for (int y = 0; y < height; ++y) {
        const float v = float(y) / float(height);
        const Color shade = mix(Color::hex(0xE4E1DB), Color::hex(0xC9C5BD), v * v);
        for (int x = 0; x < width; ++x) {
            wall.at(x, y) = shade;
        }
    }
    // Shadows darken the wall only; the print body itself is cut out again after.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float shadow = shadows.alphaAt(x, y) - body.alphaAt(x, y);
            wall.at(x, y) = wall.at(x, y) * (1 - std::max(0.0f, shadow));
            wall.alphaAt(x, y) = 1 - body.alphaAt(x, y);
        }
    }
    print.placeOver(wall);
    return print;
}

Image roundedCorners(int width, int height) {
    constexpr float kBorder = 16;
    constexpr float kRadius = 64;
    Image image(width, height, Color::hex(0xFFFFFF), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d =
                roundedBoxDistance(float(x) + 0.5f, float(y) + 0.5f, width * 0.5f, height * 0.5f,
                                   width * 0.5f - kBorder, height * 0.5f - kBorder, kRadius);
            image.alphaAt(x, y) = coverage(-d);
        }
    }
    castShadow(image, 1, 1.5f, 1.5f, 0.22f);
    return image;
}

Image doubleLine(int width, int height) {
    // Two keylines, a heavier outer and a fine inner one, in warm white with a soft
    // dark halo so they read on light and dark pictures alike.
    struct Line {
        float inset;
        float weight;
    };
    const Line lines[] = {{34, 3.0f}, {46, 1.4f}};
    Image image(width, height, Color::hex(0xF7F2E6), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            float cover = 0;
            for (const Line& line : lines) {
                const float d =
                    roundedBoxDistance(px, py, width * 0.5f, height * 0.5f,
                                       width * 0.5f - line.inset, height * 0.5f - line.inset, 0);
                cover = std::max(cover, coverage(std::abs(d) - line.weight * 0.5f));
            }
            image.alphaAt(x, y) = cover;
        }
    }
    castShadow(image, 0, 0, 2.2f, 0.55f);
    return image;
}

} // namespace lumigraf::resourcegen
