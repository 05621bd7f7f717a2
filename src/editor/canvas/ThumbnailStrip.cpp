/*
 * Computes what the thumbnail strip paints, which picture a click selects and how far the wheel
 * scrolls, from plain numbers and without stored state.
 */
#include "ThumbnailStrip.h"

#include <algorithm>
#include <cstdlib>

namespace lumigraf::editor::canvas {

StripPaint layoutStrip(int stripLeft, int entryCount, int current) {
    StripPaint paint;
    if (entryCount <= 0) {
        return paint;
    }
    // The buffer starts at a whole cell: stripLeft -200 gives first 2 and bufferX 148.
    const int first = std::abs(stripLeft) / kStripCellWidth;
    paint.bufferX = first * kStripCellWidth;
    const int end = std::min(first + kStripCellsDrawn, entryCount);
    for (int k = first; k < end; ++k) {
        // Cell positions are relative to the buffer, not to the strip.
        const int e = (k - first) * kStripCellWidth;
        paint.cells.push_back({k, k == current, {e + 8, 3, e + 82, 60}, QPoint(e + 12, 6)});
    }
    return paint;
}

int stripPictureAt(int x, int pressX, int entryCount) {
    if (entryCount <= 0) {
        return -1;
    }
    if (x < 0) {
        x = pressX;
    }
    return std::max(std::min(x / kStripCellWidth, entryCount - 1), 0);
}

int stripWheelStep(QPoint cursor, QRect box, int delta, int barMaximum, int entryCount) {
    const bool inside = box.left() < cursor.x() && cursor.x() < box.left() + box.width() &&
                        box.top() < cursor.y() && cursor.y() < box.top() + box.height();
    if (!inside || entryCount <= 0) {
        return 0;
    }
    // Whole division: a maximum of 801 over 20 entries moves 40, and a maximum below the entry
    // count moves nothing.
    const int step = barMaximum / entryCount;
    if (delta == 120) {
        return -step;
    }
    if (delta == -120) {
        return step;
    }
    return 0;
}

} // namespace lumigraf::editor::canvas
