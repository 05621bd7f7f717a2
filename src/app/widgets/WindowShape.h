#pragma once

#include <QRegion>
#include <QSize>

namespace lumigraf {

// The outline of every borderless window: the rounded rectangle from (1, 1) to
// (width, height), right and bottom edges excluded, with a 9 x 9 corner ellipse.
// Row 0 and column 0 fall outside, and a few pixels at each corner are cut.
QRegion roundedWindowRegion(QSize size, int cornerWidth = 9, int cornerHeight = 9);

} // namespace lumigraf
