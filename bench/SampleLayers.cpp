/*
 * Builds ready-made image and text layers in code, so that benchmarks get the same layers on each
 * run without reading a logo file. Each function returns a new layer that the caller owns and may
 * alter.
 */
#include "SampleLayers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumigraf::bench {

std::unique_ptr<TImageLayer> logoLayer() {
    const int width = 600;
    const int height = 300;
    FastBitmap picture(width, height);
    FastBitmap mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // disc and bar are distances to each shape's edge, negative inside; their minimum
            // joins the shapes, and the clamp makes an edge about one pixel soft. At y = 150 the
            // bar gives 1 at x = 579, 0.5 at 580 (mask value 127) and 0 at 581.
            const double disc = std::hypot(x - 150.0, y - 150.0) - 130;
            const double bar = std::max(std::abs(x - 420.0) - 160, std::abs(y - 150.0) - 40);
            const double inside = std::clamp(0.5 - std::min(disc, bar), 0.0, 1.0);
            std::uint8_t* c = picture.row(y) + 3 * x;
            c[0] = 40;
            c[1] = static_cast<std::uint8_t>(120 + y / 3);
            c[2] = 230;
            std::uint8_t* m = mask.row(y) + 3 * x;
            m[0] = m[1] = m[2] = static_cast<std::uint8_t>(255 * inside);
        }
    }
    auto layer = std::make_unique<TImageLayer>();
    layer->setPlanes(std::move(picture), std::move(mask));
    layer->Settings.Alpha = 128;
    layer->Settings.CenterX = 0.12;
    layer->Settings.CenterY = 0.9;
    return layer;
}

std::unique_ptr<TTextLayer> textLayer(bool tiledAndTurned) {
    auto layer = std::make_unique<TTextLayer>();
    // The editor benchmark's keyPress appends a line and then edits index 2, so this list must
    // stay two lines long.
    layer->Lines = {"\u00A9 2026 Lumigraf Studio", "</%NAME*\\>"};
    layer->FontName = "Liberation Sans";
    // The editor benchmark's textGlyphs repeats the font name, this height and the width; change
    // them together.
    layer->Settings.FontHeight = 140;
    layer->Settings.FontWidth = 60;
    layer->Settings.LineSpacing = 150;
    layer->Settings.TextColor = 0xFFFFFF;
    layer->Settings.Shadow = 1;
    layer->Settings.ShadowDistance = 4;
    layer->Settings.ShadowSoftening = 4;
    layer->Settings.Alpha = 220;
    layer->Settings.CenterX = 0.75;
    layer->Settings.CenterY = 0.9;
    if (tiledAndTurned) {
        layer->Settings.Tile = 1;
        layer->Settings.TileSpacing = 200;
        layer->Settings.Angle = 30;
    }
    return layer;
}

} // namespace lumigraf::bench
