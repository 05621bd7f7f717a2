/*
 * Builds square paper textures by layering scattered fibres, flecks and noise over a base colour.
 * Each public function only fills in a set of look values and hands it to one shared painter,
 * which first draws the fibres into coverage planes, then derives a relief and its shading from
 * them, and finally mixes the colours pixel by pixel. The same planes feed both relief and colour,
 * so a fibre's tone and its raised edge stay aligned. Fixed seeds make the random layers
 * repeatable.
 */
#include "../Noise.h"
#include "../Strokes.h"
#include "Textures.h"

#include <cmath>

namespace lumigraf::resourcegen {

namespace {

// Initialisers name the fields in declaration order, so a reordering here must be carried into
// every preset.
struct PaperLook {
    std::uint32_t seed;
    Color base;
    Color lightFibre;  // fibres lying on the surface
    Color darkFibre;   // darker fibres and flecks
    int fibres;        // fibres per 512 x 512 pixels
    float fibreLength; // longest fibre, pixels
    float cloud;       // uneven pulp: darkening of thicker places
    float relief;      // strength of the surface relief under the light
    // An absolute number per image, not scaled with its area as the fibres are.
    int flecks;        // plant inclusions (handmade papers)
    float fibreColour; // how much the fibres' own colours show
    // At 0 the stain colour is never read, so presets without ageing can leave both out.
    float stains = 0;  // age: broad blotches of a darker tone
    Color stain;
};

Image drawPaper(int size, const PaperLook& look) {
    // Keeps fibre density constant: at size 1024 the area is 4, so 1400 fibres become 5600.
    const float area = float(size) * float(size) / (512.0f * 512.0f);
    // One generator serves light fibres, dark fibres and flecks in turn; changing an earlier count
    // or the order moves everything drawn after it.
    Random random(look.seed);
    Plane light(size, size);
    scatterFibres(light, random, static_cast<int>(float(look.fibres) * area), 4, look.fibreLength,
                  0.6f, 1.4f, 0.06f);
    Plane dark(size, size);
    scatterFibres(dark, random, static_cast<int>(float(look.fibres) * 0.35f * area), 3,
                  look.fibreLength * 0.8f, 0.5f, 1.1f, 0.08f);
    Plane flecks(size, size);
    for (int i = 0; i < look.flecks; ++i) {
        Stroke fleck;
        fleck.x = random.range(0, float(size));
        fleck.y = random.range(0, float(size));
        fleck.angle = random.range(0, 6.283f);
        fleck.length = random.range(1.5f, 12.0f);
        fleck.turn = random.range(-0.3f, 0.3f);
        fleck.width = random.range(0.8f, 2.0f);
        fleck.strength = random.range(0.5f, 1.0f);
        drawStroke(flecks, fleck);
    }

    // The pulp settles unevenly into flocks: the formation seen against the light.
    const Noise pulp(look.seed + 1);
    const Noise grain(look.seed + 2);
    Plane heights(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            // Light fibres stand up from the sheet, while dark ones sink slightly into it.
            heights.at(x, y) = pulp.fbm(u, v, 6, 6, 5, 0.55f) * 1.5f +
                               grain.fbm(u, v, 64, 64, 2) * 0.5f + light.at(x, y) * 1.2f -
                               dark.at(x, y) * 0.3f;
        }
    }
    Plane softened = heights;
    blur(softened, 0.7f, true);
    const Plane shade = shadeHeights(softened, look.relief);

    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float v = (float(y) + 0.5f) / float(size);
            // Shifted coordinates read the pulp noise elsewhere, so the tone does not simply
            // follow the relief.
            const float formation = pulp.fbm(u + 0.31f, v + 0.77f, 4, 4, 4, 0.6f);
            Color c = look.base * (1 - look.cloud * formation);
            // Later layers cover earlier ones: dark fibres over light, flecks over both, stains
            // last.
            c = mix(c, look.lightFibre, light.at(x, y) * look.fibreColour);
            c = mix(c, look.darkFibre, dark.at(x, y) * look.fibreColour);
            c = mix(c, look.darkFibre * 0.6f, flecks.at(x, y) * 0.8f);
            if (look.stains > 0) {
                const float blotch = pulp.fbm(u + 0.53f, v + 0.11f, 2, 2, 5, 0.6f);
                // With stains at 0.45, a blotch of 0.35 is halfway up the ramp and mixes in 0.225
                // of the stain; -0.1 or less adds none.
                c = mix(c, look.stain, smoothstep(-0.1f, 0.8f, blotch) * look.stains);
                const float speck = grain.fbm(u + 0.7f, v, 24, 24, 2);
                c = mix(c, look.stain * 0.8f, smoothstep(0.55f, 0.8f, speck) * look.stains * 0.4f);
            }
            // Shading comes last so that the relief also darkens or lights the fibres, flecks and
            // stains.
            image.at(x, y) = c * shade.at(x, y);
        }
    }
    return image;
}

} // namespace

// The torn paper pattern divides this texture's luminance by that of the base colour below, so
// changing the base here alone would shift that pattern's brightness.
Image handmadePaperTexture(int size) {
    return drawPaper(size, {.seed = 303,
                            .base = Color::hex(0xEEE8DA),
                            .lightFibre = Color::hex(0xFBF8F0),
                            .darkFibre = Color::hex(0xC9BEA6),
                            .fibres = 1400,
                            .fibreLength = 34,
                            .cloud = 0.03f,
                            .relief = 1.0f,
                            .flecks = 30,
                            .fibreColour = 0.5f});
}

// Dense, short fibres at high colour strength carry this look, with the relief kept low.
Image kraftPaperTexture(int size) {
    return drawPaper(size, {.seed = 404,
                            .base = Color::hex(0xB08A60),
                            .lightFibre = Color::hex(0xCCA77A),
                            .darkFibre = Color::hex(0x7E5C3A),
                            .fibres = 4200,
                            .fibreLength = 22,
                            .cloud = 0.07f,
                            .relief = 0.3f,
                            .flecks = 70,
                            .fibreColour = 0.75f});
}

Image parchmentTexture(int size) {
    return drawPaper(size, {.seed = 454,
                            .base = Color::hex(0xECDDB8),
                            .lightFibre = Color::hex(0xF5EAD0),
                            .darkFibre = Color::hex(0xC9B48A),
                            .fibres = 900,
                            .fibreLength = 30,
                            .cloud = 0.1f,
                            .relief = 0.45f,
                            .flecks = 14,
                            .fibreColour = 0.35f,
                            .stains = 0.45f,
                            .stain = Color::hex(0xC8A670)});
}

} // namespace lumigraf::resourcegen
