#pragma once

namespace lumigraf::editor {

// The thumbnail strip under the canvas: one cell per picture of the list.
inline constexpr int kStripCellWidth = 74;

// The strip's width for entryCount pictures, with room after the last cell.
int stripWidth(int entryCount);

// The picture a click at x (strip coordinates) selects: the cell under it, the last
// picture to the right of the last cell. A negative x, which a release outside the
// strip gives, takes the x of the press before it. -1 when the list is empty.
int stripPictureAt(int x, int pressX, int entryCount);

} // namespace lumigraf::editor
