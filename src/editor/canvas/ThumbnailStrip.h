#pragma once

#include "RectEdges.h"

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <vector>

namespace lumigraf::editor::canvas {

// The strip of thumbnails under the canvas (file_samll_bmp): a cell of 74 pixels per
// picture in a scroll box that moves the strip left, so its left edge is negative.
inline constexpr int kStripCellWidth = 74;
// Sixteen cells cover the 689 pixels of the box whatever the scroll position.
inline constexpr int kStripCellsDrawn = 16;
inline constexpr QSize kStripBoxSize{689, 73};
inline constexpr QRgb kStripBackground = qRgb(235, 235, 235);
inline constexpr QRgb kStripPen = qRgb(180, 180, 180);
inline constexpr QRgb kStripHighlight = qRgb(0, 50, 250);

// EntryCount cells and room after the last.
constexpr int stripWidth(int entryCount) {
    return entryCount * kStripCellWidth + 10;
}

struct StripCell {
    int index = 0;
    // In the back buffer: the blue rectangle behind the current picture (filled, with
    // the grey pen) and the top-left corner of the 66 x 50 thumbnail.
    bool current = false;
    RectEdges highlight;
    QPoint thumbnail;
    friend bool operator==(const StripCell&, const StripCell&) = default;
};

// One paint of the strip: a back buffer filled with kStripBackground, the cells drawn
// on it, the buffer copied to the strip at `bufferX`. No cells for an empty list.
struct StripPaint {
    QSize buffer{kStripBoxSize.width() + 100, kStripBoxSize.height()};
    int bufferX = 0;
    std::vector<StripCell> cells;
};

// `stripLeft` is the strip's left edge in the box (0 or negative); `current` the
// index of the first selected entry, -1 for none.
StripPaint layoutStrip(int stripLeft, int entryCount, int current);

// The picture a click at strip x selects: the cell under it, the last picture right
// of the last cell. A negative x (a release outside the strip) takes `pressX`, the
// x of the mouse press before. -1 for an empty list.
int stripPictureAt(int x, int pressX, int entryCount);

// Change of the strip's scroll position for a wheel message whose cursor lies
// strictly inside the strip's scroll box (both in screen coordinates): one notch
// moves back or forward by the bar's maximum div EntryCount; other deltas nothing.
int stripWheelStep(QPoint cursor, QRect box, int delta, int barMaximum, int entryCount);

} // namespace lumigraf::editor::canvas
