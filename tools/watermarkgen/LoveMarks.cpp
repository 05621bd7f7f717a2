// "Love": hearts, rings and flowing lettering for weddings and keepsakes.
#include "Paint.h"

#include <QPainter>
#include <cmath>

namespace watermarkgen {
namespace {

const QColor kRose = hex(0xff4f7b);
const QColor kCrimson = hex(0xb0123b);
const QColor kBlush = hex(0xffc1d3);

// The light centre sits up and left of the middle, 35% across and 30% down, so the heart looks lit
// from there. For a 320 by 290 box that is (112, 87) from its corner with a radius of 272; past
// the radius the gradient goes on in the dark colour.
QRadialGradient heartFill(const QRectF& box, const QColor& light, const QColor& dark) {
    return glow(box.topLeft() + QPointF(box.width() * 0.35, box.height() * 0.3), box.width() * 0.85,
                light, dark);
}

// The box bounds the filled heart alone. The outline spreads past it by its full width, so a box
// needs that much room around it. The gloss comes last because it has to lie over the fill.
void glossyHeart(QPainter& p, const QRectF& box, const QColor& light, const QColor& dark,
                 double outline = 4) {
    const QPainterPath shape = heart(box);
    paintPath(p, shape, heartFill(box, light, dark), hex(0xffffff), outline);
    gloss(p, shape, 0.35);
}

// Flowing words: a slanted serif filled with a gradient and edged in white.
QPainterPath lettering(const QString& words, const QRectF& box) {
    // The 240 pixels are an upper limit: textIn shrinks words that are too big for the box but
    // does not enlarge small ones, so the box usually decides the final size.
    return textIn(words, face(Family::Classic, 240, QFont::Bold, true, 98), box);
}

Mark redHeart() {
    return mark("glossy-red-heart", {420, 380}, [](QPainter& p, const QRectF& art) {
        glossyHeart(p, art.adjusted(8, 8, -8, -8), hex(0xff6f8f), kCrimson, 5);
    });
}

Mark twoHearts() {
    return mark("two-hearts-entwined", {560, 400}, [](QPainter& p, const QRectF&) {
        glossyHeart(p, QRectF(20, 20, 320, 290), kBlush, hex(0xe84a7f));
        p.save();
        // Moving the origin before turning makes the heart tilt about a point near its own middle,
        // (380, 220) in the art. That is why its box runs to both sides of zero. Being painted
        // second, it covers part of the first heart.
        p.translate(380, 220);
        p.rotate(14);
        glossyHeart(p, QRectF(-170, -150, 340, 310), hex(0xff6f8f), kCrimson);
        p.restore();
    });
}

Mark loveWord() {
    return mark("love-lettering", {640, 280}, [](QPainter& p, const QRectF& art) {
        const QPainterPath word = lettering("Love", QRectF(20, 10, 520, 260));
        paintPath(p, word, vertical(art, hex(0xff7aa0), kCrimson), hex(0xffffff), 5);
        glossyHeart(p, QRectF(540, 40, 90, 82), hex(0xff6f8f), kCrimson, 3);
    });
}

Mark foreverHeart() {
    return mark("forever-heart-outline", {520, 470}, [](QPainter& p, const QRectF& art) {
        const QRectF box = art.adjusted(16, 16, -16, -16);
        const QPainterPath outer = heart(box);
        // The inner heart is the same curve fitted to a box 34 smaller on every side: 420 by 370
        // inside 488 by 438. Since the curve is refitted, not offset, the band between the two
        // varies in thickness.
        const QPainterPath inner = heart(box.adjusted(34, 34, -34, -34));
        paintPath(p, outer.subtracted(inner), heartFill(box, hex(0xff6f8f), kCrimson),
                  hex(0xffffff), 4);
        // The band's outline also runs along its inner edge and spills into the opening. This pale
        // fill goes on afterwards, so it tints that spill; at alpha 200 it still lets some of the
        // picture through.
        paintPath(p, inner, hex(0xffe4ec, 200));
        const QPainterPath word = lettering("Forever", QRectF(110, 120, 300, 120));
        paintPath(p, word, vertical(QRectF(110, 120, 300, 120), hex(0xff4f7b), kCrimson),
                  hex(0xffffff), 3.5);
    });
}

Mark heartBalloon() {
    return mark("heart-balloon", {340, 560}, [](QPainter& p, const QRectF&) {
        QPainterPath string;
        string.moveTo(170, 330);
        string.cubicTo(120, 400, 220, 450, 160, 550);
        // The string is drawn twice along one curve, 7 wide in white and then 3 wide in dark red,
        // which leaves a white edge of 2 on each side. The wide pass has to come first or it would
        // hide the thin one.
        p.setPen(QPen(hex(0xffffff), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(string);
        p.setPen(QPen(hex(0x8a1030), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(string);
        QPolygonF knot;
        // The knot's upper tip at y 318 lies above the heart's lowest point at y 330, so the heart
        // painted last covers the tip and the two look joined.
        knot << QPointF(158, 336) << QPointF(182, 336) << QPointF(170, 318);
        QPainterPath knotPath;
        knotPath.addPolygon(knot);
        knotPath.closeSubpath();
        paintPath(p, knotPath, kCrimson, hex(0xffffff), 2);
        glossyHeart(p, QRectF(10, 10, 320, 320), hex(0xff7aa0), kCrimson, 4);
    });
}

Mark weddingRings() {
    return mark("wedding-rings-gold", {560, 400}, [](QPainter& p, const QRectF&) {
        // The gradient is fixed in art coordinates, not to a shape, so both rings show the same
        // bands of light and dark at the same height.
        QLinearGradient gold(QPointF(0, 60), QPointF(0, 380));
        gold.setColorAt(0, hex(0xfff0b3));
        gold.setColorAt(0.45, hex(0xe0a526));
        gold.setColorAt(0.55, hex(0xfbd66a));
        gold.setColorAt(1, hex(0x8a5a0b));
        // Taking the disc of radius 112 out of the one of 140 leaves a band 28 wide that is open
        // in the middle. The centres are 150 apart, less than two radii, so the rings overlap and
        // the right one lies on top.
        auto ring = [&](QPointF c) { return circle(c, 140).subtracted(circle(c, 112)); };
        const QPainterPath left = ring({205, 230});
        const QPainterPath right = ring({355, 230});
        paintPath(p, left, gold, hex(0xffffff), 3);
        paintPath(p, right, gold, hex(0xffffff), 3);
        // A diamond on the right ring and sparkles around.
        QPolygonF gem;
        // The right ring's band runs from y 90 to 118 at its top, and the gem's lower point ends
        // exactly at 118, so the stone sits in the band. Moving the ring means moving these points
        // too.
        gem << QPointF(355, 58) << QPointF(385, 82) << QPointF(355, 118) << QPointF(325, 82);
        QPainterPath gemPath;
        gemPath.addPolygon(gem);
        gemPath.closeSubpath();
        paintPath(p, gemPath, vertical(QRectF(325, 58, 60, 60), hex(0xffffff), hex(0x9fd8ff)),
                  hex(0x4a6b8a), 1.5);
        for (const QPointF& at : {QPointF(430, 60), QPointF(90, 90), QPointF(480, 330)}) {
            paintPath(p, star(at, 20, 4, 4), hex(0xffffff), hex(0xe0a526), 1.5);
        }
    });
}

Mark beMine() {
    return mark("be-mine-ribbon", {700, 230}, [](QPainter& p, const QRectF&) {
        const QRectF band(110, 20, 480, 140);
        // With a tail of 95 and a drop of 50 the ribbon reaches from x 15 to 685 and down to y
        // 210, which leaves room for the outlines in the 700 by 230 art.
        const Ribbon r = ribbon(band, 95, 50);
        // Tails, folds and band are painted from back to front; each one covers the edge of the
        // piece before it, which makes the ribbon look folded.
        paintPath(p, r.tails, hex(0xc2185b), hex(0xffffff), 2.5);
        p.fillPath(r.folds, hex(0x6d0c33));
        paintPath(p, r.band, vertical(band, hex(0xff80ab), hex(0xd81b60)), hex(0xffffff), 3);
        gloss(p, r.band, 0.3);
        const QPainterPath words = lettering("Be Mine", band.adjusted(60, 18, -60, -18));
        paintPath(p, words, hex(0xffffff), hex(0x880e4f), 2.5);
    });
}

Mark ringOfHearts() {
    return mark("with-love-heart-wreath", {480, 480}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        paintPath(p, circle(c, 170), glow(c, 170, hex(0xffffff, 230), hex(0xffd6e2, 210)));
        for (int i = 0; i < 16; ++i) {
            // The sixteen hearts stand 22.5 degrees apart, starting at the right and going
            // clockwise because y points down. The even count lets large and small alternate all
            // the way round: the small number 15 meets the large number 0.
            const double a = i * 2 * M_PI / 16;
            const QPointF at = c + QPointF(196 * std::cos(a), 196 * std::sin(a));
            const double size = i % 2 ? 34 : 48;
            p.save();
            p.translate(at);
            // The extra 90 degrees turns every heart's tip towards the centre. At the top the
            // angle is 270, the sum is 360 and the heart stands upright; at the bottom it is 90
            // plus 90, upside down.
            p.rotate(a * 180 / M_PI + 90);
            glossyHeart(p, QRectF(-size / 2, -size / 2, size, size * 0.92),
                        i % 2 ? kBlush : hex(0xff6f8f), i % 2 ? hex(0xe84a7f) : kCrimson, 2);
            p.restore();
        }
        const QPainterPath words =
            lettering("With Love", QRectF(c.x() - 140, c.y() - 60, 280, 120));
        paintPath(p, words, vertical(art, kRose, kCrimson), hex(0xffffff), 3);
    });
}

Mark cupidArrow() {
    return mark("heart-with-cupid-arrow", {600, 420}, [](QPainter& p, const QRectF&) {
        const QLineF shaft(QPointF(40, 360), QPointF(560, 70));
        auto drawShaft = [&](double from, double to) {
            p.setPen(QPen(hex(0xffffff), 13, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(shaft.pointAt(from), shaft.pointAt(to));
            p.setPen(QPen(hex(0x7b4a21), 7, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(shaft.pointAt(from), shaft.pointAt(to));
        };
        // The shaft is drawn in two parts around the heart. This part runs into the heart's middle
        // and is then covered by it, while the later one starts at 0.68 on top of the heart, so
        // the arrow seems to go in behind and come out in front.
        drawShaft(0.04, 0.5);
        glossyHeart(p, QRectF(150, 40, 320, 300), hex(0xff6f8f), kCrimson, 4);
        drawShaft(0.68, 0.93);
        // The head, pointing along the shaft, and the feathers at the tail.
        p.save();
        p.translate(shaft.p2());
        // QLineF measures angles counter-clockwise and the painter turns clockwise, hence the
        // minus sign. Afterwards x runs along the shaft towards the head, so the tip at (20, 0)
        // lies 20 beyond the line's end.
        p.rotate(-shaft.angle());
        QPainterPath head;
        head.moveTo(20, 0);
        head.lineTo(-30, -22);
        head.lineTo(-20, 0);
        head.lineTo(-30, 22);
        head.closeSubpath();
        paintPath(p, head, hex(0xd0d6de), hex(0x37474f), 2.5);
        p.restore();
        p.save();
        p.translate(shaft.p1());
        p.rotate(-shaft.angle());
        // Each feather is a chevron 48 long set 18 further along the shaft than the last, so the
        // three overlap and the later ones lie on top.
        for (int i = 0; i < 3; ++i) {
            QPainterPath feather;
            feather.moveTo(8 + i * 18, 0);
            feather.lineTo(-10 + i * 18, -24);
            feather.lineTo(20 + i * 18, -24);
            feather.lineTo(38 + i * 18, 0);
            feather.lineTo(20 + i * 18, 24);
            feather.lineTo(-10 + i * 18, 24);
            feather.closeSubpath();
            paintPath(p, feather, kBlush, kCrimson, 1.5);
        }
        p.restore();
    });
}

} // namespace

// The vector keeps this order. The program writes each picture under its mark's name, so two marks
// of one category must not share a name or the second would overwrite the first.
Marks loveMarks() {
    Marks marks;
    marks.push_back(redHeart());
    marks.push_back(twoHearts());
    marks.push_back(loveWord());
    marks.push_back(foreverHeart());
    marks.push_back(heartBalloon());
    marks.push_back(weddingRings());
    marks.push_back(beMine());
    marks.push_back(ringOfHearts());
    marks.push_back(cupidArrow());
    return marks;
}

} // namespace watermarkgen
