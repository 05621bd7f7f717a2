/*
 * Paints the pictures for the layer list and the image panel. Most are state sheets: a plain
 * one-cell background in the panel colour goes to makeSheet along with a face drawer, which is
 * called with a row and a state and picks its shape by the row. The layer icons have no states and
 * are drawn straight into one strip. Small stroke helpers are shared by the buttons and the icons;
 * they use whatever pen and brush the caller has set. Nothing is stamped onto a window background
 * here.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

constexpr QSize ButtonCell(22, 22);
constexpr int IconSide = 25;
constexpr int AnchorSide = 14;

// The values are the sheet's row numbers as well as the cases in buttonFace. ButtonCount has to
// stay last, because it sets the number of rows.
enum LayerButton { Down, Up, AddText, AddImage, Delete, Open, Save, ButtonCount };

// Disabled shares the normal face; only the ink drawn on it can tell them apart.
QColor faceColour(State state) {
    switch (state) {
    case State::Hover:
        return colour(PanelHover);
    case State::Pressed:
        return colour(PanelPressed);
    default:
        return colour(PanelRaised);
    }
}

QPen strokePen(const QColor& ink, double width = 1.6) {
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// size is half the shaft's length, and s mirrors the shape for the upward arrow. With size 6
// pointing down, the shaft runs from -6 to 6 and the barbs start 4.2 to each side at 1.8.
void arrow(QPainter& painter, QPointF centre, double size, bool down) {
    const double s = down ? 1 : -1;
    painter.drawLine(QPointF(centre.x(), centre.y() - s * size),
                     QPointF(centre.x(), centre.y() + s * size));
    painter.drawLine(QPointF(centre.x() - size * 0.7, centre.y() + s * size * 0.3),
                     QPointF(centre.x(), centre.y() + s * size));
    painter.drawLine(QPointF(centre.x() + size * 0.7, centre.y() + s * size * 0.3),
                     QPointF(centre.x(), centre.y() + s * size));
}

// size is the length of one arm, measured from the centre.
void plus(QPainter& painter, QPointF centre, double size) {
    painter.drawLine(centre - QPointF(size, 0), centre + QPointF(size, 0));
    painter.drawLine(centre - QPointF(0, size), centre + QPointF(0, size));
}

void letterT(QPainter& painter, const QRectF& box) {
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
}

// The hills are fractions of the box, so the same shape serves the small button and the larger row
// icon. The peaks stand at 40% and 80% of the width.
void landscape(QPainter& painter, const QRectF& box) {
    painter.drawRect(box);
    QPainterPath hills;
    hills.moveTo(box.left(), box.bottom());
    hills.lineTo(box.left() + box.width() * 0.4, box.top() + box.height() * 0.45);
    hills.lineTo(box.left() + box.width() * 0.65, box.top() + box.height() * 0.7);
    hills.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.55);
    hills.lineTo(box.right(), box.bottom());
    painter.drawPath(hills);
}

void buttonFace(QPainter& painter, const QRectF& cell, int row, State state) {
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, cell.adjusted(1, 1, -1, -1), 3, faceColour(state), colour(Line));
    // Hover and pressed share the bright ink and differ only in their face colour.
    const QColor ink = state == State::Disabled ? colour(DisabledText)
                       : state == State::Normal ? colour(Text)
                                                : colour(AccentBright);
    painter.setPen(strokePen(ink));
    // Without this the rectangles and the folder below would be filled with whatever brush was
    // left on the painter.
    painter.setBrush(Qt::NoBrush);
    const QPointF c = cell.center();
    switch (row) {
    case Down:
    case Up:
        arrow(painter, c, 6, row == Down);
        break;
    case AddText:
        // The letter's box ends 2 to the right of the centre and the plus begins at 5 - 2.5 = 2.5,
        // so the two stay apart.
        letterT(painter, QRectF(c.x() - 6, c.y() - 5, 8, 11));
        plus(painter, c + QPointF(5, 4), 2.5);
        break;
    case AddImage:
        landscape(painter, QRectF(c.x() - 7, c.y() - 5, 11, 9));
        plus(painter, c + QPointF(5.5, 5), 2.5);
        break;
    case Delete:
        painter.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        painter.drawLine(c + QPointF(5, -5), c + QPointF(-5, 5));
        break;
    case Open: {
        // drawPolygon closes the outline, so the left edge needs no point of its own; the raised
        // part at the upper left is the folder's tab.
        QPolygonF folder({c + QPointF(-7, -4), c + QPointF(-3, -4), c + QPointF(-1.5, -2.5),
                          c + QPointF(7, -2.5), c + QPointF(7, 5), c + QPointF(-7, 5)});
        painter.drawPolygon(folder);
        break;
    }
    case Save:
        painter.drawRect(QRectF(c.x() - 6.5, c.y() - 6.5, 13, 13));
        // The upper rectangle starts at the body's top edge, -6.5, and the lower one ends at its
        // bottom edge, 1 + 5.5 = 6.5.
        painter.drawRect(QRectF(c.x() - 3.5, c.y() - 6.5, 7, 4));
        painter.drawRect(QRectF(c.x() - 4, c.y() + 1, 8, 5.5));
        break;
    default:
        break;
    }
}

// The seven buttons under the layer list, one row each in the order the list's
// buttons name them (down, up, add text, add image, delete, open, save).
QImage layerButtons() {
    const QImage background = canvas(QSize(ButtonCell.width(), ButtonCell.height()), Panel);
    // The background is a single plain cell, so each row takes the same place at its corner.
    std::vector<QPoint> places(ButtonCount, QPoint(0, 0));
    return makeSheet(background, ButtonCell, places, buttonFace);
}

void eye(QPainter& painter, const QRectF& box, bool open) {
    const QPointF c = box.center();
    QPainterPath lid;
    lid.moveTo(c + QPointF(-9, 0));
    // A quadratic curve rises half as far as its control point, so the lid's top is 4.5 above the
    // centre, not 9.
    lid.quadTo(c + QPointF(0, -9), c + QPointF(9, 0));
    if (open) {
        lid.quadTo(c + QPointF(0, 9), c + QPointF(-9, 0));
        painter.drawPath(lid);
        // The pupil is filled in the pen's colour, so it follows the ink. The brush is set only
        // after the lid is drawn, which keeps the lid an outline, and is cleared again for the
        // caller.
        painter.setBrush(painter.pen().color());
        painter.drawEllipse(c, 2.6, 2.6);
        painter.setBrush(Qt::NoBrush);
    } else {
        // The lower curve has a flatter bend than in the open eye, 3.5 deep instead of 4.5, and
        // the pupil is missing.
        lid.moveTo(c + QPointF(-9, 0));
        lid.quadTo(c + QPointF(0, 7), c + QPointF(9, 0));
        painter.drawPath(lid);
        // Three lashes, the outer two leaning outwards: for i = 1 the line goes from (4, 4) to (5,
        // 7.5).
        for (int i = -1; i <= 1; ++i) {
            painter.drawLine(c + QPointF(i * 4, 4), c + QPointF(i * 5, 7.5));
        }
    }
}

// The rows' icons, 25 x 25 each: the six kinds in kind order, the open and the
// closed eye. Drawn dark on the list's light grey.
QImage layerIcons() {
    // Eight cells of 25 make a strip 200 pixels wide; cell i starts at x = i * 25.
    QImage image = canvas(QSize(IconSide * 8, IconSide), qRgb(235, 235, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 60, 60);
    for (int i = 0; i < 8; ++i) {
        const QRectF box(i * IconSide, 0, IconSide, IconSide);
        const QPointF c = box.center();
        // Pen and brush are set again for each cell, because the last cell, the closed eye, uses a
        // paler ink.
        painter.setPen(strokePen(i == 7 ? QColor(150, 150, 150) : ink, 1.7));
        painter.setBrush(Qt::NoBrush);
        switch (i) {
        case 0: // text
            letterT(painter, QRectF(c.x() - 6, c.y() - 7, 12, 14));
            break;
        case 1: // image
            landscape(painter, QRectF(c.x() - 8, c.y() - 6, 16, 12));
            break;
        case 2: // frame
            painter.drawRect(QRectF(c.x() - 8, c.y() - 8, 16, 16));
            painter.drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
            break;
        case 3: // crop
            // Two L shapes, each the other turned by half a circle. They cross to enclose a
            // 10-pixel square, with arms running 4 pixels past it.
            painter.drawPolyline(
                QPolygonF({c + QPointF(-5, -9), c + QPointF(-5, 5), c + QPointF(9, 5)}));
            painter.drawPolyline(
                QPolygonF({c + QPointF(-9, -5), c + QPointF(5, -5), c + QPointF(5, 9)}));
            break;
        case 4: // resize
            painter.drawRect(QRectF(c.x() - 8, c.y() - 1, 9, 9));
            painter.drawLine(c + QPointF(0, 0), c + QPointF(8, -8));
            painter.drawPolyline(
                QPolygonF({c + QPointF(3, -8), c + QPointF(8, -8), c + QPointF(8, -3)}));
            break;
        case 5: // rename
            painter.drawRect(QRectF(c.x() - 9, c.y() - 5, 18, 10));
            // The upright line stands 3 pixels above and below the box, like a text cursor in an
            // input field.
            painter.drawLine(c + QPointF(3, -8), c + QPointF(3, 8));
            break;
        default:
            // Only 6 and 7 get here, the open eye and then the closed one.
            eye(painter, box, i == 6);
            break;
        }
    }
    return image;
}

// The nine anchor buttons of the image panel: one 14-pixel row per direction in the
// order left-up, up, right-up, right, right-down, down, left-down, left, centre, four
// cells per row (normal, hover, pressed, disabled).
QImage anchorButtons() {
    const QImage background = canvas(QSize(AnchorSide, AnchorSide), Panel);
    std::vector<QPoint> places(9, QPoint(0, 0));
    // Directions as angles, clockwise from up; the centre has none.
    const double angles[9] = {315, 0, 45, 90, 135, 180, 225, 270, -1};
    return makeSheet(
        background, QSize(AnchorSide, AnchorSide), places,
        [&angles](QPainter& painter, const QRectF& cell, int row, State state) {
            painter.setRenderHint(QPainter::Antialiasing);
            fillRounded(painter, cell.adjusted(0.5, 0.5, -0.5, -0.5), 2, faceColour(state),
                        colour(Line));
            // Hover, pressed and disabled share the bright ink; a disabled cell is therefore the
            // normal face with a bright mark.
            const QColor ink = state == State::Normal ? colour(Text) : colour(AccentBright);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            const QPointF c = cell.center();
            if (angles[row] < 0) {
                painter.drawEllipse(c, 2.5, 2.5);
                return;
            }
            // A stroked arrow reads well in every direction at this size.
            painter.translate(c);
            // The arrow below is drawn pointing up about the origin and turned into place.
            // Positive angles turn clockwise on screen, so 90 takes the tip from (0, -4) to (4,
            // 0), pointing right.
            painter.rotate(angles[row]);
            painter.setPen(strokePen(ink, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(QPointF(0, 4), QPointF(0, -4));
            painter.drawPolyline(QPolygonF({QPointF(-3, -1), QPointF(0, -4), QPointF(3, -1)}));
            painter.resetTransform();
        });
}

// A wide labelled button, four cells (normal, hover, pressed, disabled).
QImage labelledButton(QSize cell, const QString& label, bool primary) {
    const QImage background = canvas(cell, Panel);
    return makeSheet(background, cell, {QPoint(0, 0)},
                     [&](QPainter& painter, const QRectF& box, int, State state) {
                         if (primary) {
                             drawPrimaryButton(painter, box, label, state, false, 12);
                         } else {
                             drawSecondaryButton(painter, box, label, state);
                         }
                     });
}

} // namespace

std::vector<Picture> layerArtwork() {
    // The names are paired here with their pictures, and the cell sizes of the labelled buttons
    // are fixed here too.
    return {
        {"layer_buttons", layerButtons()},
        {"layer_icons", layerIcons()},
        {"image_anchors", anchorButtons()},
        {"image_open", labelledButton(QSize(112, 24), "Load Image", false)},
        {"image_ok", labelledButton(QSize(96, 30), "OK", true)},
    };
}

} // namespace artgen
