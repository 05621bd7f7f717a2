// "Life": leaves, sun, home and the small things of every day.
#include "Paint.h"

#include <QPainter>
#include <cmath>

namespace watermarkgen {
namespace {

const QColor kLeaf = hex(0x66bb6a);
const QColor kLeafDeep = hex(0x1b5e20);
const QColor kBark = hex(0x6d4c41);

// Fills the leaf in the picture's coordinates, then draws the veins in the leaf's own, with the
// base at the origin and the tip towards negative y. This works only while leaf() reads base and
// angle the same way. Vein sizes are shares of length and width, so leaves of any size look alike.
void veinedLeaf(QPainter& p, const QPointF& base, double length, double width, double angle) {
    const QPainterPath shape = leaf(base, length, width, angle);
    // The gradient uses the bounds of the shape as already turned, so the light comes from the top
    // of the picture and not from the leaf's tip.
    paintPath(p, shape, vertical(shape.boundingRect(), shade(kLeaf, 1.15), kLeafDeep),
              hex(0xffffff), 4);
    p.save();
    p.translate(base);
    p.rotate(angle);
    p.setPen(QPen(hex(0xe8f5e9, 200), length * 0.02, Qt::SolidLine, Qt::RoundCap));
    // The main vein stops at 92% of the length, short of the tip: for a leaf of 440 it runs from
    // 22 to about 405.
    p.drawLine(QPointF(0, -length * 0.05), QPointF(0, -length * 0.92));
    for (int i = 1; i < 6; ++i) {
        const double y = -length * i * 0.15;
        // The sine follows the leaf's swelling outline. For a width of 290 the side veins reach
        // about 67 at i = 1, 144 at i = 3 and 96 at i = 5, all within half the width.
        const double reach = width * 0.5 * std::sin(M_PI * i / 6.5);
        p.drawLine(QPointF(0, y), QPointF(-reach, y - length * 0.1));
        p.drawLine(QPointF(0, y), QPointF(reach, y - length * 0.1));
    }
    p.restore();
}

// The stalk is painted first and ends at (150, 440), 10 above the leaf's base, so the leaf covers
// the joint. Drawing it white at 14 and then green at 8 leaves a rim of 3 on each side.
Mark greenLeaf() {
    return mark("green-leaf", {420, 520}, [](QPainter& p, const QRectF&) {
        p.setPen(QPen(hex(0xffffff), 14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(120, 500), QPointF(150, 440));
        p.setPen(QPen(kLeafDeep, 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(120, 500), QPointF(150, 440));
        veinedLeaf(p, {150, 450}, 440, 290, 28);
    });
}

// Each ray is drawn pointing up in a frame turned by 30 degrees more than the last, so its
// gradient turns with it and still runs from tip to foot. The rays start 150 from the centre and
// the disc ends at 140, which leaves a gap between them.
Mark sun() {
    return mark("shining-sun", {460, 460}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        for (int i = 0; i < 12; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 30);
            QPainterPath ray;
            ray.moveTo(-20, -150);
            // Even rays are longer than odd ones, 222 against 205. The longest leaves 8 to the
            // edge of the picture, whose centre is at 230.
            ray.lineTo(0, i % 2 ? -205 : -222);
            ray.lineTo(20, -150);
            ray.closeSubpath();
            paintPath(p, ray, vertical(QRectF(-20, -222, 40, 72), hex(0xffb300), hex(0xff6f00)),
                      hex(0xffffff), 3);
            p.restore();
        }
        const QPainterPath disc = circle(c, 140);
        paintPath(p, disc, glow(c - QPointF(40, 50), 200, hex(0xfff59d), hex(0xff9800)),
                  hex(0xffffff), 4);
        gloss(p, disc, 0.3);
    });
}

// Painted from back to front. The roof follows the chimney and the walls because it hides the
// chimney's foot and the top 20 of the walls.
Mark house() {
    return mark("little-house", {460, 460}, [](QPainter& p, const QRectF&) {
        const QRectF walls(70, 200, 320, 250);
        // The roof's slope passes x 300 at about y 87 and x 350 at about 134, so the chimney shows
        // from 70 down to that slant and the rest disappears behind the roof.
        paintPath(p, roundedBox(QRectF(300, 70, 50, 120), 4), hex(0x8d6e63), hex(0xffffff), 3);
        paintPath(p, roundedBox(walls, 8), vertical(walls, hex(0xfff8e1), hex(0xffe0b2)),
                  hex(0xffffff), 4);
        // A thin brown line over the pale walls marks their edge, which the white outline alone
        // would hardly show.
        p.strokePath(roundedBox(walls, 8), QPen(hex(0xbf8f5a), 2));
        QPainterPath roof;
        roof.moveTo(230, 20);
        roof.lineTo(440, 220);
        roof.lineTo(20, 220);
        roof.closeSubpath();
        paintPath(p, roof, vertical(QRectF(20, 20, 420, 200), hex(0xef5350), hex(0xb71c1c)),
                  hex(0xffffff), 4);
        gloss(p, roof, 0.25);
        const QRectF door(195, 320, 70, 130);
        paintPath(p, roundedBox(door, 8), vertical(door, hex(0x8d6e63), hex(0x4e342e)));
        p.fillPath(circle({250, 390}, 5), hex(0xffd54f));
        // Each window is 35 from its side of the walls: 105 - 70 on the left and 390 - 355 on the
        // right. The bars stop 2 short of the frame.
        for (double x : {105.0, 295.0}) {
            const QRectF window(x, 260, 60, 60);
            paintPath(p, roundedBox(window, 5), vertical(window, hex(0xb3e5fc), hex(0x4fc3f7)),
                      hex(0xffffff), 2);
            p.setPen(QPen(hex(0xffffff), 4));
            p.drawLine(QPointF(x + 30, 262), QPointF(x + 30, 318));
            p.drawLine(QPointF(x + 2, 290), QPointF(x + 58, 290));
        }
        paintPath(p, heart(QRectF(210, 110, 40, 36)), hex(0xffffff));
    });
}

// The order makes the depth: the handle is a full ring whose left part the cup covers, and the
// saucer comes last so that its ellipse, from y 360, hides the cup's foot at 380.
Mark coffee() {
    return mark("coffee-cup", {440, 460}, [](QPainter& p, const QRectF&) {
        for (int i = 0; i < 3; ++i) {
            QPainterPath steam;
            const double x = 140 + i * 60;
            steam.moveTo(x, 150);
            // The two control points pull 30 to the left and then 30 to the right, giving each
            // wisp an S shape that ends straight above its start.
            steam.cubicTo(x - 30, 110, x + 30, 80, x, 20);
            p.setPen(QPen(hex(0xffffff, 220), 14, Qt::SolidLine, Qt::RoundCap));
            // The wisps are open curves, and drawPath() would fill them with any brush still set.
            p.setBrush(Qt::NoBrush);
            p.drawPath(steam);
            p.setPen(QPen(hex(0x90a4ae), 5, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(steam);
        }
        QPainterPath handle = circle({330, 270}, 60).subtracted(circle({330, 270}, 34));
        paintPath(p, handle, hex(0xe0e0e0), hex(0xffffff), 3);
        p.strokePath(handle, QPen(hex(0x9e9e9e), 2));
        QPainterPath cup;
        cup.moveTo(60, 180);
        cup.lineTo(340, 180);
        // The two curves mirror each other about x 200, so a change to one side needs the same
        // change on the other.
        cup.cubicTo(340, 320, 300, 380, 200, 380);
        cup.cubicTo(100, 380, 60, 320, 60, 180);
        cup.closeSubpath();
        // The gradient runs across the cup, with its brightest point at 60 + 0.35 * 280 = 158,
        // which makes the side look round.
        QLinearGradient porcelain(QPointF(60, 0), QPointF(340, 0));
        porcelain.setColorAt(0, hex(0xeeeeee));
        porcelain.setColorAt(0.35, hex(0xffffff));
        porcelain.setColorAt(1, hex(0xbdbdbd));
        paintPath(p, cup, porcelain, hex(0xffffff), 3);
        p.strokePath(cup, QPen(hex(0x9e9e9e), 2));
        QPainterPath surface;
        // The coffee spans x 66 to 334 in a cup that spans 60 to 340, leaving 6 of porcelain on
        // each side as the rim.
        surface.addEllipse(QRectF(66, 168, 268, 30));
        p.fillPath(surface, glow({200, 183}, 140, hex(0xa1887f), hex(0x4e342e)));
        paintPath(p, heart(QRectF(160, 250, 80, 72)), hex(0xe57373));
        QPainterPath saucer;
        saucer.addEllipse(QRectF(20, 360, 400, 70));
        paintPath(p, saucer, vertical(QRectF(20, 360, 400, 70), hex(0xffffff), hex(0xbdbdbd)),
                  hex(0xffffff), 3);
        p.strokePath(saucer, QPen(hex(0x9e9e9e), 2));
    });
}

// The crown's main circle reaches down to y 360, so it has to follow the trunk, whose top at 300
// it hides.
Mark tree() {
    return mark("round-tree", {400, 520}, [](QPainter& p, const QRectF&) {
        QPainterPath trunk;
        trunk.moveTo(175, 500);
        trunk.lineTo(185, 300);
        trunk.lineTo(215, 300);
        trunk.lineTo(225, 500);
        trunk.closeSubpath();
        paintPath(p, trunk, vertical(QRectF(175, 300, 50, 200), hex(0x8d6e63), kBark),
                  hex(0xffffff), 4);
        QPainterPath crown;
        crown.addEllipse(QPointF(200, 190), 170, 170);
        crown.addEllipse(QPointF(110, 250), 90, 80);
        crown.addEllipse(QPointF(290, 250), 90, 80);
        // The three ellipses overlap. This rule must be set before simplified(), or the shared
        // areas would become holes under the default odd-even rule.
        crown.setFillRule(Qt::WindingFill);
        crown = crown.simplified();
        paintPath(p, crown, glow({150, 120}, 320, hex(0x9ccc65), hex(0x2e7d32)), hex(0xffffff), 4);
        for (const QPointF& at : {QPointF(140, 160), QPointF(250, 130), QPointF(200, 240),
                                  QPointF(300, 220), QPointF(110, 260)}) {
            paintPath(p, circle(at, 16), glow(at - QPointF(4, 4), 18, hex(0xff8a80), hex(0xd32f2f)),
                      hex(0xffffff), 2);
        }
    });
}

// Fourteen petals, about 25.7 degrees apart, are painted in turn, each over the edge of the one
// before. Their inner ends lie 42 from the centre, under the disc of radius 70 that is painted
// after them.
Mark daisy() {
    return mark("white-daisy", {440, 440}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        for (int i = 0; i < 14; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 360.0 / 14);
            QPainterPath petal;
            petal.addEllipse(QRectF(-30, -212, 60, 170));
            // The petals are outlined in grey, unlike most shapes here, since a white line would
            // not part one white petal from the next.
            paintPath(p, petal, vertical(QRectF(-30, -212, 60, 170), hex(0xffffff), hex(0xe1e6ee)),
                      hex(0x90a4ae), 1.5);
            p.restore();
        }
        paintPath(p, circle(c, 70), glow(c - QPointF(20, 20), 90, hex(0xffee58), hex(0xf57f17)),
                  hex(0xffffff), 3);
        for (int i = 0; i < 18; ++i) {
            // Each dot turns about 137.5 degrees from the last while its distance grows with the
            // square root of its number, which spreads the dots evenly without rows. The distances
            // run from 8 to about 34, well inside the disc.
            const double a = i * 2.39996;
            const double r = 8 * std::sqrt(double(i + 1));
            p.fillPath(circle(c + QPointF(r * std::cos(a), r * std::sin(a)), 4),
                       hex(0xe65100, 150));
        }
    });
}

// The scenery is drawn out to the picture's straight edges and clipped to the disc, so its
// outlines need not follow the circle. Sun, far range, snow and near hills are painted in order of
// distance.
Mark mountains() {
    return mark("mountain-sunrise-badge", {440, 440}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        const QPainterPath disc = circle(c, 212);
        paintPath(p, disc, vertical(art, hex(0xffcc80), hex(0xff7043)), hex(0xffffff), 5);
        p.save();
        p.setClipPath(disc);
        // The sun's top is at y 170 and the far ridge crosses x 220 at y 230, so only its upper
        // part rises above the slope.
        paintPath(p, circle({220, 250}, 80), glow({220, 240}, 90, hex(0xfffde7), hex(0xffd54f)));
        QPainterPath far;
        far.moveTo(0, 320);
        far.lineTo(110, 200);
        far.lineTo(180, 270);
        far.lineTo(300, 150);
        far.lineTo(440, 300);
        far.lineTo(440, 440);
        far.lineTo(0, 440);
        far.closeSubpath();
        p.fillPath(far, vertical(QRectF(0, 150, 440, 290), hex(0x5c6bc0), hex(0x283593)));
        QPolygonF snow;
        // The snow starts at the far range's highest point, (300, 150), and its outer corners lie
        // close to the two slopes. Moving that peak means moving these points too.
        snow << QPointF(300, 150) << QPointF(338, 190) << QPointF(318, 182) << QPointF(300, 196)
             << QPointF(282, 180) << QPointF(262, 190);
        QPainterPath cap;
        cap.addPolygon(snow);
        cap.closeSubpath();
        p.fillPath(cap, hex(0xffffff));
        QPainterPath near;
        near.moveTo(0, 380);
        near.quadTo(120, 300, 220, 360);
        near.quadTo(330, 420, 440, 340);
        near.lineTo(440, 440);
        near.lineTo(0, 440);
        near.closeSubpath();
        p.fillPath(near, vertical(QRectF(0, 300, 440, 140), hex(0x43a047), hex(0x1b5e20)));
        p.restore();
        // The rim waits for restore(), which lifts the clip; inside it, the outer half of the 8
        // wide line would be cut away. The line also covers the clipped edge.
        p.strokePath(disc, QPen(hex(0xffffff), 8));
    });
}

// The pad is four curves that mirror each other about x 200, and the toes stand in mirrored pairs,
// so an edit on one side needs its twin.
Mark paw() {
    return mark("paw-print", {400, 400}, [](QPainter& p, const QRectF&) {
        QPainterPath pad;
        pad.moveTo(200, 190);
        pad.cubicTo(290, 190, 340, 290, 310, 340);
        pad.cubicTo(280, 390, 230, 350, 200, 350);
        pad.cubicTo(170, 350, 120, 390, 90, 340);
        pad.cubicTo(60, 290, 110, 190, 200, 190);
        const QBrush brown = glow({170, 200}, 300, hex(0xa1887f), hex(0x4e342e));
        paintPath(p, pad, brown, hex(0xffffff), 5);
        const struct {
            // Angles grow clockwise, so the negative ones lean the left toes outwards and the
            // positive ones the right toes.
            QPointF at;
            double angle;
        } toes[] = {{{60, 170}, -30}, {{145, 75}, -10}, {{255, 75}, 10}, {{340, 170}, 30}};
        for (const auto& toe : toes) {
            p.save();
            p.translate(toe.at);
            p.rotate(toe.angle);
            QPainterPath bean;
            bean.addEllipse(QRectF(-40, -55, 80, 110));
            paintPath(p, bean, brown, hex(0xffffff), 5);
            p.restore();
        }
    });
}

// All three leaves grow from (200, 330). The side leaves go first so that the taller upright one
// lies over them, and the pot comes last because its rim, from y 320 to 364, hides the point where
// they meet.
Mark pottedPlant() {
    return mark("potted-plant", {400, 520}, [](QPainter& p, const QRectF&) {
        veinedLeaf(p, {200, 330}, 230, 130, -40);
        veinedLeaf(p, {200, 330}, 230, 130, 40);
        veinedLeaf(p, {200, 330}, 290, 150, 0);
        QPainterPath pot;
        pot.moveTo(90, 340);
        pot.lineTo(310, 340);
        pot.lineTo(280, 510);
        pot.lineTo(120, 510);
        pot.closeSubpath();
        paintPath(p, pot, vertical(QRectF(90, 340, 220, 170), hex(0xff8a65), hex(0xbf360c)),
                  hex(0xffffff), 4);
        // The rim stands out 14 beyond the pot on either side and covers its upper edge.
        paintPath(p, roundedBox(QRectF(76, 320, 248, 44), 8),
                  vertical(QRectF(76, 320, 248, 44), hex(0xffab91), hex(0xd84315)), hex(0xffffff),
                  4);
    });
}

} // namespace

// Only the marks added here leave this file, in the order of these calls.
Marks lifeMarks() {
    Marks marks;
    marks.push_back(greenLeaf());
    marks.push_back(sun());
    marks.push_back(house());
    marks.push_back(coffee());
    marks.push_back(tree());
    marks.push_back(daisy());
    marks.push_back(mountains());
    marks.push_back(paw());
    marks.push_back(pottedPlant());
    return marks;
}

} // namespace watermarkgen
