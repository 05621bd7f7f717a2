#include "../Noise.h"
#include "Textures.h"

#include <cmath>

namespace lumigraf::resourcegen {

namespace {

// A plank cut along the trunk: growth rings run along u, gently bent, and the cut
// through them at a slant draws the long arches of flat-sawn boards. The bends stay
// slow across the grain so that rings never fold back onto each other.
struct WoodLook {
    std::uint32_t seed;
    int rings;       // growth rings across the tile
    float arches;    // how far (in rings) the slow bends move the rings
    float ringDark;  // darkness of the latewood line closing each ring
    float fineLines; // darkness of the fine lines between the rings
    float streaks;   // colour streaks along the grain
    float pores;     // strength of the open pores
    Ramp colours;    // from light to dark wood
};

Image drawWood(int size, const WoodLook& look) {
    const Noise figure(look.seed);
    const Noise fibre(look.seed + 1);
    const Noise pore(look.seed + 2);
    const Noise fine(look.seed + 3);
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            const float bend = figure.fbm(u, v, 1, 1, 2, 0.3f) * look.arches +
                               figure.fbm(u + 0.37f, v, 1, 3, 2, 0.5f) * look.arches * 0.3f;
            // Years of fast and slow growth: rings of uneven width.
            const float years = fine.fbm(0.5f, v, 1, 4, 2, 0.5f) * 0.55f;
            const float phase = v * float(look.rings) + bend + years;
            // Position across the grain that follows the rings' bends.
            const float along = phase / float(look.rings);
            const float p = fract(phase);
            const int ring = static_cast<int>(std::floor(phase));
            const float strength =
                0.55f + 0.45f * unitFloat(hash3(((ring % look.rings) + look.rings) % look.rings, 0,
                                                look.seed));
            // The porous earlywood starts each ring as a dark band with a crisp edge
            // and fades into the dense latewood.
            const float early = smoothstep(0.0f, 0.04f, p) * (1 - smoothstep(0.06f, 0.4f, p));
            const float late = 1 - early;
            float dark = early * look.ringDark * strength;
            // Fine lines: the annual structure repeated finer, a little irregular.
            const float f = fract(phase * 4.0f + fine.fbm(u, along, 2, 24, 2) * 0.8f);
            dark += std::pow(std::abs(f - 0.5f) * 2.0f, 8.0f) * look.fineLines;
            // Streaks of colour along the grain.
            dark += fibre.fbm(u, along, 1, 40, 4, 0.6f) * look.streaks;
            // Pores: short dark dashes along the grain, more of them in the earlywood.
            const float dash = pore.gradient(u * 56.0f, along * 760.0f, 56, 760);
            dark += smoothstep(0.3f, 0.75f, dash) * look.pores * (1.2f - late);
            // Lighter and darker stretches of the board.
            dark += figure.fbm(u + 0.71f, v + 0.13f, 1, 2, 3) * 0.1f;
            image.at(x, y) = look.colours.at(clamp01(0.35f + dark));
        }
    }
    return image;
}

} // namespace

Image oakTexture(int size) {
    return drawWood(size, {.seed = 101,
                           .rings = 16,
                           .arches = 0.6f,
                           .ringDark = 0.42f,
                           .fineLines = 0.07f,
                           .streaks = 0.16f,
                           .pores = 0.3f,
                           .colours = Ramp{{0.0f, Color::hex(0xE2C497)},
                                           {0.4f, Color::hex(0xC9A06C)},
                                           {0.75f, Color::hex(0xA67A48)},
                                           {1.0f, Color::hex(0x7A5530)}}});
}

Image walnutTexture(int size) {
    return drawWood(size, {.seed = 202,
                           .rings = 9,
                           .arches = 0.85f,
                           .ringDark = 0.35f,
                           .fineLines = 0.1f,
                           .streaks = 0.28f,
                           .pores = 0.25f,
                           .colours = Ramp{{0.0f, Color::hex(0x8C6A50)},
                                           {0.35f, Color::hex(0x6B4A35)},
                                           {0.7f, Color::hex(0x4A3024)},
                                           {1.0f, Color::hex(0x2A1A13)}}});
}

} // namespace lumigraf::resourcegen
