#include "../Noise.h"
#include "../Shapes.h"
#include "../Strokes.h"
#include "../Text.h"
#include "../textures/Textures.h"
#include "Patterns.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumigraf::resourcegen {

namespace {

// Distances from a point to the four edges of the picture, and the position along
// each: top, right, bottom, left.
struct EdgeCoordinates {
    std::array<float, 4> across;
    std::array<float, 4> along;
    EdgeCoordinates(float x, float y, int width, int height)
        : across{y, float(width) - x, float(height) - y, x}, along{x, y, float(width) - x,
                                                                   float(height) - y} {}
};

// A smooth minimum: rounds the inner corners where two edges meet.
float softMin(float a, float b, float k) {
    const float h = clamp01(0.5f + 0.5f * (b - a) / k);
    return mixf(b, a, h) - k * h * (1 - h);
}

} // namespace

Image tornPaper(int width, int height) {
    // A sheet of paper torn open over the picture. The tear wanders in long swings
    // and short jags, and its edge frays into loose white fibres.
    const Noise tear(3101);
    const Noise fibres(3102);
    const Image paper = handmadePaperTexture(512);
    const std::array<float, 4> inset = {62, 74, 66, 74};
    const auto offset = [&](int side, float s) {
        return 16 * tear.line(s / 380, 64, side) + 6 * tear.line(s / 70, 256, side + 4) +
               2.2f * tear.line(s / 14, 1024, side + 8);
    };
    // Positive inside the opening, negative on the paper: roughly pixels.
    const auto opening = [&](float x, float y) {
        const EdgeCoordinates e(x, y, width, height);
        float d = 1e9f;
        for (int side = 0; side < 4; ++side) {
            d = softMin(d, e.across[side] - inset[side] - offset(side, e.along[side]), 8);
        }
        return d;
    };
    // Loose fibres stand out from the tear over the picture.
    Plane fringe(width, height);
    Random random(3103);
    for (int side = 0; side < 4; ++side) {
        const float length = float(side % 2 == 0 ? width : height);
        for (float s = 0; s < length; s += random.range(0.7f, 2.6f)) {
            const float t = inset[side] + offset(side, s) - random.range(0.5f, 2.5f);
            // Side frames: position and the inward direction.
            const float angle = std::atan2(side == 0   ? 1.0f
                                           : side == 2 ? -1.0f
                                                       : 0.0f,
                                           side == 3   ? 1.0f
                                           : side == 1 ? -1.0f
                                                       : 0.0f) +
                                random.range(-0.9f, 0.9f);
            Stroke fibre;
            fibre.x = side == 0   ? s
                      : side == 1 ? float(width) - t
                      : side == 2 ? float(width) - s
                                  : t;
            fibre.y = side == 0   ? t
                      : side == 1 ? s
                      : side == 2 ? float(height) - t
                                  : float(height) - s;
            fibre.angle = angle;
            fibre.length = random.range(2.0f, 8.0f) * (random.uniform() < 0.06f ? 2.2f : 1.0f);
            fibre.turn = random.range(-0.15f, 0.15f);
            fibre.width = random.range(0.45f, 0.9f);
            fibre.strength = random.range(0.5f, 1.0f);
            drawStroke(fringe, fibre);
        }
    }
    Image image(width, height, Color(), 0);
    const Color cream = Color::hex(0xF3EFE6);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float d = opening(px, py);
            if (d > 20) {
                continue;
            }
            const float cover =
                1 - supersampledCoverage(float(x), float(y),
                                         [&](float sx, float sy) { return -opening(sx, sy); });
            // The handmade paper's texture, lightened to a cream writing paper.
            const float grain =
                paper.sampleWrapped(px, py).luminance() / Color::hex(0xEEE8DA).luminance();
            const Color surface = cream * (1 + 0.5f * (grain - 1));
            // The torn layer shows whiter than the surface, a few pixels wide.
            const float torn =
                smoothstep(-7, -1, d) * (0.6f + 0.4f * fibres.line(px / 9 + py / 9, 4096, 1));
            Color c = mix(surface, Color::hex(0xFCFBF8), clamp01(torn));
            const float alpha = std::max(cover, fringe.at(x, y) * 0.9f);
            if (fringe.at(x, y) > cover) {
                c = mix(c, Color::hex(0xFCFBF8), fringe.at(x, y));
            }
            image.at(x, y) = c;
            image.alphaAt(x, y) = alpha;
        }
    }
    castShadow(image, 3, 4, 3.5f, 0.5f);
    return image;
}

Image postageStamp(int width, int height) {
    constexpr float kTable = 24;  // the surface the stamp lies on
    constexpr float kHole = 9.5f; // perforation radius
    constexpr float kPitch = 31;
    constexpr float kMargin = 26; // white paper between perforation and print
    constexpr float kBand = 30;   // printed frame around the picture
    const Color ink = Color::hex(0x274B73);
    const Color paper = Color::hex(0xF8F5EC);

    const float left = kTable;
    const float top = kTable;
    const float right = float(width) - kTable;
    const float bottom = float(height) - kTable;
    // Holes centred on the stamp's edge, a whole number per side, one in each corner.
    const auto holeDistance = [&](float x, float y) {
        float d = 1e9f;
        const auto along = [&](float a0, float a1, float fixed, bool horizontal) {
            const int count = std::max(1, static_cast<int>(std::lround((a1 - a0) / kPitch)));
            const float step = (a1 - a0) / float(count);
            const float pos = horizontal ? x : y;
            const float i = std::clamp(std::round((pos - a0) / step), 0.0f, float(count));
            const float cx = horizontal ? a0 + i * step : fixed;
            const float cy = horizontal ? fixed : a0 + i * step;
            d = std::min(d, std::hypot(x - cx, y - cy) - kHole);
        };
        along(left, right, top, true);
        along(left, right, bottom, true);
        along(top, bottom, left, false);
        along(top, bottom, right, false);
        return d;
    };
    // The picture sits a little high in the print, leaving room below for the lettering.
    const float windowTop = kTable + kMargin + kBand - 6;
    const float windowBottom = kTable + kMargin + kBand + 16;
    const float windowSide = kTable + kMargin + kBand;
    const auto windowDistance = [&](float px, float py) {
        return roundedBoxDistance(
            px, py, width * 0.5f, (windowTop + float(height) - windowBottom) * 0.5f,
            width * 0.5f - windowSide, (float(height) - windowTop - windowBottom) * 0.5f, 0);
    };
    Image stamp(width, height, paper, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float body = roundedBoxDistance(px, py, width * 0.5f, height * 0.5f,
                                                  width * 0.5f - kTable, height * 0.5f - kTable, 0);
            const float cut = std::max(body, -holeDistance(px, py));
            const float window = windowDistance(px, py);
            const float print = roundedBoxDistance(px, py, width * 0.5f, height * 0.5f,
                                                   width * 0.5f - kTable - kMargin,
                                                   height * 0.5f - kTable - kMargin, 0);
            Color c = paper;
            // The printed frame, with a white keyline just outside the picture.
            const float inBand = coverage(print) * coverage(-window);
            const float keyline = coverage(std::abs(window - 5) - 0.9f);
            c = mix(c, ink, inBand * (1 - keyline));
            stamp.at(x, y) = c;
            // Whole for now: the shadow is the paper's, and falls only on the desk.
            stamp.alphaAt(x, y) = coverage(cut);
        }
    }
    const TextStyle caption{.family = "Liberation Serif",
                            .pixelSize = 19,
                            .bold = true,
                            .letterSpacing = 12,
                            .color = paper};
    const float baseline = float(height) - kTable - kMargin - 15;
    drawText(stamp, "LUMIGRAF POST", kTable + kMargin + 14, baseline, caption);
    TextStyle value = caption;
    value.pixelSize = 22;
    value.letterSpacing = 0;
    const std::string denomination = "1.20";
    drawText(stamp, denomination,
             float(width) - kTable - kMargin - 14 - textWidth(denomination, value), baseline + 1,
             value);
    castShadow(stamp, 4, 6, 5, 0.55f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            stamp.alphaAt(x, y) *= coverage(-windowDistance(float(x) + 0.5f, float(y) + 0.5f));
        }
    }
    // The desk under the stamp: a dark blue-grey, one shade so the file stays small.
    Image desk(width, height, Color::hex(0x2C3036), 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float window = windowDistance(float(x) + 0.5f, float(y) + 0.5f);
            desk.alphaAt(x, y) = coverage(-window);
        }
    }
    stamp.placeOver(desk);
    return stamp;
}

Image instantPrint(int width, int height) {
    // The card of an instant print: narrow even borders, a broad one at the bottom to
    // hold it by, and the picture sitting a little below the card's face.
    constexpr float kSide = 52;
    constexpr float kTop = 52;
    constexpr float kBottom = 178;
    Image image(width, height, Color::hex(0xF3F1EA), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float cx = (kSide + float(width) - kSide) * 0.5f;
            const float cy = (kTop + float(height) - kBottom) * 0.5f;
            const float d = roundedBoxDistance(float(x) + 0.5f, float(y) + 0.5f, cx, cy,
                                               (float(width) - 2 * kSide) * 0.5f,
                                               (float(height) - kTop - kBottom) * 0.5f, 1.5f);
            image.alphaAt(x, y) = coverage(-d);
            // The card's face is lit from the top left and falls off a little below.
            image.at(x, y) = Color::hex(0xF3F1EA) * (1 - 0.035f * float(y) / float(height));
        }
    }
    castShadow(image, 1.5f, 2.5f, 2.2f, 0.5f);
    return image;
}

Image albumCorners(int width, int height) {
    // A print held on an album page by four black paper corners.
    constexpr float kInset = 50;   // from the picture's edge to the print's edge
    constexpr float kLeg = 84;     // length of a corner's sides
    constexpr float kOverhang = 7; // how far a corner stands beyond the print's corner
    constexpr float kBorder = 11;  // the print's white border
    const Color pageColour = Color::hex(0xE6DFCC);
    const Color borderColour = Color::hex(0xF8F6F0);
    const auto printDistance = [&](float x, float y) {
        return roundedBoxDistance(x, y, width * 0.5f, height * 0.5f, width * 0.5f - kInset,
                                  height * 0.5f - kInset, 0);
    };

    // The page, with the print's shadow on it.
    Image print(width, height, Color(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            print.alphaAt(x, y) = coverage(printDistance(float(x) + 0.5f, float(y) + 0.5f));
        }
    }
    Image page(width, height, pageColour, 0);
    Image shadow = print;
    castShadow(shadow, 3, 4, 4, 0.45f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float onPrint = print.alphaAt(x, y);
            const float dark = std::max(0.0f, shadow.alphaAt(x, y) - onPrint);
            const float window = roundedBoxDistance(float(x) + 0.5f, float(y) + 0.5f, width * 0.5f,
                                                    height * 0.5f, width * 0.5f - kInset - kBorder,
                                                    height * 0.5f - kInset - kBorder, 0);
            page.at(x, y) = mix(pageColour * (1 - dark), borderColour, onPrint);
            page.alphaAt(x, y) = coverage(-window);
        }
    }

    // The corners: right triangles whose long side is the folded edge of the pocket.
    Image corners(width, height, Color::hex(0x161616), 0);
    const float corner0 = kInset - kOverhang;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            // Fold every corner onto the top left one.
            const float fx = px < width * 0.5f ? px : float(width) - px;
            const float fy = py < height * 0.5f ? py : float(height) - py;
            const float a = fx - corner0;
            const float b = fy - corner0;
            const float fold = (a + b - kLeg) / std::sqrt(2.0f);
            const float d = std::max({-a, -b, fold});
            const float cover = coverage(d);
            if (cover <= 0) {
                continue;
            }
            // The folded edge catches the light; the paper has a slight sheen.
            const float edgeLight = smoothstep(-3.5f, -0.5f, fold) * 0.16f;
            const float sheen = 0.06f * smoothstep(0.0f, kLeg, a + b);
            corners.at(x, y) = Color::hex(0x161616) + Color::grey(edgeLight + sheen);
            corners.alphaAt(x, y) = cover;
        }
    }
    castShadow(corners, 1.5f, 2.5f, 1.8f, 0.5f);
    corners.placeOver(page);
    return corners;
}

} // namespace lumigraf::resourcegen
