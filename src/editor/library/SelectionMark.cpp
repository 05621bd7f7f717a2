/*
 * Mixes a mark into the strip in place, clipped to the strip and to the area that mark and mask
 * share.
 */
#include "SelectionMark.h"

#include <algorithm>
#include <cstdint>

namespace lumigraf::editor {

void blendSelectionMark(FastBitmap& strip, int x, int y, const FastBitmap& mark,
                        const FastBitmap& mask) {
    const int width = std::min(mark.width(), mask.width());
    const int height = std::min(mark.height(), mask.height());
    for (int my = 0; my < height; ++my) {
        const int sy = y + my;
        // Clipping here and on sx lets x and y be negative or run past the strip.
        if (sy < 0 || sy >= strip.height()) {
            continue;
        }
        const std::uint8_t* markRow = mark.row(my);
        const std::uint8_t* maskRow = mask.row(my);
        std::uint8_t* stripRow = strip.row(sy);
        for (int mx = 0; mx < width; ++mx) {
            const int sx = x + mx;
            const int grey = (maskRow[3 * mx] + maskRow[3 * mx + 1] + maskRow[3 * mx + 2]) / 3;
            if (sx < 0 || sx >= strip.width() || grey == 0) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                // The weights add up to 255, so the result fits a byte, and 127 rounds to nearest:
                // mark 200 over strip 100 at grey 129 is 150.59, stored as 151.
                const int mixed =
                    (markRow[3 * mx + c] * grey + stripRow[3 * sx + c] * (255 - grey) + 127) / 255;
                stripRow[3 * sx + c] = static_cast<std::uint8_t>(mixed);
            }
        }
    }
}

} // namespace lumigraf::editor
