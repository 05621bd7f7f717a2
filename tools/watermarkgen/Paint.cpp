/*
 * Provides the drawing tools that the watermark categories share. A category calls mark() with a
 * drawer; mark() prepares a clear canvas, runs the drawer on it at once and hands the result to
 * finish(). Inside the drawer, the shape and text builders return paths in the art's coordinates
 * without touching the painter, and paintPath and gloss then put those paths on the canvas.
 * Nothing is remembered between calls, so the look of a mark depends on its arguments and on the
 * order in which its drawer paints.
 */
#include "Paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace watermarkgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

Mark mark(const QString& name, QSizeF art, const Drawer& draw, const Look& look) {
    // Rounding up keeps a fractional art size from losing its last column or row; an art width of
    // 420.5 gives 421 plus the two margins.
    const QSize size(int(std::ceil(art.width())) + 2 * kMargin,
                     int(std::ceil(art.height())) + 2 * kMargin);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // After this shift (0, 0) is the art's corner, and drawing slightly outside the art still
    // lands in the margin instead of being cut off.
    painter.translate(kMargin, kMargin);
    draw(painter, QRectF(QPointF(0, 0), art));
    // The painter has to let go of the image before finish() works on it.
    painter.end();
    return {name, finish(image, look)};
}

QColor hex(QRgb rgb, int alpha) {
    // This QColor constructor ignores the alpha bits of the number, so 0xff4f7b comes out opaque
    // and the alpha argument alone sets the transparency.
    QColor colour(rgb);
    colour.setAlpha(alpha);
    return colour;
}

QColor shade(const QColor& colour, double factor) {
    float h = 0, s = 0, v = 0, a = 0;
    colour.getHsvF(&h, &s, &v, &a);
    // Value changes by the factor and saturation by the inverse of its root, both capped at 1. A
    // factor of 4 halves the saturation and raises the value fourfold at most; 0.25 quarters the
    // value and doubles the saturation. The factor must be above zero.
    if (factor > 1) {
        s = float(s / std::sqrt(factor));
        v = float(std::min(1.0, v * factor));
    } else {
        v = float(v * factor);
        s = float(std::min(1.0, s / std::sqrt(factor)));
    }
    return QColor::fromHsvF(h, s, v, a);
}

QFont face(Family family, double pixels, QFont::Weight weight, bool italic, double spacingPercent) {
    // The entries are indexed by the Family enumerators and must stay in their order: Classic is 5
    // and picks the last name. A new family needs an entry at the matching place.
    static const char* const names[] = {"Liberation Sans",        "DejaVu Serif",
                                        "Liberation Sans Narrow", "DejaVu Sans",
                                        "DejaVu Sans Mono",       "Liberation Serif"};
    QFont font(QString::fromLatin1(names[int(family)]));
    // Qt accepts only pixel sizes above zero, so very small requests are raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(weight);
    font.setItalic(italic);
    // The glyphs become paths that may be scaled or turned later, so their outlines should not be
    // snapped to the pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setLetterSpacing(QFont::PercentageSpacing, spacingPercent);
    font.setKerning(true);
    return font;
}

QLinearGradient vertical(const QRectF& box, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QRadialGradient glow(const QPointF& centre, double radius, const QColor& inner,
                     const QColor& outer) {
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(1, outer);
    return gradient;
}

void paintPath(QPainter& painter, const QPainterPath& path, const QBrush& fill,
               const QColor& outline, double outlineWidth) {
    painter.save();
    if (outlineWidth > 0 && outline.alpha() > 0) {
        // The pen is centred on the edge, so twice the width is needed to show the full width
        // outside: 5 gives a pen of 10, and the fill then covers the inner 5. A translucent fill
        // lets that inner half show through.
        QPen pen(outline, 2 * outlineWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        painter.strokePath(path, pen);
    }
    painter.fillPath(path, fill);
    painter.restore();
}

void gloss(QPainter& painter, const QPainterPath& shape, double strength) {
    const QRectF box = shape.boundingRect();
    painter.save();
    // Intersecting keeps a clip that the caller has already set, while the sheen stays within the
    // shape.
    painter.setClipPath(shape, Qt::IntersectClip);
    QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.top() + box.height() * 0.55));
    sheen.setColorAt(0, hex(0xffffff, int(255 * strength)));
    sheen.setColorAt(1, hex(0xffffff, 0));
    QPainterPath cap;
    // The ellipse is wider than the shape and ends halfway down it, which gives the sheen a curved
    // lower edge. The gradient reaches zero only at 55%, so about a tenth of the strength is left
    // at that edge.
    cap.addEllipse(QRectF(box.left() - box.width() * 0.25, box.top() - box.height() * 0.6,
                          box.width() * 1.5, box.height() * 1.1));
    painter.fillPath(cap, sheen);
    painter.restore();
}

QPainterPath textAt(const QString& text, const QFont& font, const QPointF& centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Centring uses the bounds of the drawn outlines, not the font's advance or line height, so a
    // lone sign sits visibly in the middle.
    const QRectF ink = path.boundingRect();
    return path.translated(centre - ink.center());
}

QPainterPath textIn(const QString& text, const QFont& font, const QRectF& box) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    // The smallest ratio wins so that both sides fit, and the 1.0 prevents enlarging. Ink of 600
    // by 150 in a box of 300 by 120 gives 0.5 and 0.8, so the scale is 0.5.
    const double scale = std::min({1.0, box.width() / ink.width(), box.height() / ink.height()});
    QTransform fit;
    // QTransform applies the last call first: the ink's centre moves to the origin, is scaled
    // there and then goes to the box's centre.
    fit.translate(box.center().x(), box.center().y());
    fit.scale(scale, scale);
    fit.translate(-ink.center().x(), -ink.center().y());
    return fit.map(path);
}

QPainterPath arcText(const QString& text, const QFont& font, const QPointF& centre, double radius,
                     bool top) {
    const QFontMetricsF metrics(font);
    const double total = metrics.horizontalAdvance(text);
    // Arc length divided by radius is the angle in radians, so a text 300 long at radius 150 spans
    // 2 radians. Half of it goes to each side of the top or bottom point.
    const double span = total / radius;
    QPainterPath result;
    double along = 0;
    for (const QChar ch : text) {
        const double advance = metrics.horizontalAdvance(ch);
        const double middle = (along + advance / 2) / radius;
        along += advance;
        // Angles are counter-clockwise from the right with y pointing up.
        const double angle = top ? kPi / 2 + span / 2 - middle : 3 * kPi / 2 - span / 2 + middle;
        const QPointF at(centre.x() + radius * std::cos(angle),
                         centre.y() - radius * std::sin(angle));
        // A letter at the very top (90) or bottom (270) gets no turn. One at 120 degrees, left of
        // the top, gets -30 and leans left.
        const double turn = top ? 90 - angle * 180 / kPi : 270 - angle * 180 / kPi;
        QPainterPath glyph;
        // Starting half an advance to the left puts the middle of the letter's baseline at the
        // origin, the point it is turned about.
        glyph.addText(-advance / 2, 0, font, QString(ch));
        QTransform place;
        place.translate(at.x(), at.y());
        place.rotate(turn);
        result.addPath(place.map(glyph));
    }
    return result;
}

QPainterPath star(const QPointF& centre, double outer, double inner, int points,
                  double rotationDegrees) {
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double radius = i % 2 ? inner : outer;
        // Subtracting 90 puts the first outer point straight up. Outer and inner corners alternate
        // in equal steps, 36 degrees for five points.
        const double angle = (rotationDegrees - 90) * kPi / 180 + i * kPi / points;
        const QPointF at(centre.x() + radius * std::cos(angle),
                         centre.y() + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(at);
        } else {
            path.lineTo(at);
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath heart(const QRectF& box) {
    // The classic heart curve, sampled finely and fitted to the box.
    QPolygonF points;
    for (int i = 0; i < 240; ++i) {
        const double t = 2 * kPi * i / 240;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve spans -16 to 16 across and about 12 down to -17, hence the 32 and 29. The dent
        // at t = 0 has y 5 and lands 7/29, about 24%, down the box; the tip has y -17 and lands on
        // the bottom edge.
        points << QPointF(box.center().x() + x / 32.0 * box.width(),
                          box.top() + (12.0 - y) / 29.0 * box.height());
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QPainterPath roundedBox(const QRectF& box, double radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QPainterPath circle(const QPointF& centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The whole ribbon is wider than the band by tail on each side and deeper by drop, so callers must
// leave that room. The parts overlap and are meant to be painted as tails, folds, band.
Ribbon ribbon(const QRectF& band, double tail, double drop) {
    Ribbon result;
    result.band.addRect(band);
    const double h = band.height();
    const double top = band.top() + drop;
    // Each tail starts under the band's end and ends in a fork.
    QPolygonF left;
    left << QPointF(band.left() + tail * 0.2, top) << QPointF(band.left() - tail, top)
         << QPointF(band.left() - tail * 0.55, top + h / 2) << QPointF(band.left() - tail, top + h)
         << QPointF(band.left() + tail * 0.2, top + h);
    QPolygonF right;
    right << QPointF(band.right() - tail * 0.2, top) << QPointF(band.right() + tail, top)
          << QPointF(band.right() + tail * 0.55, top + h / 2)
          << QPointF(band.right() + tail, top + h) << QPointF(band.right() - tail * 0.2, top + h);
    result.tails.addPolygon(left);
    result.tails.closeSubpath();
    result.tails.addPolygon(right);
    result.tails.closeSubpath();
    // The small dark triangles where the band folds back into the tails.
    QPolygonF foldLeft;
    // The fold fills the corner between the band's lower edge and the tail's, so its height equals
    // drop.
    foldLeft << band.bottomLeft() << QPointF(band.left() + tail * 0.2, top + h)
             << QPointF(band.left() + tail * 0.2, band.bottom());
    QPolygonF foldRight;
    foldRight << band.bottomRight() << QPointF(band.right() - tail * 0.2, top + h)
              << QPointF(band.right() - tail * 0.2, band.bottom());
    result.folds.addPolygon(foldLeft);
    result.folds.closeSubpath();
    result.folds.addPolygon(foldRight);
    result.folds.closeSubpath();
    return result;
}

QPainterPath leaf(const QPointF& base, double length, double width, double angleDegrees) {
    QPainterPath path;
    // The leaf is built upright with its stem at the origin, then turned clockwise about the stem
    // and moved to base. Angle 0 points straight up and 90 to the right. The curves bulge about
    // 0.6 of width to each side.
    path.moveTo(0, 0);
    path.cubicTo(width * 0.9, -length * 0.2, width * 0.7, -length * 0.8, 0, -length);
    path.cubicTo(-width * 0.7, -length * 0.8, -width * 0.9, -length * 0.2, 0, 0);
    QTransform place;
    place.translate(base.x(), base.y());
    place.rotate(angleDegrees);
    return place.map(path);
}

} // namespace watermarkgen
