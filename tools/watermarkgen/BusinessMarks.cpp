// "Business": logo plates, ribbons and seals a studio or shop signs its pictures with.
#include "Paint.h"

#include <QPainter>
#include <cmath>

namespace watermarkgen {
namespace {

const QColor kNavy = hex(0x1d2b4f);
const QColor kNavyDeep = hex(0x0e162c);
const QColor kGold = hex(0xf2c14e);
const QColor kGoldDeep = hex(0xb07d1a);

// The middle stop at 0.5 holds the full gold halfway down. The colours are spread over the box
// that is passed in, not over the shape later filled with the brush.
QLinearGradient goldIn(const QRectF& box) {
    QLinearGradient gradient = vertical(box, hex(0xffe49a), kGoldDeep);
    gradient.setColorAt(0.5, kGold);
    return gradient;
}

// A peak inside a ring: the placeholder logo of the plates.
void peakMark(QPainter& p, const QPointF& c, double r, const QBrush& ink) {
    // Taking the inner circle out leaves a band 0.16 r wide, 11.2 units at the plates' radius of
    // 70.
    QPainterPath ring = circle(c, r).subtracted(circle(c, r * 0.84));
    QPainterPath peaks;
    // Each corner is a fraction of r, so the logo scales as a whole. The outermost corners (0.7,
    // 0.42) lie about 0.82 r from the centre, just within the ring's inner edge at 0.84 r, so the
    // peaks don't touch the ring.
    peaks.moveTo(c + QPointF(-r * 0.7, r * 0.42));
    peaks.lineTo(c + QPointF(-r * 0.18, -r * 0.42));
    peaks.lineTo(c + QPointF(r * 0.1, 0));
    peaks.lineTo(c + QPointF(r * 0.3, -r * 0.22));
    peaks.lineTo(c + QPointF(r * 0.7, r * 0.42));
    peaks.closeSubpath();
    p.fillPath(ring, ink);
    p.fillPath(peaks, ink);
}

Mark logoPlate(const QString& name, const QColor& top, const QColor& bottom, const QColor& accent,
               const QString& brand, const QString& line) {
    // The painting function captures by value, so it holds its own strings and colours. The
    // positions inside are absolute numbers for a 660 by 220 canvas and must be changed along with
    // that size.
    return mark(name, {660, 220}, [=](QPainter& p, const QRectF& art) {
        const QPainterPath plate = roundedBox(art, 26);
        paintPath(p, plate, vertical(art, top, bottom), hex(0xffffff, 235), 3);
        gloss(p, plate, 0.16);
        // The logo spans x from 42 to 182, which leaves 26 units before the divider at 208. The
        // text boxes begin at 236, 25 units past the divider.
        peakMark(p, {112, 110}, 70, accent);
        p.fillRect(QRectF(208, 40, 3, 140), accent);
        p.fillPath(textIn(brand, face(Family::Classic, 78, QFont::Bold, false, 104),
                          QRectF(236, 44, 396, 84)),
                   hex(0xffffff));
        p.fillPath(textIn(line, face(Family::Sans, 26, QFont::Bold, false, 150),
                          QRectF(236, 142, 396, 30)),
                   accent);
    });
}

Mark ribbonBanner(const QString& name, const QString& words, const QColor& light,
                  const QColor& dark) {
    return mark(name, {720, 200}, [=](QPainter& p, const QRectF&) {
        const QRectF band(100, 16, 520, 130);
        const Ribbon r = ribbon(band, 95, 38);
        // Painted from back to front: the tails, the folds over them and the band last. Tails and
        // folds are shaded from the same dark colour, with the lowest factor for the folds, so a
        // new ribbon needs just its light and dark colours.
        paintPath(p, r.tails, vertical(QRectF(0, 70, 720, 110), shade(dark, 0.9), shade(dark, 0.7)),
                  hex(0xffffff, 220), 2);
        p.fillPath(r.folds, shade(dark, 0.45));
        paintPath(p, r.band, vertical(band, light, dark), hex(0xffffff, 235), 2.5);
        gloss(p, r.band, 0.25);
        // The stitching runs 12 units inside the band's long edges, at y 28 and 134. It goes on
        // after the gloss, so the sheen doesn't cover it.
        p.setPen(QPen(hex(0xffffff, 150), 2, Qt::DashLine));
        p.drawLine(QPointF(band.left() + 10, band.top() + 12),
                   QPointF(band.right() - 10, band.top() + 12));
        p.drawLine(QPointF(band.left() + 10, band.bottom() - 12),
                   QPointF(band.right() - 10, band.bottom() - 12));
        // The 26 unit inset gives a box from y 42 to 120, which keeps 14 units between it and each
        // stitched line.
        const QPainterPath text = textIn(words, face(Family::Sans, 70, QFont::Black, false, 106),
                                         band.adjusted(26, 26, -26, -26));
        paintPath(p, text, hex(0xffffff), shade(dark, 0.5), 2);
    });
}

Mark monogramSeal() {
    return mark("studio-monogram-seal", {460, 460}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        // A radius of 228 leaves 2 units to the edge of the 460 canvas. The dark disc of 214
        // painted over it turns the gold into a rim 14 units wide.
        paintPath(p, circle(c, 228), goldIn(art));
        paintPath(p, circle(c, 214), glow(c - QPointF(40, 60), 300, hex(0x2b3d6b), kNavyDeep));
        // drawEllipse fills with the current brush as well as stroking, so the brush is cleared to
        // keep the disc visible inside the rings.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGold, 3));
        p.drawEllipse(c, 200, 200);
        p.drawEllipse(c, 128, 128);
        const QFont ring = face(Family::Sans, 30, QFont::Bold, false, 125);
        // The two arcs use different radii to sit evenly in the band between the rings of 128 and
        // 200: 152 is 24 units from the inner ring and 176 is 24 units from the outer one.
        p.fillPath(arcText("PHOTOGRAPHY STUDIO", ring, c, 152, true), kGold);
        p.fillPath(
            arcText("EST. 2026", face(Family::Sans, 30, QFont::Bold, false, 140), c, 176, false),
            kGold);
        // The stars stand 164 units to each side, the middle of the band between the two rings.
        p.fillPath(star(c + QPointF(-164, 6), 10, 4, 5), kGold);
        p.fillPath(star(c + QPointF(164, 6), 10, 4, 5), kGold);
        p.fillPath(textAt("LS", face(Family::Classic, 150, QFont::Bold, true), c), goldIn(art));
    });
}

Mark officialSash() {
    return mark("official-sash", {440, 440}, [](QPainter& p, const QRectF& art) {
        // A diagonal sash with notched ends, made to lie across a picture's corner.
        p.translate(art.center());
        // Moving the origin to the centre before turning lets the sash be drawn level around (0,
        // 0). Turned by 40 degrees, its corners reach about 212 units sideways and 191 up or down,
        // within the canvas's half size of 220. A longer or taller sash has little room left.
        p.rotate(-40);
        QPainterPath sash;
        sash.moveTo(-230, -56);
        sash.lineTo(230, -56);
        // The ends step in from 230 to 200 at mid height, which cuts a notch 30 units deep.
        sash.lineTo(200, 0);
        sash.lineTo(230, 56);
        sash.lineTo(-230, 56);
        sash.lineTo(-200, 0);
        sash.closeSubpath();
        paintPath(p, sash, vertical(QRectF(-230, -56, 460, 112), hex(0xe53935), hex(0x8e1b17)),
                  hex(0xffffff), 3);
        gloss(p, sash, 0.25);
        p.setPen(QPen(hex(0xffffff, 170), 2, Qt::DashLine));
        p.drawLine(QPointF(-200, -42), QPointF(200, -42));
        p.drawLine(QPointF(-200, 42), QPointF(200, 42));
        p.fillPath(textIn("OFFICIAL", face(Family::Sans, 64, QFont::Black, false, 118),
                          QRectF(-160, -30, 320, 60)),
                   hex(0xffffff));
    });
}

Mark companyCard() {
    return mark("company-name-card", {640, 190}, [](QPainter& p, const QRectF& art) {
        const QPainterPath card = roundedBox(art, 14);
        paintPath(p, card, vertical(art, hex(0xffffff, 240), hex(0xeef1f6, 240)));
        // The stripe is a plain rectangle, so the card's outline clips it to the rounded left
        // corners. The save and restore pair keeps that clip off the logo and text that follow.
        p.save();
        p.setClipPath(card);
        p.fillRect(QRectF(0, 0, 26, art.height()), vertical(art, hex(0x29b6f6), hex(0x1565c0)));
        p.restore();
        // This local path hides the function mark for the rest of the lambda. Star and disc are
        // united so that one gradient and one outline cover both.
        const QPainterPath mark = star({95, 95}, 52, 22, 4, 45).united(circle({95, 95}, 20));
        paintPath(p, mark, vertical(QRectF(40, 40, 110, 110), hex(0x29b6f6), hex(0x1565c0)));
        p.fillPath(
            textIn("Your Company", face(Family::Sans, 66, QFont::Bold), QRectF(172, 34, 440, 74)),
            hex(0x1b2433));
        p.fillPath(textIn("www.yourcompany.com", face(Family::Sans, 30, QFont::Normal, false, 104),
                          QRectF(172, 122, 440, 34)),
                   hex(0x1565c0));
    });
}

Mark hexagonEmblem() {
    return mark("creative-hexagon-emblem", {400, 460}, [](QPainter& p, const QRectF&) {
        // The centre lies above the canvas's middle to make room for the name plate: with a radius
        // of 170 the hexagon ends at y 350, and the plate begins at 372.
        const QPointF c(200, 180);
        QPainterPath hexagon;
        for (int i = 0; i < 6; ++i) {
            // Starting at -90 degrees puts a corner on top, as y grows downwards: i = 0 gives
            // (200, 10) and i = 1 gives about (347, 95).
            const double a = (60.0 * i - 90) * M_PI / 180;
            const QPointF at = c + QPointF(170 * std::cos(a), 170 * std::sin(a));
            i ? hexagon.lineTo(at) : hexagon.moveTo(at);
        }
        hexagon.closeSubpath();
        paintPath(p, hexagon, vertical(QRectF(30, 10, 340, 340), hex(0x7e57c2), hex(0x311b92)),
                  hex(0xffffff), 4);
        gloss(p, hexagon, 0.2);
        // A cube seen from a corner: three faces in three shades.
        const double s = 80;
        // The corners must be given in order around the face, or the quad crosses itself.
        auto face3 = [&](QPointF a, QPointF b, QPointF d, QPointF e, const QColor& colour) {
            QPolygonF quad;
            quad << a << b << d << e;
            QPainterPath path;
            path.addPolygon(quad);
            path.closeSubpath();
            p.fillPath(path, colour);
        };
        // The factors 0.87 and 0.5 are close to the cosine and sine of 30 degrees, so the slanted
        // edges come out about as long as the upright ones, 80 units. The three faces meet at mid.
        const QPointF top = c + QPointF(0, -s);
        const QPointF mid = c;
        const QPointF left = c + QPointF(-s * 0.87, -s * 0.5);
        const QPointF right = c + QPointF(s * 0.87, -s * 0.5);
        face3(top, right, mid, left, hex(0xffffff));
        face3(left, mid, mid + QPointF(0, s), left + QPointF(0, s), hex(0xd1c4e9));
        face3(mid, right, right + QPointF(0, s), mid + QPointF(0, s), hex(0x9575cd));
        const QRectF plate(60, 372, 280, 70);
        paintPath(p, roundedBox(plate, 35), hex(0x311b92), hex(0xffffff), 3);
        p.fillPath(textIn("CREATIVE", face(Family::Sans, 40, QFont::Black, false, 130),
                          plate.adjusted(24, 16, -24, -16)),
                   hex(0xffffff));
    });
}

// Laurel branches: a stem curving up each side from the bottom, leaves in pairs
// along it, the right branch drawn and then mirrored.
void laurel(QPainter& p, const QPointF& c, double radius, const QBrush& ink) {
    for (int side = 0; side < 2; ++side) {
        p.save();
        if (side) {
            // Together the two calls map x to 2 * c.x - x, a mirror about the centre: with c.x =
            // 230, 390 becomes 70. The restore at the end of each pass undoes it.
            p.translate(2 * c.x(), 0);
            p.scale(-1, 1);
        }
        // Angles grow clockwise on screen: 90 is straight down, 0 is to the right and negative
        // values climb the right side.
        auto at = [&](double degrees) {
            const double a = degrees * M_PI / 180;
            return c + QPointF(radius * std::cos(a), radius * std::sin(a));
        };
        QPainterPath stem;
        stem.moveTo(at(82));
        // Steps of 2 degrees make the chords short enough to look like a curve, and they land
        // exactly on -58, where the tip leaf sits.
        for (double d = 80; d >= -58; d -= 2) {
            stem.lineTo(at(d));
        }
        p.strokePath(stem, QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
        // A leaf's angle is that of the stem's growth turned outwards or inwards.
        for (double d = 74; d >= -50; d -= 16) {
            p.fillPath(leaf(at(d), 50, 22, d + 42), ink);
            p.fillPath(leaf(at(d - 6), 46, 20, d - 40), ink);
        }
        // With no turn added to its angle, the last leaf carries on in the stem's direction.
        p.fillPath(leaf(at(-58), 48, 22, -58), ink);
        p.restore();
    }
}

Mark laurelAward() {
    return mark("quality-laurel-award", {460, 420}, [](QPainter& p, const QRectF&) {
        const QPointF c(230, 220);
        // The stem's radius of 160 leaves 42 units around the disc of 118 for the inner leaves.
        laurel(p, c, 160, goldIn(QRectF(40, 40, 380, 360)));
        paintPath(p, circle(c, 118), vertical(QRectF(112, 102, 236, 236), hex(0x2b3d6b), kNavyDeep),
                  kGold, 4);
        p.fillPath(star(c + QPointF(0, -70), 16, 7, 5), kGold);
        p.fillPath(star(c + QPointF(-34, -62), 10, 4, 5), kGold);
        p.fillPath(star(c + QPointF(34, -62), 10, 4, 5), kGold);
        p.fillPath(textIn("QUALITY", face(Family::Classic, 52, QFont::Bold, false, 108),
                          QRectF(130, 175, 200, 56)),
                   hex(0xffffff));
        p.fillPath(textIn("GUARANTEED", face(Family::Sans, 22, QFont::Bold, false, 140),
                          QRectF(140, 242, 180, 26)),
                   kGold);
    });
}

Mark certifiedSeal() {
    return mark("certified-gold-seal", {440, 440}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        // The outer radius of 218 stays 2 units inside the canvas's half size of 220.
        const QPainterPath burst = star(c, 218, 196, 36);
        paintPath(p, burst, goldIn(art), hex(0x7a5410), 1.5);
        paintPath(p, circle(c, 172), vertical(art, hex(0xffe9a8), hex(0xc8921f)));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(hex(0x7a5410), 3));
        p.drawEllipse(c, 160, 160);
        p.setPen(QPen(hex(0x7a5410), 1.5, Qt::DotLine));
        p.drawEllipse(c, 112, 112);
        const QColor ink = hex(0x5a3c08);
        p.fillPath(
            arcText("OFFICIALLY", face(Family::Sans, 30, QFont::Bold, false, 125), c, 126, true),
            ink);
        p.fillPath(
            arcText("VERIFIED", face(Family::Sans, 30, QFont::Bold, false, 140), c, 148, false),
            ink);
        // The box's corners are about 103 units from the centre, inside the dotted ring of 112.
        p.fillPath(textIn("CERTIFIED", face(Family::Classic, 60, QFont::Bold, false, 104),
                          QRectF(c.x() - 100, c.y() - 26, 200, 52)),
                   ink);
        // The gloss comes last here, so the sheen also runs over the lettering and rings.
        gloss(p, burst, 0.22);
    });
}

} // namespace

Marks businessMarks() {
    // contactSheet draws a row's pictures in the order they are added here.
    Marks marks;
    marks.push_back(logoPlate("brand-logo-plate-navy", hex(0x2c3e6e), kNavyDeep, kGold,
                              "Your Brand", "PHOTOGRAPHY"));
    marks.push_back(logoPlate("brand-logo-plate-charcoal", hex(0x4a4f57), hex(0x17191d),
                              hex(0x4dd0e1), "Studio Name", "VISUAL ARTS"));
    marks.push_back(
        ribbonBanner("premium-quality-ribbon", "PREMIUM QUALITY", hex(0xe53935), hex(0x9a1b17)));
    marks.push_back(
        ribbonBanner("established-ribbon-blue", "ESTABLISHED 2026", hex(0x42a5f5), hex(0x0d47a1)));
    marks.push_back(monogramSeal());
    marks.push_back(officialSash());
    marks.push_back(companyCard());
    marks.push_back(hexagonEmblem());
    marks.push_back(laurelAward());
    marks.push_back(certifiedSeal());
    return marks;
}

} // namespace watermarkgen
