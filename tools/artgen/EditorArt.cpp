/*
 * Paints the editor window's picture and the button sheets that lie on it. A bare background comes
 * first, with the title strip, cards and wells. Each sheet is then made against that bare picture,
 * with a face drawer choosing colours by state and captions or pictures by row. Only after the
 * last sheet is made are the normal cells stamped onto the background, so the order of steps in
 * editorArtwork matters. Both steps use the same cell sizes and places, which must agree between
 * them.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

constexpr QSize Size(903, 605);
constexpr QSize TabCell(91, 31);
constexpr QSize ToolCell(26, 23);
constexpr QSize RunCell(109, 46);
// Six tabs of 91 pixels from x = 341 end at 887, eight pixels inside the panel card's right edge
// at 895.
constexpr int TabRowY = 42;
constexpr int TabRowX = 341;
constexpr int ToolbarY = 437;
constexpr QPoint RunPlace(778, 500);
// The minimise cell is 27 wide, so 818 + 27 = 845 is where the close cell starts. At y = 1 and 21
// high, both stay inside the 26-pixel title strip.
constexpr QPoint MinimisePlace(818, 1);
constexpr QPoint ClosePlace(845, 1);

// A sunken frame one pixel outside box, filled with fill.
void well(QPainter& painter, const QRect& box, QRgb fill) {
    // The larger rectangle goes first; the fill then covers its middle and leaves a one-pixel rim.
    painter.fillRect(box.adjusted(-1, -1, 1, 1), colour(Line));
    painter.fillRect(box, colour(fill));
}

QImage bareBackground() {
    QImage image = canvas(Size, Backdrop);
    QPainter painter(&image);
    // The gradient starts at y = 26, where the title strip ends, and runs to the bottom edge.
    QLinearGradient body(0, 26, 0, Size.height());
    body.setColorAt(0, colour(0xff1f2125));
    body.setColorAt(1, colour(0xff18191c));
    painter.fillRect(QRect(0, 26, Size.width(), Size.height() - 26), body);
    drawTitleStrip(painter, Size.width(), 26, "Lumigraf");
    drawText(painter, QRectF(92, 0, 300, 25), "Design the watermark", uiFont(11),
             colour(MutedText));

    // The canvas card: the picture well with its two bars, and the toolbar under it.
    drawCard(painter, QRectF(8, 72, 464, 397));
    well(painter, QRect(17, 80, 433, 330), 0xff000000);
    well(painter, QRect(16, 410, 434, 19), Well);
    well(painter, QRect(450, 79, 19, 330), Well);
    painter.fillRect(QRect(18, 432, 433, 1), colour(Line));

    // The strip card: the thumbnails and their bar.
    drawCard(painter, QRectF(8, 474, 705, 101));
    well(painter, QRect(16, 482, 689, 73), Well);
    well(painter, QRect(16, 554, 689, 19), Well);

    // The panel card, where the chosen tab's panel sits, joined to the tab row; it
    // gives the canvas's vertical bar room at its left.
    drawCard(painter, QRectF(475, 72, 420, 420));
    // 42 + 31 = 73 is the row just under the tab cells, so stamping the tabs later leaves this
    // line intact. It spans 91 * 6 = 546 pixels, the full tab row.
    painter.fillRect(QRect(TabRowX, TabRowY + TabCell.height(), TabCell.width() * 6, 1),
                     colour(Line));
    return image;
}

// The toolbar's pictures drawn into a 26 x 23 face; some have their own icon,
// the zoom commands are drawn here.
void drawToolFace(QPainter& painter, const QRectF& box, int row, State state) {
    const QColor ink = state == State::Hover      ? colour(AccentBright)
                       : state == State::Pressed  ? colour(Accent)
                       : state == State::Disabled ? colour(DisabledText)
                                                  : colour(Text);
    // Normal and disabled faces get no plate, so the background shows around the picture.
    if (state == State::Hover || state == State::Pressed) {
        fillRounded(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), 4,
                    state == State::Hover ? colour(PanelHover) : colour(PanelPressed),
                    state == State::Pressed ? colour(Accent) : colour(0xff4a5058));
    }
    const double shift = state == State::Pressed ? 1 : 0;
    // An 18-pixel square centred in the 26 x 23 face: 4 + 18 + 4 across and 2.5 + 18 + 2.5 down.
    // When pressed, the picture drops one pixel while the plate stays.
    const QRectF icon(box.left() + 4, box.top() + 2.5 + shift, 18, 18);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = icon.center();
    // Row numbers follow the order of toolPlaces in editorArtwork, so reordering the places means
    // reordering these cases too.
    switch (row) {
    case 0:
        drawIcon(painter, Icon::Previous, icon, ink, 1.7);
        break;
    case 1:
        drawIcon(painter, Icon::Next, icon, ink, 1.7);
        break;
    case 2:
        drawIcon(painter, Icon::FullScreen, icon, ink, 1.7);
        break;
    case 3: { // fit: four corners pointing inwards
        // A 14-pixel square whose corner brackets have arms of 4; the rectangle inside is 14 - 8 =
        // 6 pixels wide.
        const QRectF r = icon.adjusted(2, 2, -2, -2);
        QPainterPath corners;
        corners.moveTo(r.left(), r.top() + 4);
        corners.lineTo(r.topLeft());
        corners.lineTo(r.left() + 4, r.top());
        corners.moveTo(r.right() - 4, r.top());
        corners.lineTo(r.topRight());
        corners.lineTo(r.right(), r.top() + 4);
        corners.moveTo(r.right(), r.bottom() - 4);
        corners.lineTo(r.bottomRight());
        corners.lineTo(r.right() - 4, r.bottom());
        corners.moveTo(r.left() + 4, r.bottom());
        corners.lineTo(r.bottomLeft());
        corners.lineTo(r.left(), r.bottom() - 4);
        painter.drawPath(corners);
        painter.drawRect(r.adjusted(4, 4, -4, -4));
        break;
    }
    case 4:
        // Widening by 3 on each side gives the text 24 pixels instead of 18.
        drawText(painter, icon.adjusted(-3, 0, 3, 0), "1:1", uiFont(10, QFont::Bold), ink,
                 Qt::AlignCenter);
        break;
    case 5:
    case 6: { // a magnifier with plus or minus
        // The lens sits up and left of the centre to leave room for the handle. On the diagonal
        // its rim reaches -1.5 + 6 * 0.707, about 2.7, so the handle starting at 3 just meets it.
        painter.drawEllipse(QPointF(c.x() - 1.5, c.y() - 1.5), 6, 6);
        painter.drawLine(QPointF(c.x() + 3, c.y() + 3), QPointF(c.x() + 8, c.y() + 8));
        painter.drawLine(QPointF(c.x() - 4.5, c.y() - 1.5), QPointF(c.x() + 1.5, c.y() - 1.5));
        // Both rows share the horizontal bar; the upright one turns row 5 into the plus.
        if (row == 5) {
            painter.drawLine(QPointF(c.x() - 1.5, c.y() - 4.5), QPointF(c.x() - 1.5, c.y() + 1.5));
        }
        break;
    }
    default: { // move: a four-way arrow
        QPainterPath arrows;
        arrows.moveTo(c.x() - 8, c.y());
        arrows.lineTo(c.x() + 8, c.y());
        arrows.moveTo(c.x(), c.y() - 8);
        arrows.lineTo(c.x(), c.y() + 8);
        // Each direction adds two barbs, 3 back from the tip and 3 to either side. For {1, 0} the
        // tip is (8, 0) from the centre and the barbs start at (5, 3) and (5, -3).
        for (const auto& [dx, dy] :
             std::array<std::pair<int, int>, 4>{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}) {
            const QPointF tip(c.x() + 8 * dx, c.y() + 8 * dy);
            arrows.moveTo(tip.x() - 3 * dx + 3 * dy, tip.y() - 3 * dy + 3 * dx);
            arrows.lineTo(tip);
            arrows.lineTo(tip.x() - 3 * dx - 3 * dy, tip.y() - 3 * dy - 3 * dx);
        }
        painter.drawPath(arrows);
        break;
    }
    }
    painter.restore();
}

// A tab's four cells: normal, hover, pressed and current (the sheet's fourth column,
// where other sheets keep the disabled state).
void drawTabFace(QPainter& painter, const QRectF& box, const QString& caption, State state) {
    // Disabled means "current" here, so a tab has no greyed look of its own.
    const bool current = state == State::Disabled;
    // The current tab's face reaches 4 pixels below the box, which puts its bottom border outside
    // the cell and leaves the tab open towards the panel.
    const QRectF face = box.adjusted(1, 2, -1, current ? 4 : 0);
    QColor fill = colour(PanelRaised);
    QColor ink = colour(MutedText);
    if (current) {
        fill = colour(Panel);
        ink = colour(Text);
    } else if (state == State::Hover) {
        fill = colour(PanelHover);
        ink = colour(AccentBright);
    } else if (state == State::Pressed) {
        fill = colour(PanelPressed);
        ink = colour(Accent);
    }
    fillRounded(painter, face, 6, fill, colour(Line));
    if (current) {
        painter.fillRect(QRectF(box.left() + 8, box.top() + 2, box.width() - 16, 2),
                         colour(Accent));
    }
    drawText(painter, box.adjusted(0, 2, 0, 0), caption,
             uiFont(12, current ? QFont::DemiBold : QFont::Normal), ink, Qt::AlignCenter);
}

// Places for count cells in a line: row(341, 91, 6, 42) gives x = 341, 432 and so on up to 796. A
// count of zero gives an empty list.
std::vector<QPoint> row(int x0, int step, int count, int y) {
    std::vector<QPoint> places;
    for (int i = 0; i < count; ++i) {
        places.emplace_back(x0 + i * step, y);
    }
    return places;
}

} // namespace

std::vector<Picture> editorArtwork() {
    QImage background = bareBackground();

    const std::array<QString, 6> captions{"Add Text", "Add Image", "Add Frame",
                                          "Crop",     "Resize",    "Rename"};
    const std::vector<QPoint> tabPlaces = row(TabRowX, TabCell.width(), 6, TabRowY);
    const QImage tabs = makeSheet(background, TabCell, tabPlaces,
                                  [&](QPainter& p, const QRectF& box, int r, State s) {
                                      // The row number picks the caption, so captions and
                                      // tabPlaces need the same length and order.
                                      drawTabFace(p, box, captions[std::size_t(r)], s);
                                  });

    std::vector<QPoint> toolPlaces;
    // The first step is 38 pixels and the later ones 39, which row() with its single step cannot
    // produce.
    for (int x : {82, 120, 159, 198, 237, 276, 315, 354}) {
        toolPlaces.emplace_back(x, ToolbarY);
    }
    const QImage toolbar = makeSheet(background, ToolCell, toolPlaces, drawToolFace);

    const QImage run = makeSheet(
        background, RunCell, {RunPlace}, [](QPainter& p, const QRectF& box, int, State s) {
            drawPrimaryButton(p, box.adjusted(1, 1, -1, -1), "Run", s, true, 16);
        });
    const QImage minimise = makeSheet(background, {27, 21}, {MinimisePlace},
                                      [](QPainter& p, const QRectF& box, int, State s) {
                                          drawWindowButton(p, box, Icon::Minimise, s, false);
                                      });
    const QImage close = makeSheet(background, {45, 21}, {ClosePlace},
                                   [](QPainter& p, const QRectF& box, int, State s) {
                                       drawWindowButton(p, box, Icon::Close, s, true);
                                   });

    // Stamping has to wait until here. A sheet made from a stamped background would carry the
    // normal button under its hover and pressed cells, and it would show wherever the new face
    // leaves gaps.
    stampNormals(background, tabs, TabCell, tabPlaces);
    stampNormals(background, toolbar, ToolCell, toolPlaces);
    stampNormals(background, run, RunCell, {RunPlace});
    stampNormals(background, minimise, {27, 21}, {MinimisePlace});
    stampNormals(background, close, {45, 21}, {ClosePlace});

    return {{"editor_background", background}, {"editor_tabs", tabs},
            {"editor_toolbar", toolbar},       {"editor_run", run},
            {"editor_min", minimise},          {"editor_close", close}};
}

} // namespace artgen
