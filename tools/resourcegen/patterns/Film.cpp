#include "../Shapes.h"
#include "../Text.h"
#include "Patterns.h"

#include <cmath>
#include <string>

namespace lumigraf::resourcegen {

Image filmStrip(int width, int height) {
    // One frame of 35 mm negative film on a light box: the dark film base, a row of
    // sprocket holes along each edge with the light shining through, and the maker's
    // edge printing between them.
    constexpr float kBand = 122; // film beyond the picture, top and bottom
    constexpr float kGap = 44;   // dark gap to the neighbouring frames
    constexpr float kHoleW = 34;
    constexpr float kHoleH = 48;
    constexpr float kHoleRadius = 5;
    constexpr float kHolePitch = 80;
    constexpr float kHoleCentre = 52; // from the film's edge
    const Color base = Color::hex(0x17120F);
    const Color light = Color::hex(0xF4F3EF);

    const int holes = static_cast<int>(std::lround(float(width) / kHolePitch));
    const float pitch = float(width) / float(holes);
    Image image(width, height, base, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float window = roundedBoxDistance(px, py, width * 0.5f, height * 0.5f,
                                                    width * 0.5f - kGap, height * 0.5f - kBand, 7);
            // The gate's edge is slightly soft, as it is on film.
            const float open = clamp01(0.5f - window / 1.6f);
            const float hx = (std::floor(px / pitch) + 0.5f) * pitch;
            const float hy = py < height * 0.5f ? kHoleCentre : float(height) - kHoleCentre;
            const float hole =
                roundedBoxDistance(px, py, hx, hy, kHoleW * 0.5f, kHoleH * 0.5f, kHoleRadius);
            // Light through a hole falls off a little at its rim.
            const float holeCover = coverage(hole);
            const Color through = light * (0.93f + 0.07f * smoothstep(-6, 0, -hole));
            image.at(x, y) = mix(base, through, holeCover);
            image.alphaAt(x, y) = 1 - open;
        }
    }
    // Edge printing in the film's own yellow-orange, between the holes and the edge.
    const TextStyle edge{.family = "Liberation Sans Narrow",
                         .pixelSize = 15,
                         .bold = true,
                         .letterSpacing = 8,
                         .color = Color::hex(0xE2A23A),
                         .opacity = 0.85f};
    const float topLine = 18;
    const float bottomLine = float(height) - 7;
    for (int i = 0; i < 3; ++i) {
        const float x = 70 + float(i) * 400;
        drawText(image, "LUMIGRAF 400", x, bottomLine, edge);
        const std::string number = std::to_string(23 + i);
        drawText(image, number, x + 40, topLine, edge);
        drawText(image, "\u25B6 " + number + "A", x + 240, topLine, edge);
    }
    return image;
}

} // namespace lumigraf::resourcegen
