// "Protection": copyright seals and the rubber stamps that mark a picture as a sample,
// a proof or not to be copied.
#include "Paint.h"

#include <QPainter>
#include <QRandomGenerator>

namespace watermarkgen {
namespace {

const QColor kRed = hex(0xc62828);
const QColor kBlue = hex(0x1f4fa8);
const QColor kGreen = hex(0x2e7d32);
// Alpha 205 is about 80% opaque, so the picture beneath still shows faintly through the card.
const QColor kPaper = hex(0xffffff, 205);

// Worn ink: small flecks punched out of what is drawn, the same each run.
void wear(QPainter& painter, const QRectF& area, quint32 seed, int flecks) {
    // The generator is local and seeded, so its numbers depend on nothing but the seed and the
    // order of the calls below. Adding or moving one of those calls changes the whole pattern of
    // flecks.
    QRandomGenerator random(seed);
    painter.save();
    // In this mode the brush's alpha says how much of the existing paint is taken away, and its
    // colour does not matter. The alpha runs from 90 to 209, so one fleck removes 35% to 82%. The
    // restore below matters: without it, later drawing would erase as well.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < flecks; ++i) {
        const QPointF at(area.left() + random.bounded(area.width()),
                         area.top() + random.bounded(area.height()));
        const double r = 0.6 + random.bounded(2.2);
        painter.setBrush(hex(0x000000, 90 + random.bounded(120)));
        // Heights vary from 0.5 to 1.3 times the width, so the flecks are not all round.
        painter.drawEllipse(at, r, r * (0.5 + random.bounded(0.8)));
    }
    painter.restore();
}

// A tilted rectangular rubber stamp: a translucent paper card, a double border in
// ink, the word large and an optional line under it.
Mark stamp(const QString& name, const QString& word, const QString& line, const QColor& ink,
           double angle, quint32 seed) {
    return mark(name, {640, 300}, [=](QPainter& p, const QRectF& art) {
        // With the origin at the art's centre the stamp tilts about its own middle, and all later
        // coordinates, the flecks' included, are relative to the card. No restore is needed
        // because mark() ends the painter after the drawer returns.
        p.translate(art.center());
        p.rotate(angle);
        // The card's size limits the tilt. At 8 degrees its corners span about 604 by 289, which
        // just fits the 640 by 300 art; a steeper stamp needs a smaller card or a larger art.
        const QRectF card(-290, -105, 580, 210);
        paintPath(p, roundedBox(card, 18), kPaper);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 10));
        // Pens are centred on their line, so the thick border covers 1 to 11 from the card's edge
        // and the thin one 18.5 to 21.5, with paper showing between them.
        p.drawRoundedRect(card.adjusted(6, 6, -6, -6), 14, 14);
        p.setPen(QPen(ink, 3));
        p.drawRoundedRect(card.adjusted(20, 20, -20, -20), 8, 8);
        const bool twoLines = !line.isEmpty();
        // With a second line the word moves up to end at y 20, above the rule at 30 and the line's
        // box from 42 to 82. Alone, it gets a taller box centred on the card.
        const QRectF wordBox = twoLines ? QRectF(-240, -80, 480, 100) : QRectF(-240, -70, 480, 140);
        p.fillPath(textIn(word, face(Family::Sans, 110, QFont::Black, false, 108), wordBox), ink);
        if (twoLines) {
            p.fillRect(QRectF(-200, 30, 400, 3), ink);
            p.fillPath(textIn(line, face(Family::Sans, 36, QFont::Bold, false, 115),
                              QRectF(-220, 42, 440, 40)),
                       ink);
        }
        // The wear has to come last, since it can only remove paint that is already there. It goes
        // through ink and paper alike.
        wear(p, card, seed, 700);
    });
}

Mark copyrightSeal() {
    return mark("copyright-round-seal", {460, 460}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        // The paper disc reaches 2 further than the outer ring, which covers radii 212 to 224, so
        // the ring lies wholly on paper.
        paintPath(p, circle(c, 226), kPaper);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRed, 12));
        p.drawEllipse(c, 218, 218);
        p.setPen(QPen(kRed, 3));
        p.drawEllipse(c, 196, 196);
        p.drawEllipse(c, 118, 118);
        const QFont ring = face(Family::Sans, 34, QFont::Bold, false, 112);
        // Letters on the top arc grow outwards from a baseline at 150, those at the bottom grow
        // inwards from 176. The two different radii therefore put both rows in about the same
        // strip between the circles at 118 and 196.
        p.fillPath(arcText("ALL RIGHTS RESERVED", ring, c, 150, true), kRed);
        // Letters standing inwards crowd at their tops: spread them more.
        p.fillPath(arcText("PROTECTED WORK", face(Family::Sans, 34, QFont::Bold, false, 130), c,
                           176, false),
                   kRed);
        // The stars sit 157 to either side of the centre, halfway between the circles at 118 and
        // 196, and separate the two texts.
        p.fillPath(star(c + QPointF(-157, 8), 14, 6, 5), kRed);
        p.fillPath(star(c + QPointF(157, 8), 14, 6, 5), kRed);
        // textAt does not scale, so the font size alone has to keep the sign inside the inner
        // circle.
        p.fillPath(textAt(QString(QChar(0x00a9)), face(Family::Serif, 190, QFont::Bold), c), kRed);
        wear(p, art, 11, 900);
    });
}

Mark copyrightLine() {
    return mark("copyright-all-rights-reserved", {700, 110}, [](QPainter& p, const QRectF& art) {
        const QPainterPath text =
            textIn(QString(QChar(0x00a9)) + " All Rights Reserved",
                   face(Family::Classic, 80, QFont::Bold, true), art.adjusted(8, 8, -8, -8));
        paintPath(p, text, vertical(art, hex(0xffffff), hex(0xe3e6ea)), hex(0x1c2530, 220), 2.5);
    });
}

Mark doNotCopy() {
    return mark("do-not-copy-hazard-band", {700, 200}, [](QPainter& p, const QRectF& art) {
        const QPainterPath plate = roundedBox(art, 16);
        p.save();
        // The clip cuts the background and stripes off at the rounded corners. It is lifted again
        // before the border and the sign are drawn.
        p.setClipPath(plate);
        p.fillRect(art, hex(0xffc107));
        // Diagonal warning stripes top and bottom, the middle left for the words.
        p.setPen(Qt::NoPen);
        p.setBrush(hex(0x1b1b1b));
        // A stripe moves 200 to the left over its height of 200, a slope of 45 degrees, and black
        // and yellow are 28 wide each. The loop runs 200 past the right edge because a stripe's
        // foot lies that far left of its top; otherwise the lower right corner would stay bare.
        for (double x = -200; x < art.width() + 200; x += 56) {
            QPolygonF stripe;
            stripe << QPointF(x, 0) << QPointF(x + 28, 0) << QPointF(x - 172, 200)
                   << QPointF(x - 200, 200);
            p.drawPolygon(stripe);
        }
        // Painted over the stripes, this panel leaves 38 of them visible above and below.
        p.fillRect(QRectF(0, 38, art.width(), 124), vertical(art, hex(0x2a2a2a), hex(0x111111)));
        p.restore();
        p.setPen(QPen(hex(0xffffff, 230), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(art.adjusted(2, 2, -2, -2), 14, 14);
        // The "no" sign: a ring with a bar across.
        const QPointF sign(90, 100);
        p.setPen(QPen(hex(0xff5252), 9));
        p.drawEllipse(sign, 40, 40);
        // The ends at 28 each way are about 39.6 from the centre, so the bar meets the ring of
        // radius 40.
        p.drawLine(sign + QPointF(-28, -28), sign + QPointF(28, 28));
        p.fillPath(textIn("DO NOT COPY", face(Family::Sans, 80, QFont::Black, false, 104),
                          QRectF(150, 56, 520, 88)),
                   hex(0xffc107));
    });
}

Mark previewTag() {
    return mark("preview-only-tag", {600, 230}, [](QPainter& p, const QRectF& art) {
        QPainterPath tag;
        tag.moveTo(70, 10);
        tag.lineTo(580, 10);
        tag.quadTo(595, 10, 595, 25);
        tag.lineTo(595, 205);
        tag.quadTo(595, 220, 580, 220);
        tag.lineTo(70, 220);
        tag.lineTo(5, 115);
        tag.closeSubpath();
        QPainterPath hole = circle({62, 115}, 16);
        // Cutting the hole out of the path, not painting over it, lets the picture show through.
        // The outline then also follows the hole's edge, and the gloss stays out of it.
        const QPainterPath body = tag.subtracted(hole);
        paintPath(p, body, vertical(art, hex(0x26a69a), hex(0x00695c)), hex(0xffffff), 3);
        gloss(p, body, 0.3);
        p.setPen(QPen(hex(0xffffff, 200), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(110, 28, 466, 174), 10, 10);
        p.fillPath(textIn("PREVIEW", face(Family::Sans, 96, QFont::Black, false, 106),
                          QRectF(130, 44, 426, 90)),
                   hex(0xffffff));
        p.fillPath(textIn("ONLY", face(Family::Sans, 44, QFont::Bold, false, 160),
                          QRectF(130, 146, 426, 40)),
                   hex(0xe0f2f1));
    });
}

Mark protectedShield() {
    return mark("protected-shield-padlock", {380, 460}, [](QPainter& p, const QRectF& art) {
        QPainterPath shield;
        shield.moveTo(190, 6);
        shield.cubicTo(250, 40, 320, 52, 372, 52);
        shield.cubicTo(372, 250, 320, 380, 190, 454);
        shield.cubicTo(60, 380, 8, 250, 8, 52);
        shield.cubicTo(60, 52, 130, 40, 190, 6);
        paintPath(p, shield, vertical(art, hex(0x3f6fd1), hex(0x142b6b)), hex(0xffffff), 5);
        gloss(p, shield, 0.28);
        // The padlock: shackle, body and keyhole.
        p.setPen(QPen(hex(0xffffff), 22, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        shackle.moveTo(135, 200);
        shackle.lineTo(135, 160);
        // The arc starts at 180 degrees, which is (135, 160) where the left leg ends, and sweeps
        // clockwise over the top to (245, 160). If the box moves, the legs must move with it or a
        // stray connecting line appears.
        shackle.arcTo(QRectF(135, 105, 110, 110), 180, -180);
        shackle.lineTo(245, 200);
        p.drawPath(shackle);
        // The body starts at y 195 and is painted after the shackle, so it hides the flat ends of
        // the legs at 200.
        const QPainterPath body = roundedBox(QRectF(105, 195, 170, 135), 18);
        paintPath(p, body, vertical(QRectF(105, 195, 170, 135), hex(0xffffff), hex(0xd6def0)));
        QPainterPath keyhole = circle({190, 250}, 18);
        QPolygonF slot;
        slot << QPointF(180, 255) << QPointF(200, 255) << QPointF(206, 300) << QPointF(174, 300);
        keyhole.addPolygon(slot);
        p.fillPath(keyhole.simplified(), hex(0x1c3680));
        p.fillPath(textIn("PROTECTED", face(Family::Sans, 40, QFont::Black, false, 110),
                          QRectF(80, 350, 220, 40)),
                   hex(0xffffff));
    });
}

} // namespace

Marks protectionMarks() {
    Marks marks;
    marks.push_back(copyrightSeal());
    marks.push_back(copyrightLine());
    // The empty line selects the layout with one large word. Negative angles tilt a stamp
    // counter-clockwise, and each stamp has its own seed so that no two share a pattern of wear.
    marks.push_back(stamp("sample-stamp-red", "SAMPLE", "", kRed, -8, 21));
    marks.push_back(stamp("proof-stamp-blue", "PROOF", "NOT FOR RESALE", kBlue, -6, 22));
    marks.push_back(stamp("confidential-stamp", "CONFIDENTIAL", "FOR REVIEW ONLY", kRed, 5, 23));
    marks.push_back(stamp("approved-stamp-green", "APPROVED", "CLIENT COPY", kGreen, -4, 24));
    marks.push_back(doNotCopy());
    marks.push_back(previewTag());
    marks.push_back(protectedShield());
    return marks;
}

} // namespace watermarkgen
