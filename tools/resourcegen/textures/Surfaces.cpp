#include "../Noise.h"
#include "../Strokes.h"
#include "Textures.h"

#include <cmath>
#include <numbers>

namespace lumigraf::resourcegen {

// Full-grain leather: a pebbled surface of small rounded cells parted by fine creases,
// dyed unevenly and waxed, so the tops of the pebbles catch a soft shine.
Image leatherTexture(int size) {
    const Noise grain(1212);
    const Noise fine(1213);
    const Noise dye(1214);
    Plane heights(size, size);
    Plane creases(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            const float wu = u + 0.02f * grain.fbm(u, v, 10, 10, 3);
            const float wv = v + 0.02f * grain.fbm(u + 0.5f, v, 10, 10, 3);
            const Cells big = grain.cells(wu, wv, 36, 36);
            const Cells small = fine.cells(wu, wv, 110, 110);
            const float edge = smoothstep(0.0f, 0.16f, big.f2 - big.f1);
            // Rounded pebbles: domes around each cell's point, parted by the creases.
            const float dome = 1 - smoothstep(0.0f, 0.8f, big.f1);
            heights.at(x, y) = dome * 1.1f + std::sqrt(edge) * 0.7f +
                               smoothstep(0.0f, 0.3f, small.f2 - small.f1) * 0.12f +
                               fine.fbm(u, v, 64, 64, 2) * 0.1f;
            creases.at(x, y) = 1 - edge;
        }
    }
    const Plane shade = shadeHeights(heights, 1.1f);
    const Ramp colours{
        {0.0f, Color::hex(0x3E2012)}, {0.5f, Color::hex(0x6B3A1E)}, {1.0f, Color::hex(0x8F5530)}};
    const Vec3 light = lightDirection();
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            Color c = colours.at(clamp01(0.55f + 0.45f * dye.fbm(u, v, 3, 3, 5, 0.6f)));
            c = c * (1 - 0.3f * creases.at(x, y));
            c = c * shade.at(x, y);
            // Wax: a broad soft highlight on the crests.
            const float dx = heights.wrapped(x + 1, y) - heights.wrapped(x - 1, y);
            const float dy = heights.wrapped(x, y + 1) - heights.wrapped(x, y - 1);
            const Vec3 n = normalFromSlope(dx * 0.7f, dy * 0.7f);
            const Vec3 half = Vec3{light.x, light.y, light.z + 1}.normalized();
            const float shine = std::pow(std::max(0.0f, n.dot(half)), 18.0f) * 0.12f;
            image.at(x, y) = c + Color(1.0f, 0.9f, 0.8f) * shine;
        }
    }
    return image;
}

// Agglomerated cork board: granules of bark of different sizes and shades pressed
// together, each full of tiny pores.
Image corkTexture(int size) {
    const Noise coarse(1313);
    const Noise medium(1314);
    const Noise pores(1315);
    const Noise warp(1316);
    const Ramp colours{{0.0f, Color::hex(0x6B4424)},
                       {0.4f, Color::hex(0x9A6A3E)},
                       {0.75f, Color::hex(0xB98756)},
                       {1.0f, Color::hex(0xD1A476)}};
    Plane heights(size, size);
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            // Warped cells give the granules their ragged outlines.
            const float wu = u + 0.02f * warp.fbm(u, v, 12, 12, 3);
            const float wv = v + 0.02f * warp.fbm(u + 0.5f, v + 0.5f, 12, 12, 3);
            const Cells big = coarse.cells(wu, wv, 26, 26);
            const Cells mid = medium.cells(wu, wv, 60, 60);
            // Where a small granule lies near the surface it hides part of a big one.
            const bool onSmall = mid.f1 * 26.0f / 60.0f < big.f1 * 0.55f;
            const Cells& cell = onSmall ? mid : big;
            const float gap = smoothstep(0.0f, 0.12f, cell.f2 - cell.f1);
            const float tone = unitFloat(cell.id);
            Color c = colours.at(0.15f + 0.8f * tone);
            // Pores: dark pits in every granule.
            const float pit = smoothstep(0.45f, 0.8f, pores.gradient(u * 180, v * 180, 180, 180));
            c = c * (1 - 0.35f * pit);
            c = mix(Color::hex(0x2E1A0C), c, gap);
            image.at(x, y) = c;
            heights.at(x, y) = gap * (0.8f + 0.4f * tone) - pit * 0.3f;
        }
    }
    const Plane shade = shadeHeights(heights, 1.2f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.at(x, y) = image.at(x, y) * shade.at(x, y);
        }
    }
    return image;
}

// Brushed aluminium: fine parallel scratches along u from the abrasive belt, some
// deeper ones, and a slow cloudiness of the anodised surface.
Image brushedAluminiumTexture(int size) {
    const Noise streaks(1414);
    const Noise haze(1415);
    Random random(1416);
    Plane scratches(size, size);
    for (int i = 0; i < 90; ++i) {
        Stroke scratch;
        scratch.x = random.range(0, float(size));
        scratch.y = random.range(0, float(size));
        scratch.angle = random.range(-0.004f, 0.004f);
        scratch.length = random.range(40, float(size) * 0.9f);
        scratch.width = random.range(0.5f, 1.0f);
        scratch.strength = random.range(0.3f, 1.0f);
        drawStroke(scratches, scratch);
    }
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            // Long along u, very short across: each row of the brushing differs.
            float value = 0.72f;
            value += 0.055f * streaks.fbm(u, v, 2, size / 2, 3, 0.6f);
            value += 0.03f * streaks.fbm(u + 0.5f, v, 8, size, 2, 0.5f);
            value += 0.03f * haze.fbm(u, v, 2, 3, 3);
            value += 0.06f * (scratches.at(x, y) > 0 ? scratches.at(x, y) : 0) *
                     (hash3(0, y, 1417) & 1 ? 1.0f : -0.7f);
            image.at(x, y) = Color(0.97f, 0.985f, 1.0f) * value;
        }
    }
    return image;
}

} // namespace lumigraf::resourcegen
