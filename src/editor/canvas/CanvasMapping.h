#pragma once

#include <QPoint>
#include <QPointF>

namespace lumigraf::editor::canvas {

// How the last paint placed the picture, which turns canvas positions into picture
// positions (ResultBitmap pixels).
struct CanvasMapping {
    double DisplayZoomX = 1.0;
    double DisplayZoomY = 1.0;
    int marginLeft = 0;
    int marginTop = 0;
    QPoint scroll; // the two scroll positions, 0 in fit mode

    QPointF pictureAt(QPoint canvas) const {
        return {(canvas.x() + scroll.x() - marginLeft) / DisplayZoomX,
                (canvas.y() + scroll.y() - marginTop) / DisplayZoomY};
    }
};

} // namespace lumigraf::editor::canvas
