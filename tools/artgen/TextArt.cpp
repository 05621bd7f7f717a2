/*
 * Paints the compass of anchor buttons, the two text panel buttons and the background of the text
 * settings dialog. The anchors and buttons are cut as sheets against a plain panel that is itself
 * not returned. inkOf and faceOf turn a button state into colours for the anchor cells.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

constexpr QSize AnchorCell(14, 14);
constexpr QSize ButtonCell(84, 28);
constexpr QSize DialogSize(330, 440);

QColor inkOf(State state) {
    return state == State::Hover      ? colour(AccentBright)
           : state == State::Pressed  ? colour(Accent)
           : state == State::Disabled ? colour(DisabledText)
                                      : colour(Text);
}

// Disabled falls through to the normal face, so a disabled anchor cell differs by its ink alone.
QColor faceOf(State state) {
    return state == State::Hover     ? colour(PanelHover)
           : state == State::Pressed ? colour(PanelPressed)
                                     : colour(PanelRaised);
}

// One compass cell: an arrow toward its edge or corner, a dot for the centre. Rows
// run left-up, up, right-up, right, right-down, down, left-down, left, centre.
void drawAnchorFace(QPainter& painter, const QRectF& box, int row, State state) {
    // Angles grow clockwise because y points down: 270 gives (0, -1), which is up. There are eight
    // entries for nine rows, so row 8 has to be caught before the lookup.
    constexpr std::array<double, 8> degrees{225, 270, 315, 0, 45, 90, 135, 180};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), 2, faceOf(state), colour(Line));
    const QPointF centre = box.center();
    painter.setPen(QPen(inkOf(state), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (row == 8) {
        painter.setBrush(inkOf(state));
        painter.drawEllipse(centre, 2.0, 2.0);
    } else {
        const double angle = degrees[std::size_t(row)] * M_PI / 180.0;
        const QPointF along(std::cos(angle), std::sin(angle));
        const QPointF across(-along.y(), along.x());
        // For row 1 in a cell with its centre at (7, 7), the shaft runs from (7, 10.5) to the tip
        // at (7, 3), and the barbs end at (9.5, 5.5) and (4.5, 5.5).
        const QPointF tip = centre + along * 4.0;
        painter.drawLine(centre - along * 3.5, tip);
        painter.drawLine(tip, tip - along * 2.5 + across * 2.5);
        painter.drawLine(tip, tip - along * 2.5 - across * 2.5);
    }
    painter.restore();
}

} // namespace

std::vector<Picture> textArtwork() {
    const QImage panel = canvas({241, 400}, Panel);
    std::vector<QPoint> anchorPlaces;
    // One place for each row that drawAnchorFace knows, 0 to 8. They can all be the same point
    // because the panel has nothing painted on it.
    for (int r = 0; r < 9; ++r) {
        anchorPlaces.emplace_back(0, 0);
    }
    const QImage anchors = makeSheet(panel, AnchorCell, anchorPlaces, drawAnchorFace);

    const std::array<QString, 2> captions{"Text Setup", "OK"};
    // Row 0 is the setup button and row 1 is OK, in the order of the places.
    const QImage buttons = makeSheet(
        panel, ButtonCell, {{148, 8}, {142, 361}},
        [&](QPainter& p, const QRectF& box, int r, State s) {
            if (r == 1) {
                drawPrimaryButton(p, box.adjusted(1, 1, -1, -1), captions[1], s, false, 13);
            } else {
                drawSecondaryButton(p, box.adjusted(1, 1, -1, -1), captions[0], s);
            }
        });

    QImage dialog = canvas(DialogSize, Backdrop);
    {
        QPainter painter(&dialog);
        drawTitleStrip(painter, DialogSize.width(), 26, "Text Settings");
        // Leaves 8 pixels on each side and below the title strip: 34 to 432 in a height of 440.
        drawCard(painter, QRectF(8, 34, DialogSize.width() - 16, DialogSize.height() - 42));
    }
    return {{"text_anchors", anchors},
            {"text_panel_buttons", buttons},
            {"text_setup_background", dialog}};
}

} // namespace artgen
