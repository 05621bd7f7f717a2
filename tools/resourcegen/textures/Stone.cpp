#include "../Noise.h"
#include "Textures.h"

#include <cmath>

namespace lumigraf::resourcegen {

namespace {

// Marble: veins are the zero lines of a noise field bent by itself, as the layers of
// limestone folded under heat and pressure. Dividing the field by its slope turns it
// into a distance in pixels, so a vein keeps its width wherever it runs.
struct MarbleLook {
    std::uint32_t seed;
    Color ground;
    Color cloud;     // the soft patches in the ground
    Color vein;      // the main veins
    Color fineVein;  // the fine hair veins
    float veinWidth; // pixels
    float fineWidth;
    float halo; // the soft cloud along a main vein
    float cloudAmount;
};

struct VeinField {
    const Noise& warp;
    const Noise& body;
    int cells;
    float bend;
    float operator()(float u, float v) const {
        const float su = u + v; // an integer shear: diagonal veins, still a repeating tile
        const float qx = warp.fbm(su, v, 2, 2, 4);
        const float qy = warp.fbm(su + 0.43f, v + 0.17f, 2, 2, 4);
        return body.fbm(su + bend * qx, v + bend * qy, cells, cells, 5, 0.55f);
    }
};

// Distance in pixels to the vein line of the field, from its value and slope.
float veinDistance(const VeinField& field, float u, float v, float pixel) {
    const float n = field(u, v);
    const float dx = field(u + pixel, v) - n;
    const float dy = field(u, v + pixel) - n;
    return std::abs(n) / std::max(1e-4f, std::sqrt(dx * dx + dy * dy));
}

// Distance in pixels to the nearest crack of a warped cell network.
float crackDistance(const Noise& network, const Noise& warp, float u, float v, int cells,
                    float bend, int size) {
    const float su = u + v;
    const float wu = su + bend * warp.fbm(su, v, 3, 3, 4);
    const float wv = v + bend * warp.fbm(su + 0.5f, v + 0.5f, 3, 3, 4);
    const Cells c = network.cells(wu, wv, cells, cells);
    return (c.f2 - c.f1) * 0.5f * float(size) / float(cells);
}

Image drawMarble(int size, const MarbleLook& look) {
    const Noise warp(look.seed);
    const Noise body(look.seed + 1);
    const Noise hair(look.seed + 2);
    const Noise cloud(look.seed + 3);
    const Noise network(look.seed + 4);
    const VeinField wisps{warp, body, 1, 0.35f};
    const float pixel = 1.0f / float(size);
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            // Veins come and go along their length and swell and thin.
            const float show = smoothstep(-0.25f, 0.35f, cloud.fbm(u + v, v, 2, 2, 4));
            const float swell = 0.6f + 0.4f * cloud.fbm(u + v + 0.3f, v, 6, 6, 2);
            const float dCrack = crackDistance(network, warp, u, v, 3, 0.12f, size);
            const float dFine = crackDistance(hair, warp, u, v, 8, 0.05f, size);
            const float dWisp = veinDistance(wisps, u, v, pixel);
            const float width = look.veinWidth * swell;
            const float crack = std::exp(-(dCrack * dCrack) / (width * width)) * show;
            const float halo = std::exp(-dCrack / (width * 8)) * look.halo * show;
            const float fine = std::exp(-(dFine * dFine) / (look.fineWidth * look.fineWidth)) *
                               smoothstep(0.0f, 0.5f, cloud.fbm(u + 0.6f, v + 0.1f, 3, 3, 3));
            const float wisp = std::exp(-dWisp / (look.veinWidth * 5)) *
                               smoothstep(-0.1f, 0.6f, body.fbm(u + v + 0.8f, v, 2, 2, 3));
            const float patches = cloud.fbm(u + v, v, 2, 2, 6, 0.6f);
            Color c = mix(look.ground, look.cloud, clamp01(0.5f + patches) * look.cloudAmount);
            c = mix(c, look.cloud, clamp01(halo + wisp * look.halo));
            c = mix(c, look.fineVein, clamp01(fine) * 0.75f);
            c = mix(c, look.vein, clamp01(crack));
            // Polished stone: a faint crystalline sparkle.
            c = c * (1 + 0.02f * cloud.gradient(u * 320, v * 320, 320, 320));
            image.at(x, y) = c;
        }
    }
    return image;
}

} // namespace

Image whiteMarbleTexture(int size) {
    return drawMarble(size, {.seed = 909,
                             .ground = Color::hex(0xF2F1EE),
                             .cloud = Color::hex(0xD9D9D8),
                             .vein = Color::hex(0x7D8188),
                             .fineVein = Color::hex(0xB4B7BC),
                             .veinWidth = 2.2f,
                             .fineWidth = 0.8f,
                             .halo = 0.6f,
                             .cloudAmount = 0.5f});
}

Image blackMarbleTexture(int size) {
    return drawMarble(size, {.seed = 1010,
                             .ground = Color::hex(0x121214),
                             .cloud = Color::hex(0x26272A),
                             .vein = Color::hex(0xE4E2DC),
                             .fineVein = Color::hex(0x8A8985),
                             .veinWidth = 1.6f,
                             .fineWidth = 0.7f,
                             .halo = 0.35f,
                             .cloudAmount = 0.6f});
}

// Slate splits into thin sheets: a surface of shallow steps where layers broke off,
// dark blue-grey with faint rusty and green patches.
Image slateTexture(int size) {
    const Noise layers(1111);
    const Noise rough(1112);
    const Noise tint(1113);
    Plane heights(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            const float level = layers.fbm(u, v, 2, 3, 5, 0.5f) * 3.0f;
            // Terraces: the broken edges of the sheets.
            const float step = std::floor(level);
            const float terrace = step + smoothstep(0.72f, 1.0f, level - step);
            heights.at(x, y) = terrace * 2.2f + rough.fbm(u, v, 16, 16, 4, 0.55f) * 1.2f;
        }
    }
    const Plane shade = shadeHeights(heights, 1.3f);
    const Ramp colours{
        {0.0f, Color::hex(0x2B2F35)}, {0.5f, Color::hex(0x3D424A)}, {1.0f, Color::hex(0x555B63)}};
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            Color c = colours.at(clamp01(0.5f + 0.5f * tint.fbm(u, v, 3, 3, 5)));
            const float rust = smoothstep(0.35f, 0.8f, tint.fbm(u + 0.5f, v + 0.25f, 2, 2, 5));
            c = mix(c, Color::hex(0x5A4A3C), rust * 0.35f);
            const float moss = smoothstep(0.4f, 0.9f, tint.fbm(u + 0.15f, v + 0.85f, 2, 2, 5));
            c = mix(c, Color::hex(0x3E4A44), moss * 0.3f);
            image.at(x, y) = c * shade.at(x, y);
        }
    }
    return image;
}

} // namespace lumigraf::resourcegen
