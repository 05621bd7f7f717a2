/*
 * Sizes the strip and turns clicks into picture indexes: with three pictures, x 150 gives cell 2,
 * and so does 400.
 */
#include "PictureStrip.h"

#include <algorithm>

namespace lumigraf::editor {

int stripWidth(int entryCount) {
    return entryCount * kStripCellWidth + 10;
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

} // namespace lumigraf::editor
