/*
 * Draws the dialogs' backgrounds and the sheets for their buttons, and returns them paired with
 * the names they are saved under. A background starts as a framed body with a title strip, and
 * hairlines and a badge are then painted onto that image in place. The button sheets go through
 * makeSheet(), which calls back once for each row and state to draw a face over a plain patch of
 * the surrounding colour.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QPainter>
#include <array>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

QImage dialogBody(QSize size, const QString& title, int strip = 26) {
    QImage image = canvas(size, Panel);
    QPainter painter(&image);
    drawTitleStrip(painter, size.width(), strip, title);
    // A frame inside the rounded outline keeps the window apart from what lies behind.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour(Line), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 1.5, size.width() - 2.5, size.height() - 2.5), 4.5, 4.5);
    return image;
}

// Leaves 16 pixels free at each side: on the 363 pixel wide image the line is 331 long. The
// painter ends with the call, which frees the image for the next one, as an image takes only one
// active painter.
void hairline(QImage& image, int y) {
    QPainter painter(&image);
    painter.fillRect(QRect(16, y, image.width() - 32, 1), colour(Line));
}

void badge(QImage& image, QPointF at, Icon icon) {
    QPainter painter(&image);
    // A radius of 15 on a 30 pixel square gives a full circle, and the 24 pixel icon sits centred
    // with 3 pixels around it.
    fillRounded(painter, QRectF(at, QSizeF(30, 30)), 15, colour(0xff23384a));
    drawIcon(painter, icon, QRectF(at + QPointF(3, 3), QSizeF(24, 24)), colour(AccentBright), 1.6);
}

// The dialogs' window buttons sit on the title strip of each dialog, one pixel below
// the window's top edge: their top row is the window's frame line, which would
// otherwise break under them.
QImage closeStrip() {
    QImage strip = canvas({45, 19}, TitleStrip);
    // The temporary painter is gone at the end of this statement, before makeSheet() copies from
    // the strip.
    QPainter(&strip).fillRect(QRect(0, 0, strip.width(), 1), colour(Line));
    return makeSheet(strip, {45, 19}, {{0, 0}}, [](QPainter& p, const QRectF& box, int, State s) {
        drawWindowButton(p, box, Icon::Close, s, true);
    });
}

QImage editorButtonSheet() {
    // The position in this array is the row in the sheet, so reordering the entries moves the
    // pictures that a given row number finds.
    const std::array<std::pair<QString, bool>, 8> rows{{{"Reset", false},
                                                        {"OK", true},
                                                        {"OK", true},
                                                        {"Cancel", false},
                                                        {"Close", false},
                                                        {"OK", true},
                                                        {"Yes to all", false},
                                                        {"No", false}}};
    const QImage flat = canvas({75, 29}, Panel);
    // The flat patch is only one button in size, so all rows copy it from the origin. The number
    // of places sets the number of rows: eight give a sheet of 300 by 232 pixels.
    const std::vector<QPoint> places(rows.size(), QPoint(0, 0));
    return makeSheet(flat, {75, 29}, places, [&](QPainter& p, const QRectF& box, int row, State s) {
        const auto& [label, primary] = rows[std::size_t(row)];
        // Mode 2 of the confirmation dialog puts four buttons edge to edge.
        const QRectF face = box.adjusted(2, 0, -2, -1);
        if (primary) {
            drawPrimaryButton(p, face, label, s, false, 12);
        } else {
            drawSecondaryButton(p, face, label, s);
        }
    });
}

} // namespace

std::vector<Picture> dialogArtwork() {
    QImage sure = dialogBody({363, 197}, "Lumigraf");
    badge(sure, {16, 64}, Icon::About);
    hairline(sure, 136);

    // The lower strip also shrinks the logo mark, which is the strip height less 10: 14 pixels
    // here against 16 in the other dialogs.
    QImage progress = dialogBody({381, 102}, "Lumigraf", 24);

    QImage setup = dialogBody({469, 306}, "Settings");
    hairline(setup, 116);
    hairline(setup, 190);
    hairline(setup, 246);

    const QImage exif = dialogBody({400, 455}, "Exif info");

    return {{"editor_button3", editorButtonSheet()},
            {"close_small", closeStrip()},
            {"sure_background", sure},
            {"progress_background", progress},
            {"setup_background", setup},
            {"exif_background", exif}};
}

} // namespace artgen
