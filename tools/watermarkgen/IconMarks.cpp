// "Icon": simple pictograms on rounded tiles, one colour each, all drawn alike.
#include "Paint.h"

#include <QPainter>
#include <cmath>

namespace watermarkgen {
namespace {

// The pictogram as a path in a 200 x 200 box.
using Pictogram = QPainterPath (*)();

// Turns a line into a filled outline, so that pictograms made of lines can be joined, cut and
// filled like any other shape.
QPainterPath stroked(const QPainterPath& path, double width, Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath outline = stroker.createStroke(path);
    // Must be set before simplified(): where pieces of the outline overlap, the default odd-even
    // rule would leave holes.
    outline.setFillRule(Qt::WindingFill);
    return outline.simplified();
}

QPainterPath mapPin() {
    QPainterPath pin;
    pin.moveTo(100, 196);
    pin.cubicTo(60, 140, 30, 110, 30, 72);
    // The arc starts at 180 degrees, which is (30, 72), just where the curve before it ends, and
    // the negative sweep carries it over the top to (170, 72). Other numbers would make arcTo()
    // add a joining line.
    pin.arcTo(QRectF(30, 2, 140, 140), 180, -180);
    pin.cubicTo(170, 110, 140, 140, 100, 196);
    pin.closeSubpath();
    return pin.subtracted(circle({100, 72}, 28));
}

QPainterPath envelope() {
    QPainterPath body = roundedBox(QRectF(10, 40, 180, 124), 14);
    QPainterPath flap;
    flap.moveTo(22, 54);
    flap.lineTo(100, 112);
    flap.lineTo(178, 54);
    // Cutting the flap's line out leaves a gap 14 wide through which the tile shows, so the fold
    // needs no second colour.
    return body.subtracted(stroked(flap, 14));
}

QPainterPath globe() {
    const QPointF c(100, 100);
    QPainterPath lines;
    lines.addEllipse(c, 86, 86);
    lines.addEllipse(c, 38, 86);
    lines.moveTo(100, 14);
    lines.lineTo(100, 186);
    lines.moveTo(14, 100);
    lines.lineTo(186, 100);
    // The ends of both cross curves lie about 84 from the centre, within the stroke of the outer
    // circle at 86, so they join it without sticking out.
    lines.moveTo(28, 56);
    lines.quadTo(100, 80, 172, 56);
    lines.moveTo(28, 144);
    lines.quadTo(100, 120, 172, 144);
    return stroked(lines, 12);
}

QPainterPath magnifier() {
    QPainterPath ring = circle({84, 84}, 66).subtracted(circle({84, 84}, 46));
    QPainterPath handle;
    // The handle starts about 71 from the lens centre and its round cap reaches back 15, to about
    // 56. That is inside the ring, which spans 46 to 66, so there is no gap and nothing enters the
    // lens.
    handle.moveTo(134, 134);
    handle.lineTo(184, 184);
    return ring.united(stroked(handle, 30));
}

QPainterPath musicNote() {
    QPainterPath note;
    note.addEllipse(QRectF(20, 136, 62, 46));
    note.addEllipse(QRectF(112, 116, 62, 46));
    note.addRect(QRectF(68, 30, 14, 130));
    note.addRect(QRectF(160, 14, 14, 126));
    QPolygonF beam;
    beam << QPointF(68, 30) << QPointF(174, 10) << QPointF(174, 42) << QPointF(68, 62);
    note.addPolygon(beam);
    // Heads, stems and beam overlap, and this rule keeps the shared parts solid when they are
    // merged.
    note.setFillRule(Qt::WindingFill);
    return note.simplified();
}

QPainterPath speechBubble() {
    QPainterPath bubble = roundedBox(QRectF(8, 18, 184, 130), 40);
    QPolygonF tail;
    tail << QPointF(50, 130) << QPointF(40, 190) << QPointF(100, 140);
    QPainterPath tailPath;
    tailPath.addPolygon(tail);
    tailPath.closeSubpath();
    bubble = bubble.united(tailPath);
    for (int i = 0; i < 3; ++i) {
        // The dots sit at x 56, 100 and 144, even about the middle. The 56.0 makes the sum a
        // double, since braces do not allow a narrowing int.
        bubble = bubble.subtracted(circle({56.0 + i * 44, 84}, 14));
    }
    return bubble;
}

QPainterPath playButton() {
    QPainterPath ring = circle({100, 100}, 92).subtracted(circle({100, 100}, 76));
    QPolygonF triangle;
    triangle << QPointF(76, 52) << QPointF(150, 100) << QPointF(76, 148);
    QPainterPath play;
    play.addPolygon(triangle);
    play.closeSubpath();
    // The stroke's round joins soften the corners and add 7 all round; uniting it with the
    // triangle fills the inside.
    return ring.united(stroked(play, 14).united(play));
}

QPainterPath bookmark() {
    QPainterPath mark;
    mark.moveTo(44, 10);
    mark.lineTo(156, 10);
    mark.lineTo(156, 192);
    mark.lineTo(100, 148);
    mark.lineTo(44, 192);
    mark.closeSubpath();
    // The local path hides the mark() function here. Its stroke rounds the corners, and the star
    // is cut from the finished solid.
    return stroked(mark, 10).united(mark).subtracted(star({100, 78}, 40, 17, 5));
}

QPainterPath checkMark() {
    QPainterPath tick;
    tick.moveTo(34, 104);
    tick.lineTo(82, 150);
    tick.lineTo(170, 50);
    return stroked(tick, 30);
}

// The lambda copies the function pointer and both colours, so it does not depend on this call's
// arguments still being there.
Mark tile(const QString& name, Pictogram pictogram, QRgb top, QRgb bottom) {
    return mark(name, {360, 360}, [=](QPainter& p, const QRectF& art) {
        const QPainterPath plate = roundedBox(art.adjusted(4, 4, -4, -4), 78);
        paintPath(p, plate, vertical(art, hex(top), hex(bottom)), hex(0xffffff), 4);
        gloss(p, plate, 0.22);
        QTransform place;
        // Centres the 200 box in the 360 tile: (360 - 200) / 2 = 80.
        place.translate(80, 80);
        const QPainterPath shape = place.map(pictogram());
        // A darker copy 6 lower goes first and shows as a shadow below the white shape.
        p.fillPath(shape.translated(0, 6), hex(bottom, 150).darker(160));
        p.fillPath(shape, hex(0xffffff));
    });
}

} // namespace

// A new pictogram needs only a path function and a line here; the list keeps this order.
Marks iconMarks() {
    Marks marks;
    marks.push_back(tile("location-pin-icon", mapPin, 0xff7043, 0xc62828));
    marks.push_back(tile("mail-envelope-icon", envelope, 0x4fc3f7, 0x1565c0));
    marks.push_back(tile("globe-web-icon", globe, 0x26c6da, 0x00695c));
    marks.push_back(tile("search-magnifier-icon", magnifier, 0x9575cd, 0x4527a0));
    marks.push_back(tile("music-note-icon", musicNote, 0xf06292, 0xad1457));
    marks.push_back(tile("chat-bubble-icon", speechBubble, 0x81c784, 0x2e7d32));
    marks.push_back(tile("video-play-icon", playButton, 0xef5350, 0x8e0000));
    marks.push_back(tile("bookmark-star-icon", bookmark, 0xffb74d, 0xe65100));
    marks.push_back(tile("check-mark-icon", checkMark, 0x66bb6a, 0x1b5e20));
    return marks;
}

} // namespace watermarkgen
