/*
 * Draws the icons as line art on a 24 x 24 grid. drawIcon is the way in: it maps the grid onto the
 * target box, strokes the path that iconPath builds, then fills the part that iconFill returns, if
 * there is one. Small helpers supply shapes that several icons share, and the vertical flip is the
 * horizontal one turned by a quarter. Coordinates are grid units with y pointing down; only the
 * pen width is given in target pixels.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

// The page with its upper right corner cut off, then the fold as a separate open stroke.
QPainterPath documentOutline() {
    QPainterPath path;
    path.moveTo(6, 3);
    path.lineTo(14, 3);
    path.lineTo(19, 8);
    path.lineTo(19, 21);
    path.lineTo(6, 21);
    path.closeSubpath();
    path.moveTo(14, 3);
    path.lineTo(14, 8);
    path.lineTo(19, 8);
    return path;
}

// Each rounded corner is a quadratic curve whose control point is the square corner itself,
// cutting in by 1.5 units.
QPainterPath folderOutline() {
    QPainterPath path;
    path.moveTo(3, 6.5);
    path.quadTo(3, 5, 4.5, 5);
    path.lineTo(9, 5);
    path.lineTo(11, 7);
    path.lineTo(19.5, 7);
    path.quadTo(21, 7, 21, 8.5);
    path.lineTo(21, 17.5);
    path.quadTo(21, 19, 19.5, 19);
    path.lineTo(4.5, 19);
    path.quadTo(3, 19, 3, 17.5);
    path.closeSubpath();
    return path;
}

// half is the length of one arm, so each bar is twice as long.
QPainterPath plus(double cx, double cy, double half) {
    QPainterPath path;
    path.moveTo(cx - half, cy);
    path.lineTo(cx + half, cy);
    path.moveTo(cx, cy - half);
    path.lineTo(cx, cy + half);
    return path;
}

// An arc of radius 7.5 about (12, 12) from startDegrees sweeping sweepDegrees
// (Qt's angles: counter-clockwise positive), with an arrowhead at its end.
QPainterPath turnArrow(double startDegrees, double sweepDegrees) {
    const QRectF circle(4.5, 4.5, 15, 15);
    QPainterPath path;
    // arcTo joins the current position to the arc's start with a straight line, so the path must
    // first be moved there.
    path.arcMoveTo(circle, startDegrees);
    path.arcTo(circle, startDegrees, sweepDegrees);
    const double end = (startDegrees + sweepDegrees) * std::numbers::pi / 180.0;
    // Sine is subtracted because Qt's angles run counter-clockwise while y grows downwards. Start
    // 5 and sweep -290 end at -285, the same as 75 degrees, so the tip lies near (13.9, 4.8).
    const QPointF tip(12 + 7.5 * std::cos(end), 12 - 7.5 * std::sin(end));
    // Tangent in screen coordinates, pointing the way the arc travels.
    const double sign = sweepDegrees > 0 ? 1.0 : -1.0;
    // The sign turns the tangent round for clockwise sweeps. At -285 degrees it is about (0.97,
    // 0.26), to the right and slightly down, as a clockwise turn moves just past the top.
    const QPointF tangent(-std::sin(end) * sign, -std::cos(end) * sign);
    const QPointF normal(-tangent.y(), tangent.x());
    const double size = 3.6;
    // The barbs start 3.6 back and 3.6 to each side, so each stands at 45 degrees to the direction
    // of travel.
    path.moveTo(tip - tangent * size + normal * size);
    path.lineTo(tip);
    path.lineTo(tip - tangent * size - normal * size);
    return path;
}

// Two triangles pointing at a dashed axis at x = 12; the left one is the picture,
// the right one its mirror image (filled by iconFill).
QPainterPath mirroredTriangles() {
    QPainterPath path;
    path.moveTo(3, 5.5);
    path.lineTo(3, 18.5);
    path.lineTo(9.5, 12);
    path.closeSubpath();
    path.moveTo(21, 5.5);
    path.lineTo(21, 18.5);
    path.lineTo(14.5, 12);
    path.closeSubpath();
    // Five dashes, starting at y = 3, 7, 11, 15 and 19; the last ends at 20.6.
    for (double y = 3; y < 21; y += 4) {
        path.moveTo(12, y);
        path.lineTo(12, y + 1.6);
    }
    return path;
}

// Repeats the right-hand triangle of mirroredTriangles; change both together or the fill will no
// longer match its outline.
QPainterPath mirrorFill() {
    QPainterPath path;
    path.moveTo(21, 5.5);
    path.lineTo(21, 18.5);
    path.lineTo(14.5, 12);
    path.closeSubpath();
    return path;
}

// A turn about the grid's centre. QTransform applies the last call first: the centre moves to the
// origin, the shape turns clockwise on screen, then it moves back. The left point (3, 12) lands at
// (12, 3), so the outlined triangle ends on top and the filled one below.
QTransform quarterTurn() {
    QTransform turn;
    turn.translate(12, 12);
    turn.rotate(90);
    turn.translate(-12, -12);
    return turn;
}

QPainterPath iconPath(Icon icon) {
    QPainterPath path;
    // Each enumerator has its own case and there is no default, so a new icon without a case
    // yields an empty path and draws nothing.
    switch (icon) {
    case Icon::AddFiles:
        path = documentOutline();
        // Centred on the page, which runs from 6 to 19 across, and between the fold at y = 8 and
        // the bottom at 21.
        path.addPath(plus(12.5, 14.5, 3));
        break;
    case Icon::AddFolder:
        path = folderOutline();
        path.addPath(plus(12, 13, 3));
        break;
    case Icon::Remove:
        path.addEllipse(QPointF(12, 12), 8.5, 8.5);
        path.moveTo(8, 12);
        path.lineTo(16, 12);
        break;
    case Icon::Clear:
        path.moveTo(4, 6.5);
        path.lineTo(20, 6.5);
        path.moveTo(9.5, 6.5);
        path.lineTo(9.5, 4);
        path.lineTo(14.5, 4);
        path.lineTo(14.5, 6.5);
        path.moveTo(6, 6.5);
        path.lineTo(7, 20);
        path.lineTo(17, 20);
        path.lineTo(18, 6.5);
        path.moveTo(10, 10);
        path.lineTo(10.3, 16.5);
        path.moveTo(14, 10);
        path.lineTo(13.7, 16.5);
        break;
    case Icon::Options:
        // The track breaks off at the knob's rim, since an unfilled circle would let the line show
        // through. For the first row it runs from 3 to 12.8 and from 17.2 to 21.
        for (const auto& [y, knob] : {std::pair{6.0, 15.0}, {12.0, 8.0}, {18.0, 13.0}}) {
            path.moveTo(3, y);
            path.lineTo(knob - 2.2, y);
            path.moveTo(knob + 2.2, y);
            path.lineTo(21, y);
            path.addEllipse(QPointF(knob, y), 2.2, 2.2);
        }
        break;
    case Icon::Previous:
        path.moveTo(14.5, 5.5);
        path.lineTo(8, 12);
        path.lineTo(14.5, 18.5);
        break;
    case Icon::Next:
        path.moveTo(9.5, 5.5);
        path.lineTo(16, 12);
        path.lineTo(9.5, 18.5);
        break;
    // The arrow runs round and ends at the top, pointing the way the picture turns.
    case Icon::RotateClockwise:
        // Ends at 75 degrees, just right of the top. The counter-clockwise icon ends at 175 + 290
        // = 465, that is 105 degrees, which is its mirror image.
        path = turnArrow(5, -290);
        break;
    case Icon::RotateCounterClockwise:
        path = turnArrow(175, 290);
        break;
    case Icon::FlipHorizontal:
        path = mirroredTriangles();
        break;
    case Icon::FlipVertical:
        path = quarterTurn().map(mirroredTriangles());
        break;
    case Icon::FullScreen:
        // Each entry is a corner and the direction inwards from it; both arms are 5.5 long.
        for (const auto& [x, y, dx, dy] : {std::tuple{4.0, 4.0, 1.0, 1.0},
                                           {20.0, 4.0, -1.0, 1.0},
                                           {4.0, 20.0, 1.0, -1.0},
                                           {20.0, 20.0, -1.0, -1.0}}) {
            path.moveTo(x, y + 5.5 * dy);
            path.lineTo(x, y);
            path.lineTo(x + 5.5 * dx, y);
        }
        break;
    case Icon::Help:
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.moveTo(9.3, 9.4);
        path.cubicTo(9.3, 7.6, 10.6, 6.8, 12, 6.8);
        path.cubicTo(13.6, 6.8, 14.8, 7.9, 14.8, 9.3);
        path.cubicTo(14.8, 11.3, 12, 11.4, 12, 13.6);
        // A stroke of only 0.2 units, which the pen's round caps turn into the dot.
        path.moveTo(12, 16.6);
        path.lineTo(12, 16.8);
        break;
    case Icon::About:
        path.addEllipse(QPointF(12, 12), 9, 9);
        path.moveTo(12, 11);
        path.lineTo(12, 16.5);
        path.moveTo(12, 7.6);
        path.lineTo(12, 7.8);
        break;
    case Icon::Home:
        path.moveTo(3.5, 11.5);
        path.lineTo(12, 4);
        path.lineTo(20.5, 11.5);
        path.moveTo(6, 9.5);
        path.lineTo(6, 20);
        path.lineTo(18, 20);
        path.lineTo(18, 9.5);
        path.moveTo(10, 20);
        path.lineTo(10, 14.5);
        path.lineTo(14, 14.5);
        path.lineTo(14, 20);
        break;
    case Icon::Email:
        path.addRoundedRect(QRectF(3, 5.5, 18, 13), 1.8, 1.8);
        path.moveTo(3.8, 6.8);
        path.lineTo(12, 13);
        path.lineTo(20.2, 6.8);
        break;
    case Icon::Minimise:
        path.moveTo(6, 12);
        path.lineTo(18, 12);
        break;
    case Icon::Close:
        path.moveTo(7, 7);
        path.lineTo(17, 17);
        path.moveTo(17, 7);
        path.lineTo(7, 17);
        break;
    case Icon::ArrowRight:
        path.moveTo(4, 12);
        path.lineTo(19.5, 12);
        path.moveTo(13.5, 6);
        path.lineTo(19.5, 12);
        path.lineTo(13.5, 18);
        break;
    case Icon::Picture:
        path.addRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        path.moveTo(3.5, 16.5);
        path.lineTo(9, 11);
        path.lineTo(13, 15);
        path.lineTo(15.5, 12.5);
        path.lineTo(20.5, 17.5);
        path.addEllipse(QPointF(15.5, 8.8), 1.5, 1.5);
        break;
    case Icon::Aperture: {
        path.addEllipse(QPointF(12, 12), 9.5, 9.5);
        // Six blades: each runs from a point on the rim towards the next corner of the
        // inner hexagon, as in a camera's iris.
        for (int i = 0; i < 6; ++i) {
            // Sine is added here, so angles run clockwise on screen. For i = 0 the rim point is at
            // -90 degrees, (12, 2.5), and the corner at 0 degrees, (16.2, 12): each blade leads a
            // quarter turn ahead.
            const double a = (i * 60.0 - 90.0) * std::numbers::pi / 180.0;
            const double b = ((i + 1) * 60.0 - 90.0 + 30.0) * std::numbers::pi / 180.0;
            const QPointF rim(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a));
            const QPointF corner(12 + 4.2 * std::cos(b), 12 + 4.2 * std::sin(b));
            path.moveTo(rim);
            path.lineTo(corner);
        }
        break;
    }
    }
    return path;
}

// Returns an empty path for icons that are strokes only, which drawIcon takes as nothing to fill.
QPainterPath iconFill(Icon icon) {
    switch (icon) {
    case Icon::FlipHorizontal:
        return mirrorFill();
    case Icon::FlipVertical:
        return quarterTurn().map(mirrorFill());
    default:
        return {};
    }
}

} // namespace

void drawIcon(QPainter& painter, Icon icon, const QRectF& box, const QColor& colour,
              double strokeWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // The two axes scale separately, so a box that is not square stretches the icon.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    // The painter's scale also applies to the pen, so the width is divided by it beforehand. In an
    // 18-pixel box 1.7 becomes about 2.27 units, which scales by 0.75 back to 1.7 pixels. The box
    // must have a width above zero.
    QPen pen(colour, strokeWidth * 24.0 / box.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(iconPath(icon));
    if (const QPainterPath fill = iconFill(icon); !fill.isEmpty()) {
        painter.setBrush(colour);
        painter.drawPath(fill);
    }
    painter.restore();
}

} // namespace artgen
