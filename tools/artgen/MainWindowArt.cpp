/*
 * Paints the 842 by 528 background of the main window and the sheets of button pictures that go
 * with it. mainWindowArtwork takes a bare background, makes one sheet from it for each group of
 * buttons, and only then hands background and sheets to stampNormals. Button places and cell sizes
 * are written out in window pixels, so they have to agree with the cards and separators that
 * bareBackground paints. What comes back is a list of named pictures.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QLinearGradient>
#include <QPainter>
#include <array>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

constexpr QSize Size(842, 528);

// The three steps of the work, the first one lit; right-aligned at right.
void drawSteps(QPainter& painter, double right, double y) {
    const std::array<QString, 3> steps{"Collect", "Design", "Run"};
    double total = 0;
    for (int i = 0; i < 3; ++i) {
        // A step takes 24 pixels for the dot and its gap, then the label, then 10 more; the first
        // two add 24 for the connector. The drawing loop below advances x by the same amounts and
        // picks the same font weights. If the two loops differ, the row no longer ends at right.
        const QFont font = uiFont(12, i == 0 ? QFont::DemiBold : QFont::Normal);
        total += 24 + QFontMetricsF(font).horizontalAdvance(steps[std::size_t(i)]) + 10;
        total += i < 2 ? 24 : 0;
    }
    // total also counts the 10 pixels after the last label. Adding them back makes the label
    // itself end at right.
    const QPointF at(right - total + 10, y);
    double x = at.x();
    for (int i = 0; i < 3; ++i) {
        const bool current = i == 0;
        const QRectF dot(x, at.y(), 18, 18);
        fillRounded(painter, dot, 9, current ? colour(Accent) : colour(Panel),
                    current ? colour(Accent) : colour(0xff4a5058));
        drawText(painter, dot, QString::number(i + 1), uiFont(11, QFont::Bold),
                 current ? QColor(Qt::white) : colour(MutedText), Qt::AlignCenter);
        const QFont font = uiFont(12, current ? QFont::DemiBold : QFont::Normal);
        const double width = QFontMetricsF(font).horizontalAdvance(steps[std::size_t(i)]);
        drawText(painter, QRectF(x + 24, at.y(), width + 2, 18), steps[std::size_t(i)], font,
                 current ? colour(Text) : colour(MutedText));
        x += 24 + width + 10;
        if (i < 2) {
            // The 14 pixel connector starts 10 pixels after the label and leaves 10 before the
            // next dot. With its top 8.5 down and a height of 1 it is centred on the 18 pixel dot.
            painter.fillRect(QRectF(x, at.y() + 8.5, 14, 1), colour(0xff4a5058));
            x += 24;
        }
    }
}

// Places icon and text around the middle of the box: the icon runs from 34 above the centre to 6
// below, the text band from 12 to 30 below. The offsets are fixed, so the box needs at least 34
// pixels above its centre.
void drawEmptyHint(QPainter& painter, const QRectF& box, Icon icon, const QString& text, QRgb ink) {
    const QPointF centre = box.center();
    drawIcon(painter, icon, QRectF(centre.x() - 20, centre.y() - 34, 40, 40), colour(ink), 1.4);
    drawText(painter, QRectF(box.left(), centre.y() + 12, box.width(), 18), text, uiFont(12),
             colour(ink), Qt::AlignCenter);
}

// bottom is exclusive: 53 to 89 fills rows 53 to 88.
void separator(QPainter& painter, double x, double top, double bottom) {
    painter.fillRect(QRectF(x, top, 1, bottom - top), colour(Line));
}

QImage bareBackground() {
    QImage image = canvas(Size, Backdrop);
    QPainter painter(&image);
    QLinearGradient body(0, 26, 0, Size.height());
    body.setColorAt(0, colour(0xff1f2125));
    body.setColorAt(1, colour(0xff18191c));
    painter.fillRect(QRect(0, 26, Size.width(), Size.height() - 26), body);
    drawTitleStrip(painter, Size.width(), 26, "Lumigraf");
    drawText(painter, QRectF(92, 0, 300, 25), "Batch watermarking", uiFont(11), colour(MutedText));

    // Commands.
    drawCard(painter, QRectF(18, 40, 806, 62));
    // Falls between the fourth command, which ends at 359 + 98 = 457, and the fifth, which starts
    // at 468.
    separator(painter, 462, 53, 89);
    // The dots span 62 to 80, so their middle is at 71, the same as that of the card (40 to 102).
    drawSteps(painter, 810, 62);

    // Preview card: the picture well and the picture commands below it.
    drawCard(painter, QRectF(18, 117, 320, 299));
    // The black rectangle is inset by one pixel on each side, so what stays visible of this one is
    // a thin edge. The order of the two fills matters.
    painter.fillRect(QRect(28, 127, 299, 236), colour(Line));
    painter.fillRect(QRect(29, 128, 297, 234), Qt::black);
    drawEmptyHint(painter, QRectF(29, 128, 297, 234), Icon::Picture, "No picture selected",
                  0xff4b5057);
    // These split the seven picture buttons into pairs with the last one alone: the second button
    // ends at 114, the line is at 116 and the third button starts at 119. Moving a button in
    // picturePlaces means moving these too.
    separator(painter, 116, 376, 400);
    separator(painter, 197, 376, 400);
    separator(painter, 278, 376, 400);

    // List card: header row, the list well and its two bars.
    drawCard(painter, QRectF(354, 117, 472, 299));
    painter.fillRect(QRect(362, 146, 437, 1), colour(Line));
    painter.fillRect(QRect(365, 147, 435, 238), colour(Line));
    painter.fillRect(QRect(366, 148, 433, 236), colour(Well));
    drawEmptyHint(painter, QRectF(366, 148, 433, 236), Icon::AddFolder,
                  "Add files or a folder to begin", 0xff5d636b);
    // A radius of 6 is half the bar's 12 pixel thickness, which gives fully rounded ends.
    fillRounded(painter, QRectF(802, 126, 12, 261), 6, colour(Well));
    fillRounded(painter, QRectF(363, 386, 438, 12), 6, colour(Well));

    // Footer.
    painter.fillRect(QRect(18, 432, 806, 1), colour(Line));
    // Right-aligned to 680, 11 pixels before the Next button at 691, with the button's top and
    // height so that both share a middle line.
    drawText(painter, QRectF(440, 451, 240, 46), "Design the watermark", uiFont(12),
             colour(MutedText), Qt::AlignRight | Qt::AlignVCenter);
    return image;
}

// Builds a row of places that share one y, in the order of xs. The callers pass 0 for x0, so their
// numbers are plain window coordinates.
std::vector<QPoint> column(int x0, std::initializer_list<int> xs, int y) {
    std::vector<QPoint> places;
    for (int x : xs) {
        places.emplace_back(x0 + x, y);
    }
    return places;
}

} // namespace

std::vector<Picture> mainWindowArtwork() {
    QImage background = bareBackground();

    const std::vector<QPoint> commandPlaces = column(0, {29, 139, 249, 359, 468}, 49);
    // row indexes this array, so it needs one entry for each of commandPlaces, in the same order.
    const std::array<std::pair<Icon, QString>, 5> commands{{{Icon::AddFiles, "Add Files"},
                                                            {Icon::AddFolder, "Add Folder"},
                                                            {Icon::Remove, "Remove"},
                                                            {Icon::Clear, "Clear"},
                                                            {Icon::Options, "Options"}}};
    const QImage commandSheet = makeSheet(
        background, {98, 44}, commandPlaces, [&](QPainter& p, const QRectF& box, int row, State s) {
            const auto& [icon, label] = commands[std::size_t(row)];
            drawToolButton(p, box, icon, label, s);
        });

    // Cells are 36 wide, so the gap inside a pair is 4 pixels (74 to 78) and the gap across a
    // separator is 5 (114 to 119). The order here is the order of pictureIcons.
    const std::vector<QPoint> picturePlaces = column(0, {38, 78, 119, 159, 200, 240, 281}, 370);
    // cw_button2 turns counter-clockwise and shows the arrow curving to the left;
    // ccw_button turns clockwise.
    const std::array<Icon, 7> pictureIcons{
        Icon::Previous,        Icon::Next,           Icon::RotateCounterClockwise,
        Icon::RotateClockwise, Icon::FlipHorizontal, Icon::FlipVertical,
        Icon::FullScreen};
    const QImage pictureSheet = makeSheet(
        background, {36, 36}, picturePlaces, [&](QPainter& p, const QRectF& box, int row, State s) {
            drawIconButton(p, box, pictureIcons[std::size_t(row)], s);
        });

    const std::vector<QPoint> linkPlaces = column(0, {7, 77, 150, 225}, 495);
    // Same pairing as the commands: entry n belongs to place n in linkPlaces.
    const std::array<std::pair<Icon, QString>, 4> links{{{Icon::Help, "Help"},
                                                         {Icon::About, "About"},
                                                         {Icon::Home, "Home"},
                                                         {Icon::Email, "Email"}}};
    const QImage linkSheet = makeSheet(background, {67, 21}, linkPlaces,
                                       [&](QPainter& p, const QRectF& box, int row, State s) {
                                           const auto& [icon, label] = links[std::size_t(row)];
                                           drawLinkButton(p, box, icon, label, s);
                                       });

    const std::vector<QPoint> nextPlace{{691, 451}};
    const QImage nextSheet = makeSheet(
        background, {109, 46}, nextPlace, [](QPainter& p, const QRectF& box, int, State s) {
            // The face is one pixel smaller than its cell on each side, 107 by 44 in a cell of 109
            // by 46.
            drawPrimaryButton(p, box.adjusted(1, 1, -1, -1), "Next", s, true, 16);
        });

    // The two window buttons hold their four pictures in one strip each.
    const QImage minimise = makeSheet(background, {27, 21}, {{757, 1}},
                                      [](QPainter& p, const QRectF& box, int, State s) {
                                          drawWindowButton(p, box, Icon::Minimise, s, false);
                                      });
    // Starts at 784, exactly where the minimise cell ends (757 + 27). This sheet is returned under
    // the name sys_max.
    const QImage close = makeSheet(background, {45, 21}, {{784, 1}},
                                   [](QPainter& p, const QRectF& box, int, State s) {
                                       drawWindowButton(p, box, Icon::Close, s, true);
                                   });

    // Sort indicators sit on the list card.
    const auto indicator = [](bool on) {
        // Filled with the Panel colour instead of being cut from the background, so it does not
        // depend on a place in the window.
        QImage image = canvas({14, 14}, Panel);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? colour(Accent) : colour(0xff5d636b));
        // The two triangles mirror each other about y = 7: tips at 1.5 and 12.5, bases at 6 and 8.
        QPolygonF up({QPointF(7, 1.5), QPointF(11, 6), QPointF(3, 6)});
        QPolygonF down({QPointF(7, 12.5), QPointF(11, 8), QPointF(3, 8)});
        if (on) {
            // The rounded plate goes first, or it would cover the triangles. The down triangle is
            // then the bright one and the up triangle the dim one.
            fillRounded(painter, QRectF(0, 0, 14, 14), 3, colour(0xff23384a));
            painter.setBrush(colour(AccentBright));
            painter.drawPolygon(down);
            painter.setBrush(colour(0xff3d6e94));
            painter.drawPolygon(up);
        } else {
            // Both use the grey brush set above, so neither direction stands out.
            painter.drawPolygon(up);
            painter.drawPolygon(down);
        }
        return image;
    };

    // Must follow the last makeSheet call, so that each sheet is made from the bare background.
    // Sizes and places repeat those given to makeSheet; change them in both spots.
    stampNormals(background, commandSheet, {98, 44}, commandPlaces);
    stampNormals(background, pictureSheet, {36, 36}, picturePlaces);
    stampNormals(background, linkSheet, {67, 21}, linkPlaces);
    stampNormals(background, nextSheet, {109, 46}, nextPlace);
    stampNormals(background, minimise, {27, 21}, {{757, 1}});
    stampNormals(background, close, {45, 21}, {{784, 1}});

    return {{"main_background", background},
            {"main_button1", commandSheet},
            {"main_button3", nextSheet},
            {"main_button4", pictureSheet},
            {"main_button5", linkSheet},
            {"sys_min", minimise},
            {"sys_max", close},
            {"sort_true", indicator(true)},
            {"sort_false", indicator(false)}};
}

} // namespace artgen
