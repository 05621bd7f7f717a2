#pragma once

#include <QPoint>
#include <QRect>

namespace lumigraf {

// Rows of the thumbnail list are 58 pixels high; one notch of a classic wheel moves
// the list by one row. High-resolution wheels send smaller deltas, which do not scroll.
inline constexpr int WheelNotch = 120;
inline constexpr int WheelRowPixels = 58;

// Change of the list's vertical scroll position for one wheel message whose cursor
// is at `cursor` over a list box occupying `box`, both in the window's coordinates:
// -58 (up) for exactly +120, +58 (down) for exactly -120, else 0. The cursor has to
// lie strictly inside the box, its edges excluded.
constexpr int wheelScrollPixels(QPoint cursor, QRect box, int delta) {
    const bool inside = box.left() < cursor.x() && cursor.x() < box.left() + box.width() &&
                        box.top() < cursor.y() && cursor.y() < box.top() + box.height();
    if (!inside) {
        return 0;
    }
    if (delta == WheelNotch) {
        return -WheelRowPixels;
    }
    if (delta == -WheelNotch) {
        return WheelRowPixels;
    }
    return 0;
}

} // namespace lumigraf
