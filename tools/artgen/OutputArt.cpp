/*
 * Paints the Output window's background, its round Run button and its small folder button.
 * outputArtwork makes both button sheets from the bare background, trims the Run sheet to three
 * cells, then stamps the background. Sizes and places are shared constants, so makeSheet and
 * stampNormals get the same values.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QPainter>
#include <QPainterPath>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

constexpr QSize Size(459, 326);
constexpr QSize RunCell(84, 84);
constexpr QPoint RunPlace(364, 230);
constexpr QSize FolderCell(20, 20);
constexpr QPoint FolderPlace(420, 85);

QImage bareBackground() {
    QImage image = canvas(Size, Panel);
    QPainter painter(&image);
    drawTitleStrip(painter, Size.width(), 26, "Output");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour(Line), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn after the title strip, so the frame stays visible over it.
    painter.drawRoundedRect(QRectF(1.5, 1.5, Size.width() - 2.5, Size.height() - 2.5), 4.5, 4.5);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(16, 112, Size.width() - 32, 1), colour(Line));
    // Stops at 352, 12 pixels short of the Run button, whose rows 230 to 314 it would otherwise
    // cross.
    painter.fillRect(QRect(16, 278, 336, 1), colour(Line));
    return image;
}

// The round Run button: a disc with a play mark, brighter under the mouse and
// pushed in while pressed.
void drawRunFace(QPainter& painter, const QRectF& box, State state) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Mark and label are measured from the disc, so the larger inset moves them along with it. In
    // the 84 pixel cell the disc is 76 wide, or 72 when pressed.
    const double inset = state == State::Pressed ? 6 : 4;
    const QRectF disc = box.adjusted(inset, inset, -inset, -inset);
    const QColor fill = state == State::Hover     ? colour(AccentBright)
                        : state == State::Pressed ? colour(0xff3a86bd)
                                                  : colour(Accent);
    painter.setPen(QPen(colour(Line), 2));
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    QPainterPath play;
    // Raised by 7 to make room for the label. For the normal cell the mark runs from about 18 to
    // 52 and the label starts at 56.
    const QPointF c = disc.center() - QPointF(0, 7);
    const double r = disc.width() * 0.22;
    play.moveTo(c.x() - r * 0.7, c.y() - r);
    play.lineTo(c.x() + r, c.y());
    play.lineTo(c.x() - r * 0.7, c.y() + r);
    play.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(0xffffffff));
    painter.drawPath(play);
    drawText(painter, QRectF(disc.left(), disc.bottom() - 24, disc.width(), 16), "Run",
             uiFont(11, QFont::DemiBold), colour(0xffffffff), Qt::AlignCenter);
}

} // namespace

std::vector<Picture> outputArtwork() {
    QImage background = bareBackground();
    // Three cells side by side: normal, hover, pressed.
    const QImage fourCells =
        makeSheet(background, RunCell, {RunPlace},
                  [](QPainter& p, const QRectF& box, int, State s) { drawRunFace(p, box, s); });
    // Keeps 3 * 84 = 252 pixels, the first three cells. drawRunFace has no separate look for
    // State::Disabled.
    const QImage run = fourCells.copy(0, 0, RunCell.width() * 3, RunCell.height());
    const QImage folder = makeSheet(background, FolderCell, {FolderPlace},
                                    [](QPainter& p, const QRectF& box, int, State s) {
                                        drawIconButton(p, box, Icon::AddFolder, s);
                                    });
    stampNormals(background, run, RunCell, {RunPlace});
    stampNormals(background, folder, FolderCell, {FolderPlace});
    return {{"output_background", background}, {"output_run", run}, {"output_folder", folder}};
}

} // namespace artgen
