// "Digital": camera, lens and viewfinder marks, pixel art and screen lettering.
#include "Paint.h"

#include <QPainter>
#include <cmath>

namespace watermarkgen {
namespace {

// Draws camera parts, display read-outs, pixel pictures and lettering as callbacks that mark()
// receives with a name and a canvas size, and digitalMarks() collects them. Most callbacks stack
// shapes from back to front, so the order of statements decides what stays visible. camera() fits
// itself to whatever box it is given and serves both the camera mark and the credit plate, while
// pixelArt() turns rows of characters into squares. The others place their parts by fixed numbers
// that hold only for their own canvas size.
const QColor kScreen = hex(0x111821);
const QColor kCyan = hex(0x00e5ff);

// A camera body with its lens and flash, drawn as one white-edged shape.
void camera(QPainter& p, const QRectF& box, const QColor& body) {
    // Every part is a fraction of the box, so the camera scales with it. In the credit plate's box
    // of 140 by 116 the body starts about 21 below the top and the lens radius is 34.8.
    const double w = box.width();
    const double h = box.height();
    QPainterPath shape =
        roundedBox(QRectF(box.left(), box.top() + h * 0.18, w, h * 0.82), h * 0.14);
    // The hump ends at 0.3 of the height and the body begins at 0.18, so they overlap and can
    // merge.
    shape.addRoundedRect(QRectF(box.left() + w * 0.3, box.top(), w * 0.4, h * 0.3), h * 0.08,
                         h * 0.08);
    // With the default odd-even rule the overlap would become a hole. Winding fill keeps it solid,
    // and simplified() then drops the inner edges so that the white edge runs only around the
    // outside.
    shape.setFillRule(Qt::WindingFill);
    shape = shape.simplified();
    paintPath(p, shape, vertical(box, shade(body, 1.4), body), hex(0xffffff), 4);
    // The radius comes from the height alone, so a wider box leaves the lens round. It spans 0.28
    // to 0.88 of the height, within the body.
    const QPointF lens(box.center().x(), box.top() + h * 0.58);
    const double r = h * 0.3;
    paintPath(p, circle(lens, r), glow(lens, r, hex(0x3a4a5c), hex(0x0b0f14)), hex(0xffffff), 4);
    paintPath(p, circle(lens, r * 0.55),
              glow(lens - QPointF(r * 0.2, r * 0.2), r * 0.6, hex(0x4fc3f7), hex(0x0d2a4a)));
    paintPath(p, circle(lens - QPointF(r * 0.22, r * 0.22), r * 0.14), hex(0xffffff, 220));
    paintPath(p,
              roundedBox(QRectF(box.right() - w * 0.2, box.top() + h * 0.28, w * 0.12, h * 0.1), 4),
              hex(0xfff59d));
}

Mark lens() {
    return mark("camera-lens-glass", {440, 440}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        paintPath(p, circle(c, 214), vertical(art, hex(0x5c6670), hex(0x1a1f24)), hex(0xffffff), 4);
        // Sixty ticks stand 6 degrees apart. They run from radius 200 in to 180, which keeps them
        // clear of the disc of radius 170 painted next.
        for (int i = 0; i < 60; ++i) {
            // Knurling around the focus ring.
            const double a = i * 2 * M_PI / 60;
            p.setPen(QPen(hex(0x0a0d10, 170), 3));
            p.drawLine(c + QPointF(200 * std::cos(a), 200 * std::sin(a)),
                       c + QPointF(180 * std::cos(a), 180 * std::sin(a)));
        }
        // The discs shrink from 170 through 140 and 80 to 40. Each covers the middle of the one
        // before, so they must be painted from large to small.
        paintPath(p, circle(c, 170), hex(0x0b0e12), hex(0x8a96a3), 2);
        paintPath(p, circle(c, 140),
                  glow(c + QPointF(-30, -40), 190, hex(0x2b4f7a), hex(0x05080c)));
        paintPath(p, circle(c, 80), glow(c + QPointF(-10, -20), 100, hex(0x6a3fa0), hex(0x0a0612)));
        paintPath(p, circle(c, 40), hex(0x020305));
        QPainterPath glare;
        glare.addEllipse(QRectF(c.x() - 100, c.y() - 115, 90, 50));
        p.fillPath(glare, hex(0xffffff, 140));
        paintPath(p, circle(c + QPointF(50, 60), 12), hex(0xffffff, 110));
        // The radius of 150 puts the lettering in the dark ring between the discs of 140 and 170.
        p.fillPath(
            arcText("50mm  1:1.8", face(Family::Sans, 18, QFont::Bold, false, 120), c, 150, true),
            hex(0xcfd8dc));
    });
}

// Pixel art: one row a string, '#' the outline colour, 'o' the fill, 'w' white.
Mark pixelArt(const QString& name, const std::vector<const char*>& rows, const QColor& fill,
              const QColor& ink) {
    // The first row sets the width for all rows, so rows must not be empty and no row may be
    // shorter than the first, or the loop would read past its end. Characters beyond that width
    // are ignored. The heart's 9 rows of 11 give a canvas of 330 by 270.
    const int cell = 30;
    const int width = int(std::strlen(rows.front()));
    // Capturing by value lets the callback run after this function has returned. Only the pointers
    // in rows are copied, which works for string literals because they live as long as the
    // program; other strings would have to outlive the mark.
    return mark(name, QSizeF(width * cell, rows.size() * cell), [=](QPainter& p, const QRectF&) {
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (int x = 0; x < width; ++x) {
                const char c = rows[y][x];
                // A dot paints nothing, so whatever lies beneath shows through.
                if (c == '.') {
                    continue;
                }
                // Any character other than '.', '#' and 'w' falls through to the fill colour, so a
                // mistyped one appears as fill and raises no error.
                const QColor colour = c == '#' ? ink : c == 'w' ? hex(0xffffff) : fill;
                const QRectF square(x * cell, y * cell, cell, cell);
                p.fillRect(square, colour);
                // A light top-left bevel on every pixel keeps the grid visible.
                p.fillRect(QRectF(square.left(), square.top(), cell, 3), hex(0xffffff, 60));
                // The two strips overlap in a 3 by 3 corner, which becomes the lightest spot of
                // the square.
                p.fillRect(QRectF(square.left(), square.top(), 3, cell), hex(0xffffff, 40));
            }
        }
    });
}

Mark viewfinder() {
    return mark("viewfinder-rec-frame", {640, 420}, [](QPainter& p, const QRectF& art) {
        const QRectF frame = art.adjusted(10, 10, -10, -10);
        QPainterPath corners;
        const double l = 70;
        for (const QPointF& corner :
             {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
            // sx and sy point from the corner towards the middle. At the top right they are -1 and
            // 1, so the path starts 70 below the corner, runs up to it and ends 70 to its left.
            // Drawing both arms in one stroke gives a sharp mitred corner.
            const double sx = corner.x() < frame.center().x() ? 1 : -1;
            const double sy = corner.y() < frame.center().y() ? 1 : -1;
            corners.moveTo(corner + QPointF(0, sy * l));
            corners.lineTo(corner);
            corners.lineTo(corner + QPointF(sx * l, 0));
        }
        const QPointF c = frame.center();
        corners.moveTo(c - QPointF(30, 0));
        corners.lineTo(c + QPointF(30, 0));
        corners.moveTo(c - QPointF(0, 30));
        corners.lineTo(c + QPointF(0, 30));
        p.setBrush(Qt::NoBrush);
        // The same path is stroked twice, dark at 16 and then white at 9, leaving a dark border of
        // 3.5 on each side that keeps the frame visible over light photographs. In the reverse
        // order the dark stroke would hide the white one.
        p.setPen(QPen(kScreen, 16, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(corners);
        p.setPen(QPen(hex(0xffffff), 9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(corners);
        paintPath(p, circle({70, 62}, 16), hex(0xff1744), hex(0xffffff), 3);
        const QPainterPath rec =
            textIn("REC", face(Family::Sans, 44, QFont::Black), QRectF(98, 40, 100, 44));
        paintPath(p, rec, hex(0xffffff), kScreen, 3);
        const QPainterPath time =
            textIn("00:12:48", face(Family::Mono, 36, QFont::Bold), QRectF(420, 42, 180, 40));
        paintPath(p, time, hex(0xffffff), kScreen, 3);
        // The battery at the bottom right.
        const QRectF battery(520, 345, 70, 32);
        paintPath(p, roundedBox(battery, 5), hex(0xffffff), kScreen, 3);
        // The terminal starts at x 590, the battery's right edge, and its y range of 354 to 368 is
        // centred on the battery's middle at 361.
        p.fillRect(QRectF(590, 354, 7, 14), hex(0xffffff));
        // The right inset of 24 against 6 on the left leaves the charge short of full: 40 wide,
        // where an even inset would give 58.
        p.fillRect(battery.adjusted(6, 6, -24, -6), hex(0x00c853));
    });
}

Mark aperture() {
    return mark("aperture-iris-blades", {440, 440}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        paintPath(p, circle(c, 212), vertical(art, hex(0x455a64), hex(0x1c262b)), hex(0xffffff), 4);
        const QColor blades[] = {hex(0xff5252), hex(0xffab40), hex(0xffee58),
                                 hex(0x69f0ae), hex(0x40c4ff), hex(0xb388ff)};
        const QPainterPath disc = circle(c, 180);
        p.save();
        // The blades reach beyond the disc; the corner at (200, -70) is about 212 from the centre
        // against a radius of 180. The clip trims them to a circle, and the outer restore() lifts
        // it before the hole is drawn.
        p.setClipPath(disc);
        for (int i = 0; i < 6; ++i) {
            p.save();
            p.translate(c);
            // i * 60 is the full angle and not a step, so each blade must start from the unrotated
            // state that the inner save() and restore() bring back.
            p.rotate(i * 60);
            QPainterPath blade;
            blade.moveTo(-40, -70);
            blade.lineTo(200, -70);
            blade.lineTo(120, 140);
            blade.lineTo(30, 20);
            blade.closeSubpath();
            paintPath(
                p, blade,
                vertical(QRectF(-40, -70, 240, 210), shade(blades[i], 1.2), shade(blades[i], 0.75)),
                hex(0xffffff, 220), 2);
            p.restore();
        }
        p.restore();
        // The open centre, a hexagon.
        QPainterPath hole;
        // The corners lie at 30, 90 and so on up to 330 degrees, 58 from the centre. The hexagon
        // is painted after the blades to cover the place where they meet.
        for (int i = 0; i < 6; ++i) {
            const double a = (i * 60 + 30) * M_PI / 180;
            const QPointF at = c + QPointF(58 * std::cos(a), 58 * std::sin(a));
            // Only the first corner, where i is 0, starts the path; the others extend it.
            i ? hole.lineTo(at) : hole.moveTo(at);
        }
        hole.closeSubpath();
        paintPath(p, hole, glow(c, 60, hex(0x1e2a33), hex(0x05080a)), hex(0xffffff), 2);
    });
}

Mark photoCredit() {
    return mark("photo-by-camera-credit", {680, 200}, [](QPainter& p, const QRectF& art) {
        const QPainterPath plate = roundedBox(art.adjusted(4, 4, -4, -4), 24);
        paintPath(p, plate, vertical(art, hex(0x263238, 235), hex(0x0e1418, 235)), hex(0xffffff),
                  3);
        // The camera ends at x 176 and both lines of text start at 206, a gap of 30 that has to be
        // kept if either is moved.
        camera(p, QRectF(36, 42, 140, 116), hex(0x455a64));
        p.fillPath(textIn("PHOTO BY", face(Family::Sans, 30, QFont::Bold, false, 160),
                          QRectF(206, 44, 440, 32)),
                   kCyan);
        p.fillPath(
            textIn("Your Name", face(Family::Sans, 76, QFont::Bold), QRectF(206, 86, 440, 76)),
            hex(0xffffff));
    });
}

Mark histogram() {
    return mark("histogram-display", {560, 340}, [](QPainter& p, const QRectF& art) {
        const QPainterPath plate = roundedBox(art.adjusted(4, 4, -4, -4), 22);
        paintPath(p, plate, hex(0x0d1117, 225), hex(0xffffff), 3);
        const QRectF plot(40, 40, 480, 240);
        p.setPen(QPen(hex(0xffffff, 60), 1.5));
        // Only the three inner quarter lines are drawn, at x 160, 280 and 400.
        for (int i = 1; i < 4; ++i) {
            p.drawLine(QPointF(plot.left() + i * plot.width() / 4, plot.top()),
                       QPointF(plot.left() + i * plot.width() / 4, plot.bottom()));
        }
        // The alpha of 150 lets the colours mix where curves overlap.
        const QColor channels[] = {hex(0xff1744, 150), hex(0x00e676, 150), hex(0x2979ff, 150)};
        for (int k = 0; k < 3; ++k) {
            QPainterPath curve;
            curve.moveTo(plot.bottomLeft());
            for (int i = 0; i <= 96; ++i) {
                const double t = i / 96.0;
                const double peak = 0.3 + 0.2 * k;
                // Each curve is the sum of two bell shapes: a tall one centred at 0.3, 0.5 or 0.7
                // and a low one at 0.85, 0.75 or 0.65 for k = 0, 1, 2. v is a fraction of the
                // plot's height: for k = 0 at t = 0.3 it is about 0.85, so the point lies 204
                // above the baseline.
                const double v = 0.85 * std::exp(-std::pow((t - peak) / 0.14, 2)) +
                                 0.35 * std::exp(-std::pow((t - 0.85 + 0.1 * k) / 0.08, 2));
                curve.lineTo(plot.left() + t * plot.width(), plot.bottom() - v * plot.height());
            }
            // The curve runs down to the baseline at both ends, so the fill covers the whole area
            // beneath it.
            curve.lineTo(plot.bottomRight());
            curve.closeSubpath();
            p.fillPath(curve, channels[k]);
        }
        p.setPen(QPen(hex(0xffffff), 3));
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
        p.fillPath(textIn("RGB", face(Family::Mono, 26, QFont::Bold), QRectF(450, 296, 70, 26)),
                   hex(0xffffff));
    });
}

Mark memoryCard() {
    return mark("memory-card", {360, 460}, [](QPainter& p, const QRectF&) {
        QPainterPath card;
        card.moveTo(20, 440);
        card.lineTo(20, 90);
        // This slanted edge cuts off the top left corner, 80 in each direction. The right-hand
        // corners are rounded by 20, and closing the path draws the bottom edge.
        card.lineTo(100, 10);
        card.lineTo(320, 10);
        card.quadTo(340, 10, 340, 30);
        card.lineTo(340, 420);
        card.quadTo(340, 440, 320, 440);
        card.closeSubpath();
        paintPath(p, card, vertical(QRectF(20, 10, 320, 430), hex(0x42a5f5), hex(0x0d47a1)),
                  hex(0xffffff), 4);
        gloss(p, card, 0.2);
        // The contacts are 24 wide with gaps of 16, running from x 120 to 304, clear of the cut
        // corner that ends at x 100.
        for (int i = 0; i < 5; ++i) {
            paintPath(p, roundedBox(QRectF(120 + i * 40, 30, 24, 70), 4),
                      vertical(QRectF(0, 30, 1, 70), hex(0xfff59d), hex(0xc9a227)));
        }
        const QRectF label(50, 150, 260, 250);
        paintPath(p, roundedBox(label, 14), hex(0xffffff, 235));
        p.fillPath(textIn("64", face(Family::Sans, 140, QFont::Black), QRectF(70, 170, 220, 130)),
                   hex(0x0d47a1));
        p.fillPath(textIn("GB", face(Family::Sans, 60, QFont::Black, false, 120),
                          QRectF(120, 316, 120, 56)),
                   hex(0x1e88e5));
    });
}

Mark glitch() {
    return mark("digital-glitch-lettering", {700, 200}, [](QPainter& p, const QRectF& art) {
        const QPainterPath word =
            textIn("DIGITAL", face(Family::Sans, 160, QFont::Black, false, 106),
                   art.adjusted(20, 20, -20, -20));
        // The red and cyan copies are shifted 7 to either side and painted first, so the word on
        // top leaves only their fringes showing.
        p.fillPath(word.translated(-7, 0), hex(0xff1744, 210));
        p.fillPath(word.translated(7, 0), hex(0x00e5ff, 210));
        paintPath(p, word, vertical(art, hex(0xffffff), hex(0xb2ebf2)), kScreen, 5);
        // Scan lines cut through the letters.
        p.save();
        // This mode removes what is already painted, by the alpha of the new paint; its colour has
        // no effect. An alpha of 110 keeps about 57 percent. It affects everything drawn so far,
        // so it comes last, and it needs a target with an alpha channel.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // On the canvas height of 200 this gives seven lines, from y 34 to 190.
        for (double y = 34; y < art.height(); y += 26) {
            p.fillRect(QRectF(0, y, art.width(), 3), hex(0x000000, 110));
        }
        p.restore();
    });
}

} // namespace

Marks digitalMarks() {
    Marks marks;
    marks.push_back(lens());
    marks.push_back(mark("camera-body", {460, 360}, [](QPainter& p, const QRectF& art) {
        camera(p, art.adjusted(10, 10, -10, -10), hex(0x37474f));
    }));
    // All rows here are 15 characters long, and an edit must keep them equal because pixelArt()
    // measures only the first.
    marks.push_back(
        pixelArt("pixel-camera",
                 {"...#####.......", "..#ooooo#......", "###############", "#ooooo###oooowo",
                  "#oooo#www#oooo#", "#ooo#wooow#ooo#", "#ooo#woooo#ooo#", "#ooo#wooow#ooo#",
                  "#oooo#www#oooo#", "#ooooo###ooooo#", "###############"},
                 hex(0x546e7a), hex(0x101418)));
    marks.push_back(
        pixelArt("pixel-heart",
                 {".###...###.", "#ooo#.#oow#", "#ooooooooo#", "#ooooooooo#", ".#ooooooo#.",
                  "..#ooooo#..", "...#ooo#...", "....#o#....", ".....#....."},
                 hex(0xff1744), hex(0x4a0010)));
    marks.push_back(viewfinder());
    marks.push_back(aperture());
    marks.push_back(photoCredit());
    marks.push_back(histogram());
    marks.push_back(memoryCard());
    marks.push_back(glitch());
    return marks;
}

} // namespace watermarkgen
