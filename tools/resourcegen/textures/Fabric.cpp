#include "../Noise.h"
#include "../Strokes.h"
#include "Textures.h"

#include <cmath>
#include <numbers>

namespace lumigraf::resourcegen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A plain weave: warp threads run down, weft threads across, each passing over one
// thread of the other and under the next.
struct WeaveLook {
    std::uint32_t seed;
    int threads;           // threads per tile in each direction
    float thickness;       // thread width as a part of the thread spacing
    float thicknessJitter; // thread-to-thread difference in width
    float slubs;           // thick and thin places along a thread
    float wander;          // how far threads stray from straight lines, in spacings
    Color warp;
    Color weft;
    Color gap;          // what shows between the threads
    float colourJitter; // thread-to-thread difference in shade
    float fuzz;         // loose fibres along the threads
    float roundness;    // shading across a thread
    float twist = 0;    // stripes of the twisted yarn
    int hairs = 0;      // stray fibres lying over the weave, per tile
    Color hair;
    float mottle = 0; // uneven dye or priming over larger areas
};

struct ThreadHit {
    bool present = false;
    float height = 0;
    float profile = 0; // 1 on the thread's crest, 0 at its edge
    float across = 0;  // -1..1 across the thread
    float rise = 0;    // slope along the thread as it climbs over and dives under
    int index = 0;
};

ThreadHit thread(const WeaveLook& look, const Noise& slub, float across, float along, bool weft) {
    ThreadHit hit;
    const int n = look.threads;
    const int i = static_cast<int>(std::floor(across));
    const int index = ((i % n) + n) % n;
    const float a = fract(across) - 0.5f;
    const std::uint32_t h = hash3(index, weft ? 1 : 0, look.seed);
    float width = look.thickness * (1 + look.thicknessJitter * (unitFloat(h) * 2 - 1));
    width *= 1 + look.slubs * slub.line(along / float(n) * 6.0f, 6, index + (weft ? 1000 : 0));
    const float half = width * 0.5f;
    if (std::abs(a) >= half) {
        return hit;
    }
    hit.present = true;
    hit.across = a / half;
    hit.profile = std::sqrt(1 - hit.across * hit.across);
    // Over one crossing thread, under the next.
    const float sign = weft ? -1.0f : 1.0f;
    const float phase = kPi * (along - 0.5f - float(i));
    hit.height = 0.45f * sign * std::cos(phase) + 0.6f * hit.profile;
    hit.rise = -0.45f * sign * kPi * std::sin(phase);
    hit.index = index;
    return hit;
}

Color weaveSample(const WeaveLook& look, const Noise& bend, const Noise& slub, const Noise& fibres,
                  float u, float v) {
    const float n = float(look.threads);
    const float x = u * n + look.wander * bend.fbm(u, v, 3, 5, 2);
    const float y = v * n + look.wander * bend.fbm(u + 0.5f, v + 0.5f, 5, 3, 2);
    const ThreadHit warp = thread(look, slub, x, y, false);
    const ThreadHit weft = thread(look, slub, y, x, true);
    if (!warp.present && !weft.present) {
        return look.gap;
    }
    const bool warpOnTop = warp.present && (!weft.present || warp.height >= weft.height);
    const ThreadHit& top = warpOnTop ? warp : weft;
    const std::uint32_t h = hash3(top.index, warpOnTop ? 7 : 8, look.seed + 9);
    Color c = warpOnTop ? look.warp : look.weft;
    c = c * (1 + look.colourJitter * (unitFloat(h) * 2 - 1));
    // Rounded threads catch the light from the upper left on one flank.
    const Vec3 light = lightDirection();
    const float slope = -top.across / std::max(0.2f, top.profile);
    const float facing = warpOnTop ? light.x * slope + light.y * top.rise * 0.5f
                                   : light.y * slope + light.x * top.rise * 0.5f;
    // Crests are lit; where a thread dives under its neighbour it sinks into shadow.
    float shade =
        (0.62f + 0.38f * top.profile) * (0.6f + 0.4f * smoothstep(-0.4f, 0.95f, top.height));
    shade += look.roundness * facing * 0.18f;
    // Fibres lie along the thread.
    const float fuzz =
        warpOnTop ? fibres.gradient(u * n * 4, v * n * 0.5f, look.threads * 4, look.threads / 2)
                  : fibres.gradient(u * n * 0.5f, v * n * 4, look.threads / 2, look.threads * 4);
    shade *= 1 + look.fuzz * fuzz;
    // The plies of a twisted yarn show as slanted stripes.
    const float alongThread = warpOnTop ? v * n : u * n;
    shade *=
        1 + look.twist * std::cos(2 * kPi * (alongThread * 2.5f + top.across * 0.6f) +
                                  3 * fibres.gradient(u * n, v * n, look.threads, look.threads));
    shade *= 1 + look.mottle * bend.fbm(u + 0.21f, v + 0.63f, 3, 3, 4);
    const float edge = smoothstep(0.0f, 0.35f, top.profile);
    return mix(look.gap, c * shade, edge);
}

Image drawWeave(int size, const WeaveLook& look) {
    const Noise bend(look.seed);
    const Noise slub(look.seed + 1);
    const Noise fibres(look.seed + 2);
    Image image(size, size);
    constexpr int kSub = 3;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color sum;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const float u = (float(x) + (float(sx) + 0.5f) / kSub) / float(size);
                    const float v = (float(y) + (float(sy) + 0.5f) / kSub) / float(size);
                    sum += weaveSample(look, bend, slub, fibres, u, v);
                }
            }
            image.at(x, y) = sum * (1.0f / (kSub * kSub));
        }
    }
    if (look.hairs > 0) {
        Random random(look.seed + 3);
        Plane hairs(size, size);
        scatterFibres(hairs, random, look.hairs, 8, 44, 0.6f, 1.1f, 0.05f);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                image.at(x, y) = mix(image.at(x, y), look.hair, hairs.at(x, y) * 0.7f);
            }
        }
    }
    return image;
}

} // namespace

Image linenTexture(int size) {
    return drawWeave(size, {.seed = 505,
                            .threads = 76,
                            .thickness = 0.86f,
                            .thicknessJitter = 0.18f,
                            .slubs = 0.25f,
                            .wander = 0.25f,
                            .warp = Color::hex(0xCFC3A8),
                            .weft = Color::hex(0xC7BA9D),
                            .gap = Color::hex(0x6E6453),
                            .colourJitter = 0.07f,
                            .fuzz = 0.12f,
                            .roundness = 1.0f,
                            .hairs = 120,
                            .hair = Color::hex(0xDDD3BD),
                            .mottle = 0.04f});
}

Image canvasTexture(int size) {
    return drawWeave(size, {.seed = 606,
                            .threads = 52,
                            .thickness = 0.9f,
                            .thicknessJitter = 0.22f,
                            .slubs = 0.3f,
                            .wander = 0.3f,
                            .warp = Color::hex(0xF0ECE2),
                            .weft = Color::hex(0xEAE5DA),
                            .gap = Color::hex(0xBDB5A5),
                            .colourJitter = 0.03f,
                            .fuzz = 0.08f,
                            .roundness = 1.0f,
                            .mottle = 0.03f});
}

Image burlapTexture(int size) {
    return drawWeave(size, {.seed = 707,
                            .threads = 32,
                            .thickness = 0.7f,
                            .thicknessJitter = 0.25f,
                            .slubs = 0.35f,
                            .wander = 0.35f,
                            .warp = Color::hex(0xB18E5E),
                            .weft = Color::hex(0xA6845A),
                            .gap = Color::hex(0x2A2016),
                            .colourJitter = 0.1f,
                            .fuzz = 0.3f,
                            .roundness = 1.4f,
                            .twist = 0.07f,
                            .hairs = 700,
                            .hair = Color::hex(0xC9A772)});
}

// Velvet's pile leans in patches; where it leans towards the viewer it shows its
// deep colour, where it lies flat it catches a soft sheen.
Image velvetTexture(int size) {
    const Noise crush(808);
    const Noise pile(809);
    const Ramp colours{{0.0f, Color::hex(0x2A0309)},
                       {0.45f, Color::hex(0x5E0A16)},
                       {0.8f, Color::hex(0x8E1A27)},
                       {1.0f, Color::hex(0xB8414A)}};
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            const float wu = crush.fbm(u, v, 2, 2, 3) * 0.15f;
            const float wv = crush.fbm(u + 0.4f, v + 0.7f, 2, 2, 3) * 0.15f;
            const float lean = crush.fbm(u + wu, v + wv, 2, 2, 3, 0.45f);
            // Creases where the pile was pressed over: soft bright ridges.
            const float crease =
                std::pow(crush.ridged(u + wu * 2, v + wv * 2, 3, 3, 2, 0.35f), 3.0f);
            float sheen = 0.38f + 0.4f * lean + 0.3f * crease;
            // Every tuft of the pile differs a little.
            sheen += 0.05f * (unitFloat(hash3(x, y, 810)) - 0.5f) +
                     0.04f * pile.gradient(u * 256, v * 256, 256, 256);
            image.at(x, y) = colours.at(clamp01(sheen));
        }
    }
    return image;
}

} // namespace lumigraf::resourcegen
