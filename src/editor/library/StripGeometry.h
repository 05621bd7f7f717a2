#pragma once

namespace lumigraf::editor {

// The watermark library's strip: one 73-pixel cell per picture, the picture's
// 66 x 66 box at (9 + 73 i, 4), nine pixels of margin on the left and on the right.
namespace StripGeometry {

inline constexpr int CellWidth = 73;
inline constexpr int Height = 73;
inline constexpr int BoxSide = 66;
inline constexpr int BoxLeft = 9;
inline constexpr int BoxTop = 4;
inline constexpr int Margins = 18;
// The strip's window: 591 x 75 visible; fewer than this many pictures do not fill it.
inline constexpr int VisibleWidth = 591;
inline constexpr int VisibleHeight = 75;
inline constexpr int FillingCount = 7;

// Left edge of picture i's box.
inline constexpr int boxLeft(int index) {
    return BoxLeft + CellWidth * index;
}
// Width of the strip for `count` pictures.
inline constexpr int stripWidth(int count) {
    return CellWidth * count + Margins;
}
// Width of the painted strip: never narrower than its window, so that a short strip
// is drawn on white to the window's right edge.
int paintWidth(int count);
// The picture a press at x selects: (x - 20) div 73, truncated toward zero, so
// the first pixels of a cell still select the picture before it. May be out of the
// list; the caller checks.
inline constexpr int indexAt(int x) {
    return (x - 20) / CellWidth;
}
// How far one wheel notch moves the scroll bar: its maximum divided by the count.
int wheelStep(int scrollMaximum, int count);

// Where a picture lands inside its 66 x 66 box: fitted keeping its proportions and
// centred across its short side.
struct BoxPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const BoxPlace&, const BoxPlace&) = default;
};
BoxPlace fitInBox(int width, int height);

} // namespace StripGeometry

} // namespace lumigraf::editor
