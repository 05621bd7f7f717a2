#include "WindowShape.h"

#include <algorithm>
#include <cmath>

namespace lumigraf {

namespace {

// Pixels cut from the side of the row that lies `row` pixels inside the top or
// bottom edge, for a corner ellipse with radii rx and ry; rows below the corner
// lose nothing.
int cornerCut(int row, double rx, double ry) {
    const double dy = ry - (row + 0.5);
    if (dy <= 0) {
        return 0;
    }
    const double dx = rx * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (ry * ry)));
    return std::max(0, static_cast<int>(std::lround(rx - dx)));
}

} // namespace

QRegion roundedWindowRegion(QSize size, int cornerWidth, int cornerHeight) {
    const int left = 1;
    const int top = 1;
    const int right = size.width();   // exclusive
    const int bottom = size.height(); // exclusive
    if (right <= left || bottom <= top) {
        return {};
    }
    const double rx = cornerWidth / 2.0;
    const double ry = cornerHeight / 2.0;
    const int rows = bottom - top;
    QRegion region;
    for (int i = 0; i < rows; ++i) {
        const int inside = std::min(i, rows - 1 - i);
        const int cut = std::min(cornerCut(inside, rx, ry), (right - left) / 2);
        region += QRect(left + cut, top + i, right - left - 2 * cut, 1);
    }
    return region;
}

} // namespace lumigraf
