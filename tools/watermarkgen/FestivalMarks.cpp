// "Festival": stars, lanterns, fireworks, confetti and the things of holidays.
#include "Paint.h"

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

namespace watermarkgen {
namespace {

// Callers pick from these six with an index modulo 6, and celebrate() also walks all six as
// gradient stops, so adding or removing a colour means changing each of those literals too. The
// order matters as well: christmasTree() replaces index 3, the green.
const QColor kPalette[] = {hex(0xff5252), hex(0xffd740), hex(0x40c4ff),
                           hex(0x69f0ae), hex(0xe040fb), hex(0xff9100)};

// The box decides where the bands fall, so callers pass the rectangle around the part being
// painted. For a box 100 high the middle tone sits 45 below the top.
QLinearGradient goldIn(const QRectF& box) {
    QLinearGradient gradient = vertical(box, hex(0xfff3b0), hex(0xc98a0c));
    gradient.setColorAt(0.45, hex(0xffd54f));
    return gradient;
}

// The star reaches further above its centre than below it, so the centre sits at y 226 rather than
// at half the height, 210: the top point is at 226 - 214 = 12 and the two lowest are near 226 +
// 214 * cos 36 = 399.
Mark goldStar() {
    return mark("gold-star", {440, 420}, [](QPainter& p, const QRectF& art) {
        const QPainterPath shape = star({220, 226}, 214, 88, 5);
        // This fill has to come first. The facets below darken just one half of each point, and
        // the bare gold left beside them is the light half.
        paintPath(p, shape, goldIn(art), hex(0xffffff), 5);
        // Each point's two halves in light and shade make the star look cut.
        for (int i = 0; i < 5; ++i) {
            // Angles start at -90 because y grows downwards, so i = 0 gives the tip at (220, 12),
            // and each further step turns 72 degrees.
            const double a = (i * 72 - 90) * M_PI / 180;
            QPolygonF facet;
            // A facet runs from the centre to a tip and on to the inner corner 36 degrees later,
            // for i = 0 about (272, 155). The centre and the radii 214 and 88 repeat those of the
            // star() call and must change with it, or the shading leaves the outline.
            facet << QPointF(220, 226) << QPointF(220 + 214 * std::cos(a), 226 + 214 * std::sin(a))
                  << QPointF(220 + 88 * std::cos(a + M_PI / 5), 226 + 88 * std::sin(a + M_PI / 5));
            QPainterPath path;
            path.addPolygon(facet);
            path.closeSubpath();
            p.fillPath(path, hex(0x9a6400, 70));
        }
    });
}

// Three streaks run in from the left and the star is painted over their ends. They stop at x 470
// with y 120, 150 and 180, at most about 42 from the star's centre and so inside its inner radius
// of 54, where no round cap can show.
Mark shootingStar() {
    return mark("shooting-star", {640, 360}, [](QPainter& p, const QRectF&) {
        for (int i = 0; i < 3; ++i) {
            // The gradient has the same fixed line for all three streaks, so they fade in together
            // although their tails start at different places.
            QLinearGradient trail(QPointF(40, 300), QPointF(470, 140));
            trail.setColorAt(0, hex(0xffffff, 0));
            trail.setColorAt(1, i == 1 ? hex(0xffd54f) : hex(0xffffff, 230));
            QPainterPath streak;
            // The tails start at (40, 340), (70, 270) and (100, 200), far wider apart than the
            // heads, which makes the streaks close in on the star.
            streak.moveTo(40 + i * 30, 300 - i * 70 + 40);
            streak.quadTo(260, 250 - i * 40, 470, 150 + (i - 1) * 30);
            p.setPen(QPen(QBrush(trail), 16 - i * 3, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(streak);
        }
        const QPainterPath shape = star({500, 150}, 130, 54, 5, 12);
        paintPath(p, shape, goldIn(QRectF(370, 20, 260, 260)), hex(0xffffff), 4);
        gloss(p, shape, 0.3);
    });
}

// Painted from the top down, with overlaps hiding the joints: the body starts at y 110 over a cap
// that ends at 116, and the base starts at 404 over a body that ends at 410. The base must
// therefore follow the body, and the cap must come before it.
Mark redLantern() {
    return mark("red-paper-lantern", {340, 600}, [](QPainter& p, const QRectF&) {
        const QRectF body(20, 110, 300, 300);
        // The cord is drawn twice, white at 8 and then brown at 4, which leaves a white rim of 2
        // on either side. It runs to y 80, just under the cap that begins at 76.
        p.setPen(QPen(hex(0xffffff), 8));
        p.drawLine(QPointF(170, 0), QPointF(170, 80));
        p.setPen(QPen(hex(0x5d2a00), 4));
        p.drawLine(QPointF(170, 0), QPointF(170, 80));
        const QRectF cap(110, 76, 120, 40);
        const QRectF base(110, 404, 120, 40);
        paintPath(p, roundedBox(cap, 8), goldIn(cap), hex(0xffffff), 2.5);
        QPainterPath shape;
        shape.addEllipse(body);
        paintPath(p, shape, glow(QPointF(150, 220), 220, hex(0xff7043), hex(0xa3120e)),
                  hex(0xffffff), 3);
        // drawEllipse() fills as well as strokes, so a brush still set here would cover the body
        // with each rib.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(hex(0xffca28, 200), 4));
        // The ribs are ellipses of one height and growing width, which reads as a round body. They
        // start at y 112, so half of the 4 wide pen just reaches the body's edge at 110.
        for (double w : {80.0, 170.0, 250.0}) {
            p.drawEllipse(QRectF(170 - w / 2, 112, w, 296));
        }
        // The middle rib, seen straight on, is an ellipse of no width and so a plain line.
        p.drawLine(QPointF(170, 112), QPointF(170, 408));
        gloss(p, shape, 0.25);
        paintPath(p, roundedBox(base, 8), goldIn(base), hex(0xffffff), 2.5);
        // The tassel: a knot and a fan of threads.
        paintPath(p, circle({170, 462}, 16), goldIn(QRectF(150, 446, 40, 40)), hex(0xffffff), 2);
        QPainterPath tassel;
        tassel.moveTo(156, 476);
        tassel.lineTo(184, 476);
        tassel.lineTo(200, 590);
        tassel.lineTo(140, 590);
        tassel.closeSubpath();
        paintPath(p, tassel, vertical(QRectF(140, 476, 60, 114), hex(0xe53935), hex(0x8e1b17)),
                  hex(0xffffff), 2.5);
        p.setPen(QPen(hex(0x5d0f0c, 160), 2));
        // Threads are 4 apart at the top and 10 apart at the bottom, fanning out as the tassel
        // does: i = 1 runs from x 162 to 150, i = 3 straight down at 170, i = 5 from 178 to 190.
        // All stay between the slanted sides.
        for (int i = 1; i < 6; ++i) {
            p.drawLine(QPointF(158 + i * 4, 480), QPointF(140 + i * 10, 588));
        }
    });
}

// Two rings of rays around the centre (260, 260). The outer ring reaches 250 and its end beads add
// 7, which leaves 3 to the picture's edge, so a longer ray needs a larger picture.
Mark fireworks() {
    return mark("fireworks-burst", {520, 520}, [](QPainter& p, const QRectF& art) {
        const QPointF c = art.center();
        for (int ring = 0; ring < 2; ++ring) {
            const int rays = ring ? 16 : 24;
            const double inner = ring ? 40 : 90;
            const double outer = ring ? 150 : 250;
            for (int i = 0; i < rays; ++i) {
                // The half step turns the inner ring by 11.25 degrees, half of its 22.5 degree
                // spacing, so that it does not start in line with the outer ring.
                const double a = (i + ring * 0.5) * 2 * M_PI / rays;
                // Neighbouring rays differ in colour even where a ring closes: the outer ring ends
                // on index 5 and starts on 0, the inner one ends on 5 and starts on 2.
                const QColor colour = kPalette[(i + ring * 2) % 6];
                const QPointF from = c + QPointF(inner * std::cos(a), inner * std::sin(a));
                const QPointF to = c + QPointF(outer * std::cos(a), outer * std::sin(a));
                // The gradient is built anew for each ray because it has to run along that ray,
                // from nothing near the centre to full colour at the tip.
                QLinearGradient fade(from, to);
                fade.setColorAt(0, hex(0xffffff, 0));
                fade.setColorAt(1, colour);
                p.setPen(QPen(QBrush(fade), ring ? 9 : 7, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(from, to);
                // The bead's radius equals the ray's pen width, twice the radius of the round cap,
                // so it covers the end of the ray.
                paintPath(p, circle(to, ring ? 9 : 7), colour, hex(0xffffff), 2);
            }
        }
        // With a radius of 34 the core stays inside the inner rays, which begin at 40.
        paintPath(p, star(c, 34, 12, 8), hex(0xffffff), hex(0xffd740), 2);
    });
}

// Strings and balloons have separate loops so that no string crosses a balloon. The list order is
// also the stacking order: the middle balloon comes last and lies over both neighbours.
Mark balloons() {
    return mark("party-balloons", {460, 600}, [](QPainter& p, const QRectF&) {
        const struct {
            QPointF centre;
            QColor colour;
        } list[] = {
            {{120, 190}, hex(0x42a5f5)}, {{340, 180}, hex(0xffca28)}, {{230, 130}, hex(0xef5350)}};
        const QPointF gather(230, 580);
        for (const auto& b : list) {
            QPainterPath string;
            string.moveTo(b.centre + QPointF(0, 120));
            // The bend is pulled 30 to the right of halfway, so even the middle string, which
            // starts right above the gathering point, gets a curve: its control point is at x 260,
            // not 230.
            string.quadTo((b.centre.x() + gather.x()) / 2 + 30, 450, gather.x(), gather.y());
            p.setPen(QPen(hex(0xffffff), 6));
            // Without this, drawPath() would also fill the area between the curve and its chord.
            p.setBrush(Qt::NoBrush);
            p.drawPath(string);
            p.setPen(QPen(hex(0x455a64), 2.5));
            p.drawPath(string);
        }
        for (const auto& b : list) {
            QPainterPath shape;
            shape.addEllipse(b.centre, 95, 118);
            QPolygonF knot;
            // The knot's upper corner lies 112 below the centre, inside the ellipse that ends at
            // 118, so knot and balloon touch. It also covers the string's start at 120.
            knot << b.centre + QPointF(0, 112) << b.centre + QPointF(14, 132)
                 << b.centre + QPointF(-14, 132);
            shape.addPolygon(knot);
            shape = shape.simplified();
            paintPath(p, shape,
                      glow(b.centre + QPointF(-30, -40), 170, shade(b.colour, 1.35),
                           shade(b.colour, 0.7)),
                      hex(0xffffff), 3.5);
            QPainterPath shine;
            shine.addEllipse(b.centre + QPointF(-46, -60), 16, 30);
            p.fillPath(shine, hex(0xffffff, 150));
        }
    });
}

Mark christmasTree() {
    return mark("christmas-tree", {440, 600}, [](QPainter& p, const QRectF&) {
        const QRectF trunk(190, 500, 60, 80);
        paintPath(p, roundedBox(trunk, 6), vertical(trunk, hex(0x8d6e63), hex(0x4e342e)),
                  hex(0xffffff), 3);
        QPainterPath tree;
        // Each row holds the y of the apex, the y of the base and half the width, so the first
        // tier has corners (220, 90), (390, 220) and (50, 220).
        const double tiers[][3] = {{90, 220, 170}, {170, 360, 200}, {260, 510, 215}};
        for (const auto& t : tiers) {
            QPolygonF tier;
            tier << QPointF(220, t[0]) << QPointF(220 + t[2], t[1]) << QPointF(220 - t[2], t[1]);
            tree.addPolygon(tier);
            tree.closeSubpath();
        }
        tree = tree.simplified();
        paintPath(p, tree, vertical(QRectF(0, 80, 440, 440), hex(0x66bb6a), hex(0x1b5e20)),
                  hex(0xffffff), 4);
        QRandomGenerator random(7);
        const QPointF baubles[] = {{200, 190}, {260, 300}, {160, 330}, {300, 440},
                                   {140, 460}, {220, 420}, {250, 210}};
        for (int i = 0; i < 7; ++i) {
            // Index 3 is green and would be lost against the tree, so index 1 takes its place. The
            // seven baubles use 0, 1, 2, 1, 4, 5, 0.
            const QColor colour = kPalette[i % 6 == 3 ? 1 : i % 6];
            paintPath(p, circle(baubles[i], 15),
                      glow(baubles[i] - QPointF(5, 5), 20, shade(colour, 1.4), colour),
                      hex(0xffffff), 2);
        }
        // Painted after the tree so that it covers the top tier's apex, 6 below the star's centre.
        const QPainterPath top = star({220, 84}, 72, 30, 5);
        paintPath(p, top, goldIn(QRectF(150, 10, 140, 140)), hex(0xffffff), 3);
    });
}

// The lid is painted over the box, covering its top 20 and standing out 20 on either side. The
// ribbon comes after both, since one strip from y 140 to 470 crosses lid and box alike.
Mark giftBox() {
    return mark("gift-box-with-bow", {460, 480}, [](QPainter& p, const QRectF&) {
        const QRectF box(40, 200, 380, 270);
        const QRectF lid(20, 140, 420, 80);
        const QColor paper = hex(0x7c4dff);
        paintPath(p, roundedBox(box, 10), vertical(box, shade(paper, 1.2), shade(paper, 0.7)),
                  hex(0xffffff), 4);
        paintPath(p, roundedBox(lid, 10), vertical(lid, shade(paper, 1.35), shade(paper, 0.9)),
                  hex(0xffffff), 4);
        // Both ends have y 0, so only x counts and the shine runs down the ribbon's middle. The
        // ends match the strip's sides at 195 and 265.
        QLinearGradient band(QPointF(195, 0), QPointF(265, 0));
        band.setColorAt(0, hex(0xffc400));
        band.setColorAt(0.5, hex(0xffe57f));
        band.setColorAt(1, hex(0xff8f00));
        p.fillRect(QRectF(195, 140, 70, 330), band);
        // The bow: two loops and a knot.
        for (int side = -1; side <= 1; side += 2) {
            // side mirrors the loop about x 230: with 1 it swings out towards x 420 and comes back
            // to 270, with -1 towards 40 and back to 190. Both use the same gradient box, so their
            // shading matches.
            QPainterPath loop;
            loop.moveTo(230, 140);
            loop.cubicTo(230 + side * 40, 20, 230 + side * 190, 40, 230 + side * 40, 140);
            loop.closeSubpath();
            paintPath(p, loop, vertical(QRectF(40, 20, 380, 120), hex(0xffe57f), hex(0xff8f00)),
                      hex(0xffffff), 3);
        }
        // The knot goes on last to hide the point (230, 140) where both loops start.
        paintPath(p, roundedBox(QRectF(205, 112, 50, 44), 12), hex(0xffb300), hex(0xffffff), 3);
    });
}

Mark celebrate() {
    return mark("celebrate-confetti", {720, 300}, [](QPainter& p, const QRectF& art) {
        // The fixed seed gives the same scatter on each run. Any added, removed or skipped draw
        // from it moves all the pieces that follow.
        QRandomGenerator random(42);
        for (int i = 0; i < 70; ++i) {
            const QPointF at(random.bounded(art.width()), random.bounded(art.height()));
            // Keep the words' middle clear.
            if (QRectF(60, 90, 600, 120).contains(at)) {
                // Leaving here comes before save(), so the save and restore calls stay paired. A
                // skipped piece has used two random numbers, a painted one uses a third for its
                // turn.
                continue;
            }
            p.save();
            p.translate(at);
            p.rotate(random.bounded(360.0));
            const QColor colour = kPalette[i % 6];
            // Since 3 divides 6, shape and colour are tied: dots get colours 0 and 3, strips 1 and
            // 4, stars 2 and 5.
            if (i % 3 == 0) {
                paintPath(p, circle({0, 0}, 7), colour, hex(0xffffff), 1.5);
            } else if (i % 3 == 1) {
                paintPath(p, roundedBox(QRectF(-10, -4, 20, 8), 2), colour, hex(0xffffff), 1.5);
            } else {
                paintPath(p, star({0, 0}, 11, 5, 5), colour, hex(0xffffff), 1.5);
            }
            p.restore();
        }
        const QPainterPath words = textIn(
            "Celebrate!", face(Family::Classic, 200, QFont::Bold, true), QRectF(60, 70, 600, 160));
        QLinearGradient rainbow(QPointF(60, 0), QPointF(660, 0));
        for (int i = 0; i < 6; ++i) {
            // Dividing by 5.0 spreads the six stops from 0 to 1 in steps of 0.2; with an integer 5
            // the first five would all fall on 0.
            rainbow.setColorAt(i / 5.0, shade(kPalette[i], 0.85));
        }
        // The words come after the confetti because the cleared area is lower than the text box,
        // 120 against 160, so pieces may lie under the letters' upper and lower parts.
        paintPath(p, words, rainbow, hex(0xffffff), 5);
    });
}

Mark bunting() {
    return mark("bunting-garland", {720, 260}, [](QPainter& p, const QRectF&) {
        // A sagging cord: a parabola from corner to corner.
        auto cord = [](double x) { return 30 + 80 * (1 - std::pow((x - 360) / 350, 2)); };
        QPainterPath line;
        // The cord hangs from y 30 at x 10 and x 710 down to 110 in the middle, at x 360.
        line.moveTo(10, cord(10));
        // Steps of 10 are exact in a double, so the last point falls on 710 and the cord reaches
        // its far corner.
        for (double x = 10; x <= 710; x += 10) {
            line.lineTo(x, cord(x));
        }
        p.setPen(QPen(hex(0xffffff), 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setPen(QPen(hex(0x5d4037), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(line);
        for (int i = 0; i < 9; ++i) {
            // Flags are 62 wide and start every 74, leaving gaps of 12. The first starts at 40 and
            // the ninth ends at 632 + 62 = 694, inside the cord's end at 710.
            const double x0 = 40 + i * 74;
            const double x1 = x0 + 62;
            QPolygonF flag;
            // Both upper corners take their height from the cord, so flags near the ends tilt with
            // it. The tip hangs 110 below the corners' mean height, near y 219 for the middle
            // flag.
            flag << QPointF(x0, cord(x0)) << QPointF(x1, cord(x1))
                 << QPointF((x0 + x1) / 2, (cord(x0) + cord(x1)) / 2 + 110);
            QPainterPath path;
            path.addPolygon(flag);
            path.closeSubpath();
            const QColor colour = kPalette[i % 6];
            paintPath(p, path,
                      vertical(path.boundingRect(), shade(colour, 1.2), shade(colour, 0.8)),
                      hex(0xffffff), 2.5);
        }
    });
}

} // namespace

// The functions above are local to this file, so a mark reaches the rest of the program only by
// being added here. The list keeps the order of these calls.
Marks festivalMarks() {
    Marks marks;
    marks.push_back(goldStar());
    marks.push_back(shootingStar());
    marks.push_back(redLantern());
    marks.push_back(fireworks());
    marks.push_back(balloons());
    marks.push_back(christmasTree());
    marks.push_back(giftBox());
    marks.push_back(celebrate());
    marks.push_back(bunting());
    return marks;
}

} // namespace watermarkgen
