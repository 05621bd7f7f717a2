/*
 * Paints the library window's background, its button strips and the mark for a selected picture.
 * Positions and sizes come from the shared layout header, and each strip is made against the
 * background at the button's own place. The background itself stays without buttons and is
 * returned that way. The mark comes as two images of equal size, a colour and a mask that gives it
 * its shape.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/library/LibraryLayout.h"
#include "app/widgets/SkinColours.h"

#include <QPainter>
#include <array>

namespace artgen {

using namespace lumigraf::SkinColours;
namespace layout = lumigraf::LibraryLayout;

namespace {

// The index is also the argument to categoryPlace and, plus one, the number in the picture's name,
// so the order here decides which label appears where.
const std::array<QString, 10> kCategoryLabels{"Protection", "Business", "Love", "Festival", "Icon",
                                              "Feature",    "Digital",  "Cute", "Life",     "User"};

QImage libraryBackground() {
    QImage image = canvas(layout::Window, Panel);
    QPainter painter(&image);
    drawTitleStrip(painter, image.width(), layout::TitleHeight, "Vudizivod Library");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour(Line), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn after the title strip, so the frame's line lies over the strip at the top.
    painter.drawRoundedRect(QRectF(1.5, 1.5, image.width() - 2.5, image.height() - 2.5), 4.5, 4.5);
    // The well the strip of pictures sits in.
    const QRectF well = QRectF(layout::StripBox).adjusted(-1.5, -1.5, 1.5, 1.5);
    painter.setPen(QPen(colour(Line), 1));
    painter.setBrush(colour(Well));
    painter.drawRect(well);
    return image;
}

// A category button: the current category (shown disabled) is lit in the accent.
void drawCategoryFace(QPainter& painter, const QRectF& box, const QString& label, State state) {
    QColor fill = colour(PanelRaised);
    QColor ink = colour(Text);
    if (state == State::Hover) {
        fill = colour(PanelHover);
        ink = colour(AccentBright);
    } else if (state == State::Pressed) {
        fill = colour(PanelPressed);
        ink = colour(Accent);
    } else if (state == State::Disabled) {
        fill = colour(AccentDark);
        ink = QColor(Qt::white);
    }
    fillRounded(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), 5, fill, colour(Line));
    // A pressed label drops by one pixel while the face keeps its place.
    drawText(painter, box.translated(0, state == State::Pressed ? 1 : 0), label,
             uiFont(10, QFont::DemiBold), ink, Qt::AlignCenter);
}

// One button's four states side by side, as TKvoButton cuts them.
QImage buttonStrip(const QImage& background, QPoint place, QSize size, const FaceDrawer& face) {
    return makeSheet(background, size, {place}, face);
}

// The selection mark: a frame in the accent colour around the box, and its mask,
// whose grey is the mark's weight (black leaves the picture as it is).
QImage selectionMark(bool mask) {
    const int side = layout::MarkSide;
    // The mark is a solid square of accent colour; its frame shape comes only from the mask, so
    // the two must keep the same side.
    QImage image = canvas({side, side}, mask ? 0xff000000 : Accent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (mask) {
        // A 3-pixel pen centred at 1.5 covers the outermost three pixels in full white.
        painter.setPen(QPen(QColor(Qt::white), 3));
        painter.drawRoundedRect(QRectF(1.5, 1.5, side - 3, side - 3), 4, 4);
        // The fourth pixel inwards gets grey 90 of 255, about a third of the weight, which softens
        // the inner edge.
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.drawRoundedRect(QRectF(3.5, 3.5, side - 7, side - 7), 3, 3);
    }
    return image;
}

} // namespace

std::vector<Picture> libraryArtwork() {
    QImage background = libraryBackground();
    std::vector<Picture> pictures;
    // Ten rounds for the ten labels: i = 0 gives library_category1 with "Protection", i = 9 gives
    // library_category10 with "User".
    for (int i = 0; i < 10; ++i) {
        const QString& label = kCategoryLabels[std::size_t(i)];
        pictures.push_back(
            {QString("library_category%1").arg(i + 1),
             buttonStrip(background, layout::categoryPlace(i), layout::CategoryButton,
                         [&](QPainter& p, const QRectF& box, int, State s) {
                             drawCategoryFace(p, box, label, s);
                         })});
    }
    pictures.push_back(
        {"library_add", buttonStrip(background, layout::AddPlace, layout::ToolButton,
                                    [](QPainter& p, const QRectF& box, int, State s) {
                                        drawToolButton(p, box, Icon::AddFiles, "Add", s);
                                    })});
    pictures.push_back(
        {"library_delete", buttonStrip(background, layout::DeletePlace, layout::ToolButton,
                                       [](QPainter& p, const QRectF& box, int, State s) {
                                           drawToolButton(p, box, Icon::Remove, "Delete", s);
                                       })});
    pictures.push_back({"library_mark", selectionMark(false)});
    pictures.push_back({"library_mark_mask", selectionMark(true)});
    pictures.push_back({"library_background", background});
    return pictures;
}

} // namespace artgen
