#pragma once

#include "TextFont.h"
#include "platform/FastBitmap.h"
#include "platform/Picture.h"

#include <cstdint>
#include <vector>

namespace lumigraf {

// How much of each pixel a piece of text covers (0..255), rasterised once and then
// stamped wherever and in whatever colour it is needed.
class GlyphCoverage {
public:
    // The text with the top of its cell at (0, 0).
    GlyphCoverage(const TextFont& font, const QString& text);

    // Paints ink through the coverage onto bitmap with the cell's top-left at (x, y),
    // as antialiased text output does: ink + (pixel - ink) * (255 - coverage) / 255.
    void stamp(FastBitmap& bitmap, int x, int y, Rgb ink) const;

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_left = 0; // of the coverage relative to the cell's top-left
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_coverage;
};

// Fills a rectangle, clipped to the bitmap.
void fillRectangle(FastBitmap& bitmap, int x, int y, int width, int height, Rgb colour);

} // namespace lumigraf
