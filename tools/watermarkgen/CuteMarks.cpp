// "Cute": round, friendly characters with big eyes and rosy cheeks.
#include "Paint.h"

#include <QPainter>
#include <cmath>

namespace watermarkgen {
namespace {

// Draws round cartoon characters as vector art, each in a callback that mark() receives with a
// name and a canvas size, and cuteMarks() returns them in a fixed order. The numbers in a callback
// are positions on the canvas whose size stands beside its name, with y growing downwards. Most
// characters are painted back to front: ears or tuft, then the head through body(), then smile(),
// then nose or beak. Later paint covers earlier paint, so that order matters.
const QColor kInk = hex(0x3e2723);
const QColor kCheek = hex(0xff8a80, 170);

// Eyes, cheeks and a small smile around a face's centre, scaled by size.
void smile(QPainter& p, const QPointF& c, double size, bool cheeks = true) {
    // Every offset is a fraction of size, which is a scale and not the face's width. At size 200
    // the eyes sit 72 to each side of c, and the cheeks reach 110 + 24 = 134, so the face spans
    // 268.
    const double gap = size * 0.36;
    for (int side = -1; side <= 1; side += 2) {
        const QPointF eye = c + QPointF(side * gap, -size * 0.05);
        QPainterPath ball;
        ball.addEllipse(eye, size * 0.085, size * 0.11);
        p.fillPath(ball, kInk);
        // The highlight is shifted up and left in both eyes instead of being mirrored by side, so
        // both look lit from the same direction.
        p.fillPath(circle(eye + QPointF(-size * 0.03, -size * 0.045), size * 0.035), hex(0xffffff));
        if (cheeks) {
            QPainterPath cheek;
            cheek.addEllipse(c + QPointF(side * size * 0.55, size * 0.16), size * 0.12,
                             size * 0.075);
            p.fillPath(cheek, kCheek);
        }
    }
    // Two shallow curves meet just under c. At size 200 the ends lie 24 below c and the middle 26,
    // while the control points at 44 pull each half down.
    QPainterPath mouth;
    mouth.moveTo(c + QPointF(-size * 0.12, size * 0.12));
    mouth.quadTo(c + QPointF(-size * 0.06, size * 0.22), c + QPointF(0, size * 0.13));
    mouth.quadTo(c + QPointF(size * 0.06, size * 0.22), c + QPointF(size * 0.12, size * 0.12));
    // drawPath() fills with the current brush as well as stroking, so a brush left over from
    // earlier painting would fill the mouth.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, size * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mouth);
}

// The gradient's centre lies up and left of the box's centre. A box of 400 by 300 gives a shift of
// 60 left and 60 up and a radius of 300, which follows the width alone.
QBrush soft(const QRectF& box, const QColor& colour) {
    return glow(box.center() - QPointF(box.width() * 0.15, box.height() * 0.2), box.width() * 0.75,
                shade(colour, 1.15), shade(colour, 0.88));
}

// The dark line is stroked last and follows every subpath, so shape should be one merged outline.
// Overlapping parts left separate would show their inner edges, which is why the cat, cloud and
// bubble merge theirs first.
void body(QPainter& p, const QPainterPath& shape, const QColor& colour) {
    paintPath(p, shape, soft(shape.boundingRect(), colour), hex(0xffffff), 5);
    p.strokePath(shape, QPen(shade(colour, 0.55), 2.5));
}

Mark cat() {
    return mark("smiling-cat-face", {460, 420}, [](QPainter& p, const QRectF&) {
        const QColor fur = hex(0xffb74d);
        QPainterPath head;
        head.addEllipse(QRectF(30, 90, 400, 320));
        // side mirrors the ear about x = 230, the middle of the canvas: the tips land at 40 and
        // 420.
        for (int side = -1; side <= 1; side += 2) {
            QPolygonF ear;
            ear << QPointF(230 + side * 190, 10) << QPointF(230 + side * 70, 110)
                << QPointF(230 + side * 185, 190);
            QPainterPath earPath;
            earPath.addPolygon(ear);
            earPath.closeSubpath();
            head = head.united(earPath);
        }
        body(p, head, fur);
        for (int side = -1; side <= 1; side += 2) {
            QPolygonF inner;
            inner << QPointF(230 + side * 175, 45) << QPointF(230 + side * 100, 115)
                  << QPointF(230 + side * 170, 160);
            QPainterPath path;
            path.addPolygon(inner);
            // The triangle is left open because filling closes a path by itself; only a stroke
            // would show the gap.
            p.fillPath(path, hex(0xffccbc));
            // Whiskers.
            p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
            // The inner ends are 16 apart and the outer ends 26, so the whiskers fan out: the top
            // one runs from y 284 to 264, the bottom one stays level at 316.
            for (int w = -1; w <= 1; ++w) {
                p.drawLine(QPointF(230 + side * 120, 300 + w * 16),
                           QPointF(230 + side * 200, 290 + w * 26));
            }
        }
        smile(p, {230, 270}, 200);
        QPainterPath nose;
        nose.moveTo(218, 280);
        nose.lineTo(242, 280);
        nose.lineTo(230, 292);
        nose.closeSubpath();
        p.fillPath(nose, hex(0xe57373));
    });
}

Mark bear() {
    return mark("teddy-bear-face", {440, 420}, [](QPainter& p, const QRectF&) {
        const QColor fur = hex(0xa1887f);
        // The ears go first so that the head, painted over them, hides their inner edges and they
        // seem to sit behind it.
        for (double x : {80.0, 360.0}) {
            body(p, circle({x, 90}, 70), fur);
            p.fillPath(circle({x, 94}, 38), hex(0xd7ccc8));
        }
        body(p, circle({220, 240}, 175), fur);
        QPainterPath muzzle;
        muzzle.addEllipse(QRectF(150, 260, 140, 110));
        // The muzzle is opaque and must come before smile(), whose mouth starts at about y 276,
        // inside it.
        p.fillPath(muzzle, hex(0xefebe9));
        smile(p, {220, 250}, 220);
        QPainterPath nose;
        nose.addEllipse(QRectF(200, 268, 40, 28));
        p.fillPath(nose, kInk);
    });
}

Mark bunny() {
    return mark("bunny-face", {400, 560}, [](QPainter& p, const QRectF&) {
        const QColor fur = hex(0xf5f5f5);
        for (int side = -1; side <= 1; side += 2) {
            p.save();
            // Moving the origin to the ear's base before rotating makes the ear swing about that
            // point, the right one leaning right and the left one left. save() and restore() keep
            // the second ear from inheriting the first one's transform.
            p.translate(200 + side * 80, 250);
            p.rotate(side * 12);
            QPainterPath ear;
            ear.addEllipse(QRectF(-48, -240, 96, 260));
            body(p, ear, fur);
            QPainterPath inner;
            inner.addEllipse(QRectF(-24, -210, 48, 190));
            p.fillPath(inner, hex(0xf8bbd0));
            p.restore();
        }
        body(p, circle({200, 380}, 165), fur);
        smile(p, {200, 390}, 210);
        QPainterPath nose;
        nose.addEllipse(QRectF(186, 396, 28, 20));
        p.fillPath(nose, hex(0xf06292));
    });
}

Mark panda() {
    return mark("panda-face", {440, 400}, [](QPainter& p, const QRectF&) {
        for (double x : {85.0, 355.0}) {
            paintPath(p, circle({x, 80}, 62), glow({x - 15, 65}, 70, hex(0x4a4a4a), hex(0x111111)),
                      hex(0xffffff), 5);
        }
        body(p, circle({220, 230}, 170), hex(0xfafafa));
        for (int side = -1; side <= 1; side += 2) {
            p.save();
            p.translate(220 + side * 72, 215);
            // The turn is opposite to side, so the patches lean together at the top and droop
            // outwards. The transform is undone before the eyes, which use canvas coordinates.
            p.rotate(side * -30);
            QPainterPath patch;
            patch.addEllipse(QRectF(-42, -56, 84, 112));
            p.fillPath(patch, hex(0x212121));
            p.restore();
            // The dark eyes of smile() would vanish on the dark patch, so the panda builds its own
            // from a white ball, a pupil and a glint.
            p.fillPath(circle({220.0 + side * 70, 208}, 19), hex(0xffffff));
            p.fillPath(circle({220.0 + side * 72, 210}, 12), hex(0x111111));
            p.fillPath(circle({220.0 + side * 66, 203}, 5), hex(0xffffff));
            QPainterPath cheek;
            cheek.addEllipse(QPointF(220 + side * 118, 280), 26, 15);
            p.fillPath(cheek, kCheek);
        }
        QPainterPath nose;
        nose.addEllipse(QRectF(200, 262, 40, 26));
        p.fillPath(nose, hex(0x212121));
        QPainterPath mouth;
        mouth.moveTo(196, 300);
        mouth.quadTo(208, 316, 220, 300);
        mouth.quadTo(232, 316, 244, 300);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(hex(0x212121), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(mouth);
    });
}

Mark cloud() {
    return mark("happy-cloud", {560, 340}, [](QPainter& p, const QRectF&) {
        QPainterPath shape;
        shape.addEllipse(QRectF(20, 130, 200, 190));
        shape.addEllipse(QRectF(120, 30, 240, 240));
        shape.addEllipse(QRectF(300, 90, 220, 220));
        shape.addRoundedRect(QRectF(90, 200, 380, 120), 60, 60);
        // The lobes overlap, and the default odd-even rule would turn overlaps into holes. The
        // rule has to be set before simplified(), which uses it to merge the lobes into one
        // outline.
        shape.setFillRule(Qt::WindingFill);
        shape = shape.simplified();
        body(p, shape, hex(0xe3f2fd));
        smile(p, {280, 210}, 190);
    });
}

Mark smilingStar() {
    return mark("smiling-star", {440, 420}, [](QPainter& p, const QRectF&) {
        QPainterPath shape = star({220, 228}, 210, 100, 5);
        // Rounded points: the star's outline stroked wide and merged in.
        QPainterPathStroker round;
        // A stroke of 40 reaches 20 to each side of the outline, so the points grow by 20 and end
        // in arcs of that radius.
        round.setWidth(40);
        round.setJoinStyle(Qt::RoundJoin);
        QPainterPath rim = round.createStroke(shape);
        rim.setFillRule(Qt::WindingFill);
        shape = shape.united(rim.simplified());
        body(p, shape, hex(0xffd54f));
        smile(p, {220, 240}, 170);
    });
}

Mark chick() {
    return mark("round-little-chick", {420, 440}, [](QPainter& p, const QRectF&) {
        const QColor yellow = hex(0xffee58);
        QPainterPath tuft;
        // The tuft stays open at the bottom, so no line is stroked across its base, and the head
        // painted next covers the join.
        tuft.moveTo(200, 70);
        tuft.quadTo(180, 10, 214, 20);
        tuft.quadTo(226, 40, 220, 70);
        tuft.quadTo(240, 20, 262, 40);
        tuft.quadTo(250, 60, 230, 80);
        body(p, tuft, yellow);
        body(p, circle({210, 250}, 180), yellow);
        QPainterPath wing;
        wing.moveTo(330, 260);
        wing.quadTo(410, 250, 380, 320);
        wing.quadTo(350, 330, 330, 300);
        wing.closeSubpath();
        body(p, wing, hex(0xfdd835));
        smile(p, {210, 220}, 190);
        QPainterPath beak;
        beak.moveTo(192, 240);
        beak.lineTo(228, 240);
        beak.lineTo(210, 268);
        beak.closeSubpath();
        paintPath(p, beak, hex(0xff9800), hex(0xe65100), 1.5);
        for (double x : {160.0, 260.0}) {
            p.setPen(QPen(hex(0xff9800), 10, Qt::SolidLine, Qt::RoundCap));
            // Each round cap adds 5, half the pen width, so the feet end at y 437, inside the
            // canvas height of 440.
            p.drawLine(QPointF(x, 420), QPointF(x, 432));
        }
    });
}

Mark heartFace() {
    return mark("happy-heart-face", {440, 400}, [](QPainter& p, const QRectF&) {
        body(p, heart(QRectF(10, 10, 420, 380)), hex(0xff8fab));
        smile(p, {220, 160}, 200);
    });
}

Mark helloBubble() {
    return mark("hello-speech-bubble", {560, 400}, [](QPainter& p, const QRectF&) {
        QPainterPath bubble;
        bubble.addEllipse(QRectF(10, 10, 540, 320));
        QPolygonF tail;
        tail << QPointF(130, 270) << QPointF(70, 390) << QPointF(230, 300);
        QPainterPath tailPath;
        tailPath.addPolygon(tail);
        tailPath.closeSubpath();
        // Merging the tail into the ellipse removes the seam that body() would otherwise outline
        // between them.
        bubble = bubble.united(tailPath);
        body(p, bubble, hex(0xb2ebf2));
        const QPainterPath hello =
            textIn("Hello!", face(Family::Rounded, 150, QFont::Bold), QRectF(90, 90, 380, 150));
        paintPath(p, hello, hex(0x00838f), hex(0xffffff), 4);
    });
}

} // namespace

Marks cuteMarks() {
    // A new character needs its own function and a line here; the order of these calls is the
    // order of the result.
    Marks marks;
    marks.push_back(cat());
    marks.push_back(bear());
    marks.push_back(bunny());
    marks.push_back(panda());
    marks.push_back(cloud());
    marks.push_back(smilingStar());
    marks.push_back(chick());
    marks.push_back(heartFace());
    marks.push_back(helloBubble());
    return marks;
}

} // namespace watermarkgen
