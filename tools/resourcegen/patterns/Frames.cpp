#include "../Moulding.h"
#include "../Noise.h"
#include "../Shapes.h"
#include "../textures/Textures.h"
#include "Patterns.h"

#include <cmath>
#include <numbers>

namespace lumigraf::resourcegen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Gloss: the highlight of the light's mirror direction on a surface.
float specular(const Vec3& n, float power) {
    const Vec3 l = lightDirection();
    const Vec3 half = Vec3{l.x, l.y, l.z + 1}.normalized();
    return std::pow(std::max(0.0f, n.dot(half)), power);
}

// A regular ornament along a side, fitted so that a whole number of repeats fills it.
float repeatPhase(float s, float length, float spacing) {
    const float count = std::max(1.0f, std::round(length / spacing));
    return s * count / length;
}

// ---- gilt ----------------------------------------------------------------------

constexpr float kGiltWidth = 100;

enum class GiltZone { Rim, Torus, Beads, Frieze, Lip };

GiltZone giltZone(float t) {
    if (t < 5) {
        return GiltZone::Rim;
    }
    if (t < 33) {
        return GiltZone::Torus;
    }
    if (t < 52) {
        return GiltZone::Beads;
    }
    if (t < 78) {
        return GiltZone::Frieze;
    }
    return GiltZone::Lip;
}

// A carved shell at each corner, on the mitre, over the frieze: radial flutes on a
// dome. Both lengths meeting at a mitre compute the same heights there, as (s, t)
// swap roles across the diagonal.
float giltCorner(float s, float t, float length) {
    constexpr float kCentre = 66;
    constexpr float kRadius = 21;
    const float along = std::min(s, length - s);
    const float ds = along - kCentre;
    const float dt = t - kCentre;
    const float r = std::sqrt(ds * ds + dt * dt) / kRadius;
    if (r >= 1) {
        return 0;
    }
    // Angle from the diagonal towards the picture's corner.
    const float angle = std::atan2(ds - dt, -(ds + dt));
    const float dome = 9 * std::sqrt(1 - r * r);
    const float flutes = 1.8f * std::cos(angle * 9) * smoothstep(0.15f, 0.6f, r);
    const float scallop = 0.92f + 0.08f * std::cos(angle * 9);
    return r < scallop ? 12 + dome + flutes : 0;
}

float giltBody(float s, float t, int, float length) {
    switch (giltZone(t)) {
    case GiltZone::Rim:
        return halfRound(t, -5, 5, 10, 6);
    case GiltZone::Torus: {
        // A twisted rope of gadroons over a large half round.
        const float base = halfRound(t, 5, 33, 14, 14);
        const float phase = repeatPhase(s + (t - 5) * 0.9f, length, 13);
        const float flute = 1.6f * std::cos(2 * kPi * phase);
        const float fade = std::sqrt(std::max(0.0f, 1 - std::pow((2 * t - 38) / 28, 2.0f)));
        return base + flute * fade;
    }
    case GiltZone::Beads: {
        // Pearls on a string between two fillets.
        const float base = cove(t, 33, 37, 18, 12);
        const float phase = fract(repeatPhase(s, length, 10.5f)) - 0.5f;
        const float ds = phase * 10.5f;
        const float dt = t - 44.5f;
        const float bead = std::sqrt(std::max(0.0f, 25 - ds * ds - dt * dt));
        const float string = halfRound(t, 40.5f, 48.5f, 12, 1.5f);
        const float fillet = t > 49 ? halfRound(t, 49, 52, 11, 1.5f) : 0;
        return std::max({base, string + bead, fillet, 11.0f});
    }
    case GiltZone::Frieze:
        // A broad sanded slope running down towards the picture.
        return mixf(11, 6, (t - 52) / 26);
    case GiltZone::Lip:
    default:
        // An ogee up to the sight edge's bead, then down to the picture.
        if (t < 90) {
            return ogee(t, 78, 90, 6, 10.5f);
        }
        return halfRound(t, 88, 100, 6.5f, 5);
    }
}

float giltHeight(float s, float t, int side, float length) {
    const float corner = giltCorner(s, t, length);
    return std::max(corner, giltBody(s, t, side, length));
}

Color giltColour(const MouldingPoint& p, const Noise& wear) {
    static const Ramp gold{{0.0f, Color::hex(0x241505)},  {0.3f, Color::hex(0x5E3F13)},
                           {0.55f, Color::hex(0x9A742C)}, {0.75f, Color::hex(0xC9A24E)},
                           {0.9f, Color::hex(0xE8CB82)},  {1.0f, Color::hex(0xFFF2C4)}};
    const Vec3 light = lightDirection();
    const float facing = p.normal.dot(light);
    const bool frieze = giltZone(p.t) == GiltZone::Frieze && p.height < 11.5f;
    // Gold mirrors its surroundings: the tone follows how far the surface turns
    // towards the light, and the highlight is sharp.
    float tone = 0.12f + 0.78f * clamp01(facing * 1.1f) * clamp01(facing * 1.1f);
    float gloss = specular(p.normal, frieze ? 8 : 40) * (frieze ? 0.12f : 0.55f);
    if (frieze) {
        // Sanded gilding: matte and grainy.
        tone =
            tone * 0.85f + 0.12f * (unitFloat(hash3(int(p.s * 1.5f), int(p.t * 1.5f), 77)) - 0.5f);
    }
    Color c = gold.at(clamp01(tone)) + Color(1.0f, 0.93f, 0.72f) * gloss;
    // Dirt and dark patina settle in the hollows.
    const float hollow = clamp01(p.hollow * 0.6f);
    c = mix(c, Color::hex(0x3A2810), hollow * 0.7f);
    // Rubbed high points show the red bole under the leaf.
    const float rub =
        smoothstep(0.55f, 0.85f, wear.fbm(p.s / 300, p.t / 300 + float(p.side), 6, 6, 4)) *
        smoothstep(14, 26, p.height);
    c = mix(c, Color::hex(0x8A4A2A) * (0.6f + 0.5f * clamp01(facing)), rub * 0.55f);
    return c;
}

// ---- wood ------------------------------------------------------------------------

// Wood along each length: the grain follows the side, each side cut from another
// part of the board, so the mitres show the grain meeting at an angle.
// `across` packs the growth rings closer: a moulding is a narrow strip of a board.
Color woodAt(const Image& wood, const MouldingPoint& p, float along, float across) {
    const float offset = 97.0f * float(p.side);
    return wood.sampleWrapped(p.s * along + offset * 3, p.t * across + offset);
}

Color finish(Color base, const MouldingPoint& p, float sheen, float power) {
    const float facing = clamp01(p.normal.dot(lightDirection()));
    const float flat = lightDirection().z;
    Color c = base * (0.35f + 0.65f * facing / flat);
    c += Color(1.0f, 0.96f, 0.9f) * (specular(p.normal, power) * sheen);
    return mix(c, c * 0.55f, clamp01(p.hollow * 0.5f));
}

} // namespace

Image giltFrame(int width, int height) {
    const Noise wear(2101);
    Moulding m;
    m.width = kGiltWidth;
    m.height = giltHeight;
    m.colour = [&](const MouldingPoint& p) { return giltColour(p, wear); };
    m.joint = 0.5f;
    Image image = drawMoulding(width, height, m);
    // The frame stands above the picture and throws a shadow onto it.
    castShadow(image, 5, 7, 5, 0.6f);
    return image;
}

Image walnutFrame(int width, int height) {
    const Image wood = walnutTexture(512);
    Moulding m;
    m.width = 78;
    m.height = [](float, float t, int, float) {
        if (t < 10) {
            return halfRound(t, -10, 10, 10, 10); // rounded outer edge
        }
        if (t < 52) {
            return cove(t, 10, 52, 20, 9); // a wide scooped face
        }
        if (t < 58) {
            return 9.0f;
        }
        if (t < 68) {
            return halfRound(t, 58, 68, 9, 5); // bead at the sight edge
        }
        return ogee(t, 68, 78, 9, 4);
    };
    m.colour = [&](const MouldingPoint& p) {
        return finish(woodAt(wood, p, 1.0f, 2.4f) * 0.85f, p, 0.22f, 24);
    };
    Image image = drawMoulding(width, height, m);
    castShadow(image, 4, 6, 4, 0.55f);
    return image;
}

Image oakFrame(int width, int height) {
    const Image wood = oakTexture(512);
    Moulding m;
    m.width = 62;
    m.height = [](float, float t, int, float) {
        // A flat modern profile with softened edges and a small inner step.
        if (t < 3) {
            return halfRound(t, -3, 3, 9, 3);
        }
        if (t < 50) {
            return mixf(12, 11, (t - 3) / 47);
        }
        if (t < 53) {
            return halfRound(t, 47, 53, 8, 3);
        }
        if (t < 59) {
            return 7.0f;
        }
        return halfRound(t, 56, 62, 4, 3);
    };
    m.colour = [&](const MouldingPoint& p) {
        return finish(woodAt(wood, p, 1.0f, 2.0f) * 0.88f, p, 0.1f, 12);
    };
    Image image = drawMoulding(width, height, m);
    castShadow(image, 3, 5, 3.5f, 0.5f);
    return image;
}

Image galleryFrame(int width, int height) {
    constexpr float kFrame = 36;
    constexpr float kMat = 96;
    constexpr float kBevel = 5;
    // The white mat with its cut bevel, under the frame.
    Image image(width, height, Color(), 0);
    const Vec3 light = lightDirection();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float inset = kFrame + kMat;
            const float d = roundedBoxDistance(px, py, width * 0.5f, height * 0.5f,
                                               width * 0.5f - inset, height * 0.5f - inset, 0);
            const float matCover = coverage(-d);
            if (matCover <= 0) {
                continue;
            }
            Color c = Color::hex(0xF4F2EC);
            if (d < kBevel) {
                // The bevel slopes down towards the picture: it faces the light on the
                // bottom and right of the opening, turns away at the top and left.
                const float ex = std::abs(px - width * 0.5f) - (width * 0.5f - inset);
                const float ey = std::abs(py - height * 0.5f) - (height * 0.5f - inset);
                const bool vertical = ex > ey;
                const float sx = vertical ? (px < width * 0.5f ? 1.0f : -1.0f) : 0.0f;
                const float sy = vertical ? 0.0f : (py < height * 0.5f ? 1.0f : -1.0f);
                const Vec3 n = Vec3{sx, sy, 1}.normalized();
                const float lit = std::max(0.0f, n.dot(light)) / light.z;
                c = Color::hex(0xFBFAF6) * (0.8f + 0.22f * lit);
            }
            image.at(x, y) = c;
            image.alphaAt(x, y) = matCover;
        }
    }
    castShadow(image, 2, 3, 2, 0.35f);

    Moulding m;
    m.width = kFrame;
    m.height = [](float, float t, int, float) {
        if (t < 4) {
            return halfRound(t, -4, 4, 14, 4);
        }
        if (t < 30) {
            return 18.0f - (t - 4) * 0.04f;
        }
        return halfRound(t, 22, 36, 6, 11.5f);
    };
    const Noise satin(2401);
    m.colour = [&](const MouldingPoint& p) {
        const Color paint =
            Color::hex(0x1A1A1C) * (1 + 0.05f * satin.fbm(p.s / 400, p.t / 400, 20, 20, 2));
        return finish(paint, p, 0.35f, 16);
    };
    Image frame = drawMoulding(width, height, m);
    castShadow(frame, 3, 5, 4, 0.5f);
    frame.placeOver(image);
    return frame;
}

} // namespace lumigraf::resourcegen
