// "Feature": shop badges that point something out: new, best, hot, on sale.
#include "Paint.h"

#include <QPainter>
#include <cmath>

namespace watermarkgen {
namespace {

// Draws shop badges as callbacks that mark() receives with a name and a canvas size, and
// featureMarks() returns them in a fixed order. Each badge lays down its plate, burst, ribbon or
// tag first and puts the wording on top. Most main wording goes through badgeText(), which paints
// the letters in the edge colour 3 lower and then in white at their true place, so a dark rim
// shows beneath them; the reverse order would bury the white. starburst() serves several badges
// that differ only in words and colours.
void badgeText(QPainter& p, const QString& text, const QRectF& box, double pixels,
               const QColor& edge, Family family = Family::Sans) {
    const QPainterPath path = textIn(text, face(family, pixels, QFont::Black, false, 104), box);
    paintPath(p, path.translated(0, 3), edge);
    p.fillPath(path, hex(0xffffff));
}

Mark starburst(const QString& name, const QString& word, const QString& under, QRgb light,
               QRgb dark) {
    // The words and colours are captured by value, so the callback does not depend on the
    // arguments still existing when it runs.
    return mark(name, {440, 440}, [=](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        const QPainterPath burst = star(c, 216, 176, 20, 9);
        paintPath(p, burst, glow(c - QPointF(50, 60), 300, hex(light), hex(dark)), hex(0xffffff),
                  5);
        // drawEllipse() also fills with the current brush, which could cover the burst, so only
        // the dashed pen is left active.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(hex(0xffffff, 200), 3, Qt::DashLine));
        p.drawEllipse(c, 150, 150);
        gloss(p, burst, 0.25);
        // Without a second line the word's box is centred on c. With one, it moves up to span 88
        // above to 32 below, and the second line starts at 44, leaving a gap of 12. darker(150)
        // divides the colour's brightness by 1.5 for the rim.
        if (under.isEmpty()) {
            badgeText(p, word, QRectF(c.x() - 125, c.y() - 70, 250, 140), 150,
                      hex(dark).darker(150));
        } else {
            badgeText(p, word, QRectF(c.x() - 125, c.y() - 88, 250, 120), 150,
                      hex(dark).darker(150));
            badgeText(p, under, QRectF(c.x() - 90, c.y() + 44, 180, 42), 60, hex(dark).darker(150));
        }
    });
}

Mark rosette() {
    return mark("best-choice-rosette", {400, 560}, [](QPainter& p, const QRectF&) {
        const QPointF c(200, 190);
        // side mirrors the ribbon tail about the centre. The last point lies 30 past the middle on
        // the other side, so the tails cross there, and the frill painted afterwards hides their
        // upper ends.
        for (int side = -1; side <= 1; side += 2) {
            QPolygonF tail;
            tail << c + QPointF(side * 20, 60) << c + QPointF(side * 120, 330)
                 << c + QPointF(side * 80, 310) << c + QPointF(side * 60, 360)
                 << c + QPointF(side * -30, 100);
            QPainterPath path;
            path.addPolygon(tail);
            path.closeSubpath();
            paintPath(p, path, vertical(path.boundingRect(), hex(0x1e88e5), hex(0x0d3c8c)),
                      hex(0xffffff), 3);
        }
        const QPainterPath frill = star(c, 186, 160, 28);
        paintPath(p, frill, vertical(QRectF(14, 4, 372, 372), hex(0x64b5f6), hex(0x1565c0)),
                  hex(0xffffff), 4);
        // The gold disc covers the middle of the frill, leaving only its outer ring in blue, and
        // makes a light ground for the dark lettering.
        paintPath(p, circle(c, 134), glow(c - QPointF(30, 40), 200, hex(0xfff3c4), hex(0xf2b630)),
                  hex(0xffffff), 3);
        const QColor ink = hex(0x0d3c8c);
        p.fillPath(textIn("BEST", face(Family::Sans, 120, QFont::Black, false, 104),
                          QRectF(c.x() - 100, c.y() - 70, 200, 84)),
                   ink);
        p.fillPath(textIn("CHOICE", face(Family::Sans, 40, QFont::Bold, false, 150),
                          QRectF(c.x() - 90, c.y() + 30, 180, 34)),
                   ink);
        p.fillPath(star(c + QPointF(0, -96), 16, 7, 5), ink);
    });
}

Mark hotPill() {
    return mark("hot-flame-badge", {560, 240}, [](QPainter& p, const QRectF& art) {
        // The pill starts 30 below the canvas top to leave room for the flame, whose tip at y 10
        // rises 20 above it.
        const QPainterPath pill = roundedBox(art.adjusted(4, 30, -4, -10), 100);
        paintPath(p, pill, vertical(art, hex(0xff7043), hex(0xb71c1c)), hex(0xffffff), 4);
        gloss(p, pill, 0.3);
        // A flame: an outer tongue in yellow and an inner one in white.
        auto flame = [](QPointF base, double h) {
            QPainterPath f;
            f.moveTo(base);
            f.cubicTo(base + QPointF(-h * 0.55, 0), base + QPointF(-h * 0.5, -h * 0.55),
                      base + QPointF(-h * 0.08, -h));
            f.cubicTo(base + QPointF(0, -h * 0.6), base + QPointF(h * 0.3, -h * 0.7),
                      base + QPointF(h * 0.2, -h * 0.45));
            f.cubicTo(base + QPointF(h * 0.45, -h * 0.6), base + QPointF(h * 0.55, -h * 0.2), base);
            return f;
        };
        paintPath(p, flame({130, 200}, 190),
                  vertical(QRectF(60, 10, 140, 190), hex(0xffee58), hex(0xff9800)), hex(0xffffff),
                  3);
        // The inner flame is about half as tall and starts 4 higher, so the yellow one stays
        // visible all around it.
        p.fillPath(flame({130, 196}, 100), hex(0xffffff, 230));
        badgeText(p, "HOT", QRectF(220, 70, 300, 120), 160, hex(0x7f0000));
    });
}

Mark saleTag() {
    return mark("sale-price-tag", {520, 320}, [](QPainter& p, const QRectF&) {
        // The origin moves to the middle of the canvas before the tilt, so the tag turns about
        // that point. The transform stays in force for the rest of the callback, which makes the
        // hole, the gloss and the word tilt together.
        p.translate(260, 160);
        p.rotate(-12);
        QPainterPath tag;
        tag.moveTo(-160, -110);
        tag.lineTo(230, -110);
        tag.lineTo(230, 110);
        tag.lineTo(-160, 110);
        tag.lineTo(-240, 0);
        tag.closeSubpath();
        // Subtracting the circle cuts a real hole, so the photograph shows through and the white
        // edge follows its rim. Painting a circle on top could do neither.
        const QPainterPath shape = tag.subtracted(circle({-175, 0}, 18));
        paintPath(p, shape, vertical(QRectF(-240, -110, 470, 220), hex(0xffd54f), hex(0xf57f17)),
                  hex(0xffffff), 4);
        gloss(p, shape, 0.3);
        badgeText(p, "SALE", QRectF(-130, -76, 340, 152), 180, hex(0x8d3d00));
    });
}

Mark topRated() {
    return mark("top-rated-five-stars", {620, 240}, [](QPainter& p, const QRectF& art) {
        const QPainterPath plate = roundedBox(art.adjusted(4, 4, -4, -4), 30);
        paintPath(p, plate, vertical(art, hex(0x37474f), hex(0x10171b)), hex(0xffffff), 4);
        gloss(p, plate, 0.15);
        for (int i = 0; i < 5; ++i) {
            // The centres run from x 110 to 510 in steps of 100, which balances the row about 310,
            // the middle of the canvas.
            const QPainterPath s = star({110.0 + i * 100, 82}, 44, 19, 5);
            paintPath(p, s, vertical(QRectF(0, 38, 10, 88), hex(0xfff59d), hex(0xffb300)),
                      hex(0xffffff), 2);
        }
        p.fillPath(textIn("TOP RATED", face(Family::Sans, 70, QFont::Black, false, 130),
                          QRectF(60, 150, 500, 56)),
                   hex(0xffffff));
    });
}

Mark limitedEdition() {
    return mark("limited-edition-banner", {720, 220}, [](QPainter& p, const QRectF&) {
        const QRectF band(90, 20, 540, 130);
        const Ribbon r = ribbon(band, 85, 50);
        // The tails and folds are painted before the band so that the band lies over them and they
        // seem to pass behind it.
        paintPath(p, r.tails, hex(0x4a148c), hex(0xffffff), 2.5);
        p.fillPath(r.folds, hex(0x1f0540));
        paintPath(p, r.band, vertical(band, hex(0xab47bc), hex(0x6a1b9a)), hex(0xffffff), 3);
        gloss(p, r.band, 0.3);
        // The inset of 30 on every side leaves a text box of 480 by 70 inside the band.
        badgeText(p, "LIMITED EDITION", band.adjusted(30, 30, -30, -30), 80, hex(0x2a0845));
    });
}

Mark exclusiveShield() {
    return mark("exclusive-shield-badge", {400, 480}, [](QPainter& p, const QRectF&) {
        QPainterPath shield;
        shield.moveTo(30, 40);
        shield.lineTo(370, 40);
        shield.lineTo(370, 250);
        // The two curves mirror each other about x = 200: matching x values add up to 400, such as
        // 370 and 30 or 280 and 120. Changing one side means changing the other too.
        shield.cubicTo(370, 360, 280, 420, 200, 470);
        shield.cubicTo(120, 420, 30, 360, 30, 250);
        shield.closeSubpath();
        paintPath(p, shield, vertical(QRectF(30, 40, 340, 430), hex(0x26a69a), hex(0x004d40)),
                  hex(0xffffff), 5);
        gloss(p, shield, 0.2);
        // The lambda is called at once, which lets the finished crown be const. Its points are
        // also mirrored about x = 200 and fill exactly the box used for the gradient below.
        const QPainterPath crown = [] {
            QPainterPath c;
            c.moveTo(120, 190);
            c.lineTo(110, 100);
            c.lineTo(155, 140);
            c.lineTo(200, 80);
            c.lineTo(245, 140);
            c.lineTo(290, 100);
            c.lineTo(280, 190);
            c.closeSubpath();
            return c;
        }();
        paintPath(p, crown, vertical(QRectF(110, 80, 180, 110), hex(0xfff59d), hex(0xffb300)),
                  hex(0xffffff), 2.5);
        badgeText(p, "EXCLUSIVE", QRectF(60, 230, 280, 70), 80, hex(0x00251f));
        p.fillRect(QRectF(110, 320, 180, 4), hex(0xffffff, 200));
        p.fillPath(textIn("MEMBERS", face(Family::Sans, 30, QFont::Bold, false, 150),
                          QRectF(110, 340, 180, 30)),
                   hex(0xb2dfdb));
    });
}

} // namespace

Marks featureMarks() {
    Marks marks;
    // The two colours are plain RGB numbers, the lighter one first; starburst() turns them into
    // QColor values when it paints.
    marks.push_back(starburst("new-starburst-red", "NEW", "", 0xff6e6e, 0xc62828));
    marks.push_back(starburst("free-starburst-green", "FREE", "GIFT", 0x9ccc65, 0x2e7d32));
    marks.push_back(starburst("half-price-starburst", "-50%", "OFF", 0xffb74d, 0xe65100));
    marks.push_back(rosette());
    marks.push_back(hotPill());
    marks.push_back(saleTag());
    marks.push_back(topRated());
    marks.push_back(limitedEdition());
    marks.push_back(exclusiveShield());
    return marks;
}

} // namespace watermarkgen
