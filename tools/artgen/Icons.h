#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace artgen {

enum class Icon {
    AddFiles,
    AddFolder,
    Remove,
    Clear,
    Options,
    Previous,
    Next,
    RotateClockwise,
    RotateCounterClockwise,
    FlipHorizontal,
    FlipVertical,
    FullScreen,
    Help,
    About,
    Home,
    Email,
    Minimise,
    Close,
    ArrowRight,
    Picture,
    Aperture,
};

// Draws icon as strokes of a 24 x 24 design scaled into box.
void drawIcon(QPainter& painter, Icon icon, const QRectF& box, const QColor& colour,
              double strokeWidth = 1.7);

} // namespace artgen
